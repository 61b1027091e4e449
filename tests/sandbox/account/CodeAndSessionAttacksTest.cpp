#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/foundation/Crypto.h"
#include "sandbox/Sandbox.h"
#include "tests/support/AttackWalk.h"
#include "tests/support/SandboxCalls.h"
#include "tests/support/TextMessages.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// A hostile client against the server's code and session roads, walked as one story
// with two employees (A0001 and A0002) besides the unregistered A0003. Steps keep what
// later steps need (a code, a photo group, an application) in the walk's `kept`.
class CodeAndSessionAttacksTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setSink([this](std::string_view line) { log += std::string(line) + "\n"; });
        // The phones A0001 and A0002 logged in from before.
        sandbox.knownDevices().add("A0001", "DEVICE-A0001");
        sandbox.knownDevices().add("A0002", "DEVICE-A0002");
        attack.tokens["A0001 before the reset"] = sandbox.issueSession("A0001");
        attack.tokens["A0002"] = sandbox.issueSession("A0002");
        attack.tokens["A0002's other phone"] = sandbox.issueSession("A0002");
        // A0002's number is the SMS-verification service's: it sent her `serviceCode`.
        sandbox.setServiceCodeCheck([this](const std::string& number, const std::string& code) {
            return number == "13312345678" && code == serviceCode;
        });
    }
    void TearDown() override { Log::setSink({}); }

    std::string codeSentTo(const std::string& number) const { return texts.codeSentTo(number); }
    std::string encrypted(const std::string& password) {
        return rsaEncryptBase64(password, sandbox.publicKeyBase64()).value_or("");
    }

    // An ID-card photo as the upload sends it.
    static std::vector<Request::File> photo() { return {{"file", "證件.jpg", "image/jpeg", test::samplePicture()}}; }

    // The first change entry of a stored application; an empty object when it has none.
    static Json firstChange(const Json* record) {
        const Json* changes = record ? jsonFind(*record, "changeFields") : nullptr;
        return changes && changes->is_array() && !changes->empty() ? changes->front() : Json::object();
    }
    // Whether a log line carries `code` as a word of its own.
    bool logged(const std::string& code) const {
        return !code.empty() && std::regex_search(log, std::regex("\\b" + code + "\\b"));
    }

    // A personal-data change application as a form sends it.
    static Json application(const std::string& kind, const std::string& field, const std::string& value,
                            const std::string& previous = "", const std::string& group = "") {
        Json apply{{"applyType", kind},
                   {"personalInfoApplStatus", "0"},
                   {"changeFields", {{{"changedFieldNo", field}, {"currentValue", value}, {"previousValue", previous}}}}};
        if (!group.empty()) apply["affixGroupNo"] = group;
        return apply;
    }

    Sandbox sandbox;  // the shipped demo data
    // The service's code to A0002: never the code this server sends A0001 (one in ten
    // thousand walks would draw it), so that only the account's own code resets it.
    std::string serviceCode = "5791";
    test::AttackWalk attack{sandbox};
    test::TextMessages texts;
    std::string log;
};

TEST_F(CodeAndSessionAttacksTest, EveryCodeAndEveryOwnerIsTheServersToCheck) {
    const std::string a0001Phone = "13812345678";
    auto code = [this] { return attack.keptText("A0001's code"); };
    auto otherThan = [](const std::string& c) { return c == "0000" ? std::string("1111") : std::string("0000"); };
    auto reset = [this](std::string userNo, std::function<std::string()> typed) {
        return [this, userNo, typed] {
            return Json{{"userNo", userNo}, {"passwd", encrypted("newpass88")}, {"smsCode", typed()}};
        };
    };
    auto registration = [this](std::function<std::string()> typed) {
        return [this, typed] {
            return Json{{"userNo", "A0003"}, {"userName", "陳志強"}, {"telphoneNo", "13898765432"},
                        {"password", encrypted("secret12")}, {"union", true}, {"smsCode", typed()}};
        };
    };
    auto login = [this](std::string userNo, std::string password) {
        return [this, userNo, password] {
            return Json{{"userNo", userNo}, {"passwd", encrypted(password)}, {"clientImeiNo", "DEVICE-" + userNo}};
        };
    };
    auto keep = [this](const char* key, const char* inner, const char* field) {
        return [this, key, inner, field](const Json& answer) {
            const Json* record = jsonFind(answer, inner);
            attack.kept[key] = record ? Json(jsonFind(*record, field) ? (*record)[field] : Json()) : Json();
        };
    };
    auto nothing = [] { return Json::object(); };
    auto noLoginFiling = [this](std::string empNo, std::string group) {
        return [this, empNo, group] {
            Json apply = application("E", "MOBILE_PHONE", "13800002222");
            apply["personalInfoApplStatus"] = "V";
            apply["affixGroupNo"] = attack.kept.count(group) ? attack.keptText(group) : group;
            return Json{{"personApplyB", apply}, {"empNo", empNo}};
        };
    };
    // `typed` is read as the step runs: the service's code is settled by then.
    auto ownMobile = [](std::string to, std::function<std::string()> typed) {
        return [to, typed] {
            Json apply = application("E", "MOBILE_PHONE", to);
            apply["personalInfoApplStatus"] = "1";
            return Json{{"personApplyB", apply}, {"smsCode", typed()}};
        };
    };
    auto serviceSent = [this] { return serviceCode; };
    auto save = [](Json apply) { return [apply] { return Json{{"personApplyB", apply}}; }; };
    auto resave = [this](std::string kind, std::string field, std::string value) {
        return [this, kind, field, value] {
            Json apply = application(kind, field, value);
            apply["personalInfoApplyBId"] = attack.kept["A0001's contacts"];
            return Json{{"personApplyB", apply}};
        };
    };

    // Photos of A0001's that back nothing yet: a group backs one record.
    const std::string ownPhotos = test::uploadPicture(sandbox, sandbox.issueSession("A0001"));
    attack.walk({
        // 1. Password reset: the answer to a code request gives nothing away.
        {"a code for A0001's phone", "", "nau/querySmsCode.action",
         [&] { return Json{{"userNo", "A0001"}, {"telphone", a0001Phone}}; }, 200,
         [&](const Json& answer) {
             attack.kept["A0001's code"] = codeSentTo(a0001Phone);
             if (code() == serviceCode) serviceCode = "5792";
             EXPECT_EQ(code().size(), 4u);
             EXPECT_FALSE(answer.contains("smsCode")) << answer.dump();
             EXPECT_EQ(answer.dump().find(md5Hex(code())), std::string::npos);
         }},
        {"a reset without a code", "", "nau/updateUserPasswor.action", reset("A0001", [] { return ""; }), 552},
        {"a reset with the code's digest", "", "nau/updateUserPasswor.action",
         reset("A0001", [&] { return md5Hex(code()); }), 552},
        {"a reset with a wrong code", "", "nau/updateUserPasswor.action",
         reset("A0001", [&] { return otherThan(code()); }), 552},
        {"a reset of A0002 with A0001's code", "", "nau/updateUserPasswor.action", reset("A0002", code), 552},
        {"a reset with the code sent to A0001's phone", "", "nau/updateUserPasswor.action", reset("A0001", code), 200},
        {"the same code once more", "", "nau/updateUserPasswor.action", reset("A0001", code), 552},
        {"A0001 logs in with the new password", "", "login/doLogin.action", login("A0001", "newpass88"), 200,
         [&](const Json& answer) {
             EXPECT_EQ(answer.value("loginSuccess", Json()), true);
             attack.tokens["A0001"] = jsonText(answer, "token");
         }},
        {"A0002's password stayed", "", "login/doLogin.action", login("A0002", "demo1234"), 200,
         [](const Json& answer) { EXPECT_EQ(answer.value("loginSuccess", Json()), true); }},
        // 3. The reset ended every session of the account, and only of that account.
        {"A0001's session from before the reset", "A0001 before the reset", "au/queryUser.action", nothing, 550},
        {"A0001's new session", "A0001", "au/queryUser.action", nothing, 200},
        {"A0002's session", "A0002", "au/queryUser.action", nothing, 200},
        // A logged-in change ends the account's other sessions as a reset does, not its own.
        {"A0002 changes her password, logged in", "A0002", "au/changeUserPass.action",
         [&] { return Json{{"oldPassword", encrypted("demo1234")}, {"passwd", encrypted("changed77")}}; }, 200},
        {"A0002's other phone", "A0002's other phone", "au/queryUser.action", nothing, 550},
        {"the phone that changed it", "A0002", "au/queryUser.action", nothing, 200},

        // 2. Registration: only with the code sent to the employee's phone.
        {"a registration without a code", "", "nau/insertUserInfo.action", registration([] { return ""; }), 552},
        {"a registration with A0001's code", "", "nau/insertUserInfo.action", registration(code), 552},
        {"a code for A0003's phone", "", "nau/querySmsCode.action",
         [] { return Json{{"userNo", "A0003"}, {"telphone", "13898765432"}}; }, 200,
         [&](const Json& answer) {
             attack.kept["A0003's code"] = codeSentTo("13898765432");
             EXPECT_FALSE(answer.contains("smsCode")) << answer.dump();
         }},
        {"a registration with a wrong code", "", "nau/insertUserInfo.action",
         registration([&] { return otherThan(attack.keptText("A0003's code")); }), 552},
        {"a registration with A0003's code", "", "nau/insertUserInfo.action",
         registration([&] { return attack.keptText("A0003's code"); }), 200},
        {"A0003 logs in", "", "login/doLogin.action", login("A0003", "secret12"), 200,
         [](const Json& answer) { EXPECT_EQ(answer.value("loginSuccess", Json()), true); }},

        // 4. A number change without a login needs photos its own flow uploaded: two.
        {"a filing for A0002 without photos", "", "hr_nau/savePhoneWhenNoLogin.action",
         noLoginFiling("A0002", ""), 551},
        {"a filing with A0001's own photo group", "", "hr_nau/savePhoneWhenNoLogin.action",
         noLoginFiling("A0002", "1001"), 551},
        {"one photo uploaded without a login", "", "hr_nau/permissionImgUpload.action", nothing, 200,
         [&](const Json& answer) { attack.kept["photos"] = jsonText(answer, "affixGroupNo"); }, photo()},
        {"a filing with one photo", "", "hr_nau/savePhoneWhenNoLogin.action", noLoginFiling("A0002", "photos"), 551},
        {"a second photo", "", "hr_nau/permissionImgUpload.action",
         [&] { return Json{{"affixGroupNo", attack.kept["photos"]}}; }, 200, {}, photo()},
        {"a filing with two photos", "", "hr_nau/savePhoneWhenNoLogin.action", noLoginFiling("A0002", "photos"), 200,
         keep("planted", "personApplyB", "personalInfoApplyHId")},
        {"the same photos for another employee", "", "hr_nau/savePhoneWhenNoLogin.action",
         noLoginFiling("A0001", "photos"), 551},
        {"the filing sent on", "", "hr_nau/updateInfoEditApplyStateWhenNoLogin.action",
         [&] { return Json{{"personalInfoApplyHId", attack.kept["planted"]}, {"status", "V"}}; }, 200},
        // ... never blocks A0002: she sees it, open, files her own, and withdraws it.
        {"A0002 lists it", "A0002", "hr/personalApply_queryPersonalApplys.action", nothing, 200,
         [&](const Json& answer) {
             const Json* all = jsonFind(answer, "personApplyBs");
             const Json planted = all && all->is_array() && !all->empty() ? all->front() : Json::object();
             EXPECT_EQ(planted.value("personalInfoApplyHId", Json()), attack.kept["planted"]) << answer.dump();
             EXPECT_EQ(jsonText(planted, "personalInfoApplStatus"), "0");
             EXPECT_EQ(jsonText(firstChange(&planted), "previousValue"), "13312345678");
             attack.kept["planted row"] = planted.value("personalInfoApplyBId", Json());
         }},
        {"A0002 files her own change", "A0002", "hr/personalApply_savePersonalApplys.action",
         ownMobile("13900001111", serviceSent), 200, keep("A0002's first", "personApplyB", "personalInfoApplyHId")},
        {"A0002 withdraws the planted filing", "A0002", "hr/personalApply_deletePersonalApply.action",
         [&] { return Json{{"personalInfoApplyBId", attack.kept["planted row"]}}; }, 200},

        // 6. Only a confirmed, verified or worked-on number change is pending.
        {"a second change while the first is open", "A0002", "hr/personalApply_savePersonalApplys.action",
         ownMobile("13900002222", serviceSent), 200},
        {"the first confirmed", "A0002", "hr/personalApply_updateInfoEditApplyState.action",
         [&] { return Json{{"personalInfoApplyHId", attack.kept["A0002's first"]}, {"status", "1"}}; }, 200},
        {"a third change while one is confirmed", "A0002", "hr/personalApply_savePersonalApplys.action",
         ownMobile("13900003333", serviceSent), 551},

        // 5. A saved application: its fields belong to its kind, its old values to HR,
        // its kind stays, its photos are the asker's.
        {"an ID number in a contacts application", "A0001", "hr/personalApply_savePersonalApplys.action",
         save(application("B", "ID_NUMBER", "44030119900412999X")), 551},
        {"a mobile number in a contacts application, without a code", "A0001",
         "hr/personalApply_savePersonalApplys.action", save(application("B", "MOBILE_PHONE", "13900004444")), 551},
        {"a QQ number with a made-up old value", "A0001", "hr/personalApply_savePersonalApplys.action",
         save(application("B", "QQ_NO", "10001999", "88888")), 200,
         [&](const Json& answer) {
             const Json* stored = jsonFind(answer, "personApplyB");
             EXPECT_EQ(jsonText(firstChange(stored), "previousValue"), "10001001") << answer.dump();
             attack.kept["A0001's contacts"] = stored ? stored->value("personalInfoApplyBId", Json()) : Json();
         }},
        {"the contacts saved again as identity data with an ID number", "A0001",
         "hr/personalApply_savePersonalApplys.action", resave("A", "ID_NUMBER", "44030119900412999X"), 551},
        {"the contacts saved again as identity data", "A0001", "hr/personalApply_savePersonalApplys.action",
         resave("A", "QQ_NO", "10001888"), 200,
         [](const Json& answer) {
             const Json* stored = jsonFind(answer, "personApplyB");
             EXPECT_EQ(stored ? jsonText(*stored, "applyType") : std::string(), "B") << answer.dump();
         }},
        {"A0002 saves A0001's application", "A0002", "hr/personalApply_savePersonalApplys.action",
         resave("B", "QQ_NO", "10001777"), 551},
        {"identity data with A0002's photo group", "A0001", "hr/personalApply_savePersonalApplys.action",
         save(application("A", "EMP_NAME", "王曉明", "", "1201")), 551},
        {"identity data with A0001's own photo group", "A0001", "hr/personalApply_savePersonalApplys.action",
         save(application("A", "EMP_NAME", "王曉明", "", ownPhotos)), 200},
    });

    // No code went to the log: the person reads it on the screen.
    EXPECT_FALSE(logged(code())) << log;
    EXPECT_FALSE(logged(attack.keptText("A0003's code"))) << log;
}

}  // namespace

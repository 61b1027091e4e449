#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <tuple>
#include <string>
#include <vector>

#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"
#include "tests/support/LoopbackSandboxTest.h"
#include "tests/support/SandboxCalls.h"

using namespace hv;

// Its own namespace: the unity build joins this folder's files.
namespace message_link_sweep {

// What the screen an application message opens does with its record, per notice type:
// where the employee's own list of the kind is, what names the record there, and the
// acts the form offers: its history, its save and sending it again.
struct ApplicationKindActs {
    const char* noticeType;
    const char* listPath;     // the employee's own list ("page" counted from 1)
    const char* namedBy;      // the key the link's id names the record by
    const char* headId;       // the sign-off order's id; empty: no sign-off history
    const char* state;
    const char* savePath;     // empty: the form saves no change of a rejected record
    const char* saveKey;      // the record's key in the save's body
    const char* process;      // the sign-off it starts again; empty: its own state route
    const char* statePath;    // with no process: the route that sends it again
};
constexpr ApplicationKindActs kKinds[] = {
    {"1", "hr/CardExceptApply_queryCardExcepts.action", "cardExceptApplyBId", "cardExceptApplyHId",
     "cardExceptApplyStatus", "hr/CardExceptApply_updateCardExcept.action", "cardExceptApplyB", "HRM002-VLHB", ""},
    {"2", "hr/LeaveApply_queryLeavesByPage.action", "leaveApplyBId", "leaveApplyHId", "leaveApplyStatus",
     "hr/LeaveApply_updateLeave.action", "leaveApplyB", "HRM003-VLHB", ""},
    {"3", "hr/certificateApply_queryCertificateApply.action", "certificateApplyBId", "certificateApplyHId",
     "certificateApplyStatus", "hr/certificateApply_updateCertificateApply.action", "cerB", "PU008-VLHB", ""},
    {"4", "hr/specialWomanApply_querySpecialWomanApply.action", "specialWomanApplyBId", "specialWomanApplyHId",
     "specialWomanApplyStatus", "hr/specialWomanApply_updateWomanApply.action", "womanB", "HR005-VLHB", ""},
    {"5", "hr/personalApply_queryPersonalApplys.action", "personalInfoApplyBId", "", "applyState", "", "", "", ""},
    {"6", "hr/DebitCardApply_queryDebitCards.action", "debitCardFormNo", "", "debitCardApplyStatus",
     "hr/DebitCardApply_updateDebitCard.action", "debitB", "", "hr/DebitCardApply_updateDebitCardState.action"},
    {"7", "hr/cashgiftApply_queryCashgiftApply.action", "cashgiftApplyBId", "cashgiftApplyHId", "status",
     "hr/cashgiftApply_updateCashgift.action", "cashgiftB", "HRM038-VLHB", ""},
};

const ApplicationKindActs* kindOf(const std::string& noticeType) {
    for (const auto& kind : kKinds)
        if (noticeType == kind.noticeType) return &kind;
    return nullptr;
}

// Each seeded message with the employees it goes to: its own, else every employee HR
// knows.
struct SeededMessage {
    Json message;
    std::set<std::string> employees;
};
std::vector<SeededMessage> seededMessages() {
    const auto folder = sandbox::Sandbox::defaultDataDir();
    const Json hr = sandbox::readJsonFile(folder / "profile/employees.json").value_or(Json::object());
    std::set<std::string> everyone;
    for (const auto& [empNo, record] : hr.items()) everyone.insert(empNo);
    const Json seed = sandbox::readJsonFile(folder / "news/messages.json").value_or(Json::object());
    std::vector<SeededMessage> out;
    for (const Json& m : seed.value("messages", Json::array())) {
        const std::string own = jsonText(m, "userNo");
        out.push_back({m, own.empty() ? everyone : std::set<std::string>{own}});
    }
    return out;
}

std::vector<std::string> partsOf(const std::string& link) {
    std::vector<std::string> parts;
    for (std::size_t from = 0;;) {
        const auto bar = link.find('|', from);
        parts.push_back(link.substr(from, bar - from));
        if (bar == std::string::npos) return parts;
        from = bar + 1;
    }
}

// Every object anywhere in `json` whose `key` reads `value` (its own rows, which may
// name it again, not looked into).
void findAll(const Json& json, const std::string& key, const std::string& value, std::vector<Json>& out) {
    if (json.is_object()) {
        if (const Json* v = jsonFind(json, key); v && !v->is_object() && !v->is_array() && jsonAsText(*v) == value)
            return out.push_back(json);
        for (const auto& [k, inner] : json.items()) findAll(inner, key, value, out);
    } else if (json.is_array()) {
        for (const Json& inner : json) findAll(inner, key, value, out);
    }
}

// A record as two screens compare it: the count a page adds left out.
Json comparable(Json record) {
    record.erase("totalCount");
    return record;
}

class MessageLinkSweepTest : public test::LoopbackSandboxTest {
protected:
    using Findings = std::vector<std::string>;

    // The employee's message of this id as his list answers it; null when it lists none.
    Json listed(const std::string& token, const Json& seeded) {
        Json list = postJson("au/personalsetupservice_queryUserMessageByType.action",
                             Json{{"messageType", jsonText(seeded, "messageType")},
                                  {"isPubNotice", jsonText(seeded, "isPubNotice")}},
                             token)
                        .second["message"];
        for (const Json& m : list.is_array() ? list : Json::array())
            if (jsonInt(m, "userMessageId") == jsonInt(seeded, "userMessageId")) return m;
        return nullptr;
    }

    // The record of the employee's own list of `kind` that the link names: page after
    // page until one comes back empty or as the one before (a list answered whole).
    Json ownListed(const std::string& token, const ApplicationKindActs& kind, const std::string& id) {
        std::vector<Json> found;
        Json before;
        for (int page = 1; page <= 50 && found.empty(); ++page) {
            auto [status, answer] = postJson(kind.listPath, Json{{"page", page}, {"pageSize", 10}}, token);
            bool rows = false;
            for (const auto& [key, value] : answer.items()) rows |= value.is_array() && !value.empty();
            if (status != 200 || !rows || answer == before) break;
            findAll(answer, kind.namedBy, id, found);
            before = std::move(answer);
        }
        return found.size() == 1 ? found.front() : Json();
    }

    // The application `link` names opens for its employee as his own list holds it, and
    // the acts its form offers succeed: the history, and for a rejected or open record a
    // save of it and sending it again. The message is dated no earlier than the record's
    // application and the last step its sign-off history shows.
    void applicationActs(const std::string& who, const std::string& token, const Json& message,
                         const std::vector<std::string>& parts, Findings& found) {
        const std::string where = who + "'s message " + jsonText(message, "userMessageId") + " (" +
                                  jsonText(message, "messageLink") + ")";
        const ApplicationKindActs* kind = kindOf(parts[2]);
        if (!kind) return found.push_back(where + " names no kind of application");
        auto [status, answer] = postJson("hr/Notice_queryNoticeByBId.action",
                                         Json{{"bid", parts[1]}, {"noticeType", std::stoll(parts[2])}}, token);
        const Json notice = answer.value("notice", Json());
        if (status != 200 || !notice.is_object())
            return found.push_back(where + " opens nothing: " + std::to_string(status) + " " + answer.dump());
        const Json own = ownListed(token, *kind, parts[1]);
        if (!own.is_object()) return found.push_back(where + " opens a record his own list does not hold");
        if (comparable(own) != comparable(notice))
            return found.push_back(where + " opens " + notice.dump() + ", his list holds " + own.dump());

        const std::string sent = jsonText(message, "messageNoticeStartDate");
        if (const std::string applied = jsonText(notice, "applyDate"); applied > sent)
            found.push_back(where + " is dated " + sent + ", before its record was applied for on " + applied);
        if (*kind->headId) {
            auto [hs, history] = postJson("workflow/workFlow_queryOrderInfoByUserOrderId.action",
                                          Json{{"userOrderId", jsonInt(notice, kind->headId)}}, token);
            if (hs != 200) found.push_back(where + ": its history answers " + std::to_string(hs) + " " + history.dump());
            std::string last;
            for (const Json& task : history.value("taskes", Json::array()))
                last = std::max(last, jsonText(task, "finishTime"));
            if (last > sent) found.push_back(where + " is dated " + sent + ", before its record's sign-off step of " + last);
        }
        const std::string state = jsonText(notice, kind->state);
        if (!*kind->savePath || (state != "0" && state != "X")) return;
        // Saved as it came back, a record may still hold what it was sent back for (the
        // person changes that first): the save must find it his and changeable, and a
        // record it takes goes out again.
        auto [ss, saved] = postJson(kind->savePath, Json{{kind->saveKey, notice}}, token);
        if (ss != 200) {
            const std::string refusal = jsonText(saved, "errormessage");
            for (const char* cannot : {"不存在", "不是您的", "他人", "不能修改", "狀態"})
                if (refusal.find(cannot) != std::string::npos || refusal.empty())
                    return found.push_back(where + ": 保存 answers " + std::to_string(ss) + " " + saved.dump());
            return;
        }
        Json again;
        int as = 0;
        if (*kind->process) {
            const Json chain = test::signOffChain(*sandbox, token, kind->process);
            std::tie(as, again) = postJson("workflow/workFlow_startProcessByFormNo.action",
                                           Json{{"formNo", kind->process},
                                                {"vars", Json::object()},
                                                {"userOrderId", jsonInt(notice, kind->headId)},
                                                {"modeles", chain}},
                                           token);
        } else {
            std::tie(as, again) = postJson(kind->statePath,
                                           Json{{"debitCardApplyHId", notice["debitCardApplyHId"]}, {"state", "1"}}, token);
        }
        if (as != 200) found.push_back(where + ": 提交 answers " + std::to_string(as) + " " + again.dump());
    }

    // A parcel message is the employee's own parcel, dated when it last changed.
    void parcelActs(const std::string& who, const std::string& token, const Json& message, const std::string& order,
                    Findings& found) {
        const std::string where = who + "'s message " + jsonText(message, "userMessageId") + " (" +
                                  jsonText(message, "messageLink") + ")";
        auto [status, answer] = postJson("au/employeeSearch_queryExpressDetail.action", Json{{"condition", order}}, token);
        const Json parcel = answer.value("expressInfo", Json());
        if (status != 200 || !parcel.is_object()) return found.push_back(where + " opens no parcel of his");
        const std::string changed =
            jsonText(parcel, "signDate").empty() ? jsonText(parcel, "createDate") : jsonText(parcel, "signDate");
        if (changed != jsonText(message, "messageNoticeStartDate"))
            found.push_back(where + " is dated " + jsonText(message, "messageNoticeStartDate") + ", its parcel changed " +
                            changed);
    }
};

// Every link of every message the seed gives each employee opens a record of his own, and
// every act the screen it opens offers him succeeds there.
TEST_F(MessageLinkSweepTest, EverySeededMessagesLinkOpensAnOwnRecordWhoseActsSucceed) {
    Findings found;
    std::map<std::string, std::string> tokens;
    std::size_t applications = 0, parcels = 0;
    for (const SeededMessage& seeded : seededMessages())
        for (const std::string& who : seeded.employees) {
            auto [it, fresh] = tokens.try_emplace(who);
            if (fresh) it->second = sandbox->issueSession(who);
            const Json message = listed(it->second, seeded.message);
            if (!message.is_object()) {
                found.push_back(who + " is not listed message " + jsonText(seeded.message, "userMessageId"));
                continue;
            }
            if (jsonText(message, "isPubNotice") == "Y") continue;  // announcements and shops: DocumentsResolveTest
            const auto parts = partsOf(jsonText(message, "messageLink"));
            if (parts.size() == 3 && parts[0] == "E") {
                ++applications;
                applicationActs(who, it->second, message, parts, found);
            } else if (parts.size() == 2 && parts[0] == "B") {
                ++parcels;
                parcelActs(who, it->second, message, parts[1], found);
            }
        }
    EXPECT_GE(applications, 12u);
    EXPECT_GE(parcels, 2u);
    for (const std::string& finding : found) ADD_FAILURE() << finding;
}

// The lists show the newest message first, as seeded in any order.
TEST_F(MessageLinkSweepTest, EachListShowsTheNewestMessageFirst) {
    std::set<std::pair<std::string, std::string>> categories;
    for (const SeededMessage& seeded : seededMessages())
        categories.insert({jsonText(seeded.message, "messageType"), jsonText(seeded.message, "isPubNotice")});
    for (const auto& [type, pub] : categories) {
        Json list = postJson("au/personalsetupservice_queryUserMessageByType.action",
                             Json{{"messageType", type}, {"isPubNotice", pub}}, a0001)
                        .second["message"];
        std::string before = "9999";
        for (const Json& m : list.is_array() ? list : Json::array()) {
            const std::string at = jsonText(m, "messageNoticeStartDate");
            EXPECT_LE(at, before) << type << pub << " lists " << jsonText(m, "userMessageId") << " below a newer one";
            before = at;
        }
    }
}

}  // namespace message_link_sweep

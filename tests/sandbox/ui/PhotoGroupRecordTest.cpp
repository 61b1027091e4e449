#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/Clock.h"
#include "sandbox/Sandbox.h"
#include "tests/support/CampusInstant.h"
#include "tests/support/TwoEmployeesSandboxTest.h"

using namespace hv;
using namespace hv::sandbox;

namespace {
// Nested, so that its names meet no other test's of this folder in one unity batch.
namespace records {

constexpr const char* kFrozen = "申請已提交，附件不能再更改！";
constexpr const char* kStart = "workflow/workFlow_startProcessByFormNo.action";

// A record and the photo group it names, driven over the server's routes as the app does.
// The shipped data: A0001's data change PI 60001 (open, group 1001), card exception 8006
// (rejected, 1510), certificate 9508 (open, 1513), cash gift 62001 (open, 1520),
// contribution 902 (open, 1401); A0002's filing 72001 (open, 1301) and lounge application
// 81001 (open, 1201). The clock stands in December 2016, the seeded leaves' year.
class PhotoGroupRecordTest : public test::TwoEmployeesSandboxTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(test::setCampusNow(clock.clock(), "2016-12-01T09:00:00"));
        TwoEmployeesSandboxTest::SetUp();
    }

    // One picture added to `group` (a new group when none is named), as the panel uploads.
    Answer addPhoto(const std::string& who, const std::string& group) {
        Request r;
        r.method = "POST";
        r.path = "vlhb/hr/permissionImgUpload.action";
        r.headers.emplace("token", tokens[who]);
        if (!group.empty()) r.params.emplace("affixGroupNo", group);
        r.files.push_back({"files", "0.png", "image/png", test::samplePicture()});
        return sandbox->dispatch(r);
    }
    // The photos `group` lists for `who`.
    Json photosOf(const std::string& who, const std::string& group) {
        return json(call("hr/queryAffix.action", who, Json{{"affixGroupNo", group}})).value("fileInfoList", Json::array());
    }
    // The first photo of `group` deleted, as the panel deletes one.
    Answer deleteFirstPhoto(const std::string& who, const std::string& group) {
        const Json photos = photosOf(who, group);
        if (photos.empty()) return Answer::refusal("no photo in " + group);
        return call("hr/deletePermissionImg.action", who,
                    Json{{"affixGroupNo", group}, {"deletefileName", "0.png"}, {"deletefileOldName", "0.png"},
                         {"affixId", photos[0]["affixId"]}});
    }
    // A new group of `who`'s that held a photo and holds none now: its number.
    std::string emptiedGroup(const std::string& who) {
        const std::string group = jsonText(json(addPhoto(who, "")), "affixGroupNo");
        EXPECT_FALSE(group.empty());
        EXPECT_EQ(test::removePictures(*sandbox, tokens[who], group), 1);
        return group;
    }
    // The sign-off of `headId` started along the model's required steps.
    Answer startSignOff(const std::string& who, const char* process, long long headId) {
        return call(kStart, who,
                    Json{{"formNo", process}, {"vars", Json::object()}, {"userOrderId", headId},
                         {"modeles", test::signOffChain(*sandbox, tokens[who], process)}});
    }

    ManualClockScope clock;
};

// Bodies of the forms as the app sends them, naming `group`.
Json personalLeave(const std::string& group) {
    return Json{{"leaveApplyB",
                 {{"applyEmpNo", "A0001"}, {"applyTypeValueDesc", "全天假"}, {"leaveTypeValueDesc", "事假"},
                  {"leaveStartTime", "2016-12-05T08:00:00"}, {"leaveEndTime", "2016-12-05T17:30:00"},
                  {"scheduleStartDate", "2016-12-05T00:00:00"}, {"scheduleEndDate", "2016-12-05T00:00:00"},
                  {"leaveReason", "家中有事"}, {"agentEmpNo", "A0002"}, {"affixGroupNo", group}}}};
}
Json plainCertificate(const std::string& group) {
    return Json{{"cerB", {{"certificateType", "2"}, {"certificateReason", "辦理簽證"}, {"affixNo", group}}}};
}
Json contactChange(const std::string& group) {
    return Json{{"personApplyB", {{"applyType", "B"}, {"affixGroupNo", group},
                                  {"changeFields", Json::array({{{"changedFieldNo", "QQ_NO"}, {"currentValue", "12345"}}})}}}};
}
Json addressChange(const std::string& group) {
    return Json{{"personApplyB",
                 {{"personalInfoApplyBId", 60001}, {"applyType", "A"}, {"affixGroupNo", group},
                  {"changeFields", Json::array({{{"changedFieldNo", "ID_CARD_ADDRESS"},
                                                 {"currentValue", "廣東省深圳市龍華區民治街道200號"}},
                                                {{"changedFieldNo", "NATION"}, {"currentValue", "03"}}})}}}};
}
Json storedCashGift(const std::string& group) {
    return Json{{"cashgiftB", {{"cashgiftApplyBId", 61001}, {"cashType", "1"}, {"spouseName", "陳美玲"},
                               {"spouseId", "440301199105061234"}, {"registDate", "2016-11-10"}, {"appendix", group}}}};
}
Json newBankCard(const std::string& group) {
    return Json{{"debitB", {{"currentBankCardNo", "6013820000001234567"}, {"currentBankName", "中國銀行"},
                            {"currentBankCardOwner", "李美麗"}, {"affixGroupNo", group}}},
                {"deptNo", "D100"}};
}

// A photo added and deleted again leaves her own group empty, its number kept by the
// form: a save naming it is hers wherever the form needs no photo, and where it needs
// one it is refused in that form's words for a missing photo.
TEST_F(PhotoGroupRecordTest, HerOwnEmptiedGroupSavesWhereTheFormNeedsNoPhoto) {
    struct Case {
        const char* what;
        const char* who;
        const char* path;
        std::function<Json(const std::string& group)> body;
        const char* refusal;  // empty: saved
    };
    const Case cases[] = {
        {"a leave of 事假", "A0001", "hr/LeaveApply_insertLeave.action", personalLeave, ""},
        {"a certificate for a visa", "A0001", "hr/certificateApply_insertCashgiftApply.action", plainCertificate, ""},
        {"a change of her QQ number", "A0001", "hr/personalApply_savePersonalApplys.action", contactChange, ""},
        {"her open change of address", "A0001", "hr/personalApply_savePersonalApplys.action", addressChange,
         "請上傳所需附件"},
        {"her open cash gift", "A0001", "hr/cashgiftApply_updateCashgift.action", storedCashGift, "請先上傳所需照片!"},
        {"a bank-card change", "A0002", "hr/DebitCardApply_insertDebitCard.action", newBankCard, "請先上傳所需圖片"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const std::string group = emptiedGroup(c.who);
        const Answer saved = call(c.path, c.who, c.body(group));
        EXPECT_EQ(refusal(saved), c.refusal) << saved.body;
        if (*c.refusal) continue;
        EXPECT_EQ(saved.status, 200) << saved.body;
        // Filled again, the group is the one the record names.
        EXPECT_EQ(jsonText(json(addPhoto(c.who, group)), "affixGroupNo"), group);
    }
}

// An employee's emptied groups past the few kept are let go, but never one a record
// names: her leave's group, emptied, is still hers after 21 more groups were emptied,
// while an emptied group no record names is gone and an upload naming it starts anew.
TEST_F(PhotoGroupRecordTest, AGroupARecordNamesIsNotLetGoWithTheEmptiedOnes) {
    const std::string named = jsonText(json(addPhoto("A0001", "")), "affixGroupNo");
    const Answer saved = call("hr/LeaveApply_insertLeave.action", "A0001", personalLeave(named));
    ASSERT_EQ(saved.status, 200) << saved.body;
    ASSERT_EQ(test::removePictures(*sandbox, tokens["A0001"], named), 1);
    const std::string unnamed = emptiedGroup("A0001");
    for (int i = 0; i < 21; ++i) ASSERT_NO_FATAL_FAILURE(emptiedGroup("A0001"));

    EXPECT_EQ(jsonText(json(addPhoto("A0001", named)), "affixGroupNo"), named);
    EXPECT_EQ(photosOf("A0001", named).size(), 1u);
    const std::string again = jsonText(json(addPhoto("A0001", unnamed)), "affixGroupNo");
    EXPECT_FALSE(again.empty());
    EXPECT_NE(again, unnamed);
}

// When a record leaves the states its form edits, its group is frozen in the same step:
// no photo is added to it or deleted from it, whatever the kind. The seeded records in
// review or closed hold theirs frozen from the start; a rejected one is hers to mend.
TEST_F(PhotoGroupRecordTest, ARecordsPhotosAreFrozenOnceItLeavesTheStatesItsFormEdits) {
    struct Case {
        const char* what;
        const char* who;
        // Moves the record on and names its group; none: the record stands as seeded.
        std::function<std::string()> moveOn;
        const char* seededGroup;
    };
    auto started = [this](const char* who, const char* process, long long headId, const char* group) {
        return [=, this] {
            const Answer a = startSignOff(who, process, headId);
            EXPECT_EQ(a.status, 200) << a.body;
            return std::string(group);
        };
    };
    const Case cases[] = {
        {"a leave in sign-off", "A0001",
         [this] {
             const std::string group = jsonText(json(addPhoto("A0001", "")), "affixGroupNo");
             const Json leave = json(call("hr/LeaveApply_insertLeave.action", "A0001", personalLeave(group)));
             const Answer a = startSignOff("A0001", "HRM003-VLHB", jsonInt(leave["leaveApplyB"], "leaveApplyHId", -1));
             EXPECT_EQ(a.status, 200) << a.body;
             return group;
         },
         nullptr},
        {"a rejected card exception sent again", "A0001", started("A0001", "HRM002-VLHB", 8006, "1510"), nullptr},
        {"a certificate in sign-off", "A0001", started("A0001", "PU008-VLHB", 9508, "1513"), nullptr},
        {"a certificate handed to HR", "A0001",
         [this] {
             const std::string group = jsonText(json(addPhoto("A0001", "")), "affixGroupNo");
             const Json cer = json(call("hr/certificateApply_insertCashgiftApply.action", "A0001",
                                             plainCertificate(group)));
             const Answer a = call("hr/certificateApply_updateCertificateApplyHState.action", "A0001",
                                        Json{{"certificateApplyHId", cer["cerB"]["certificateApplyHId"]}, {"status", "2"}});
             EXPECT_EQ(a.status, 200) << a.body;
             return group;
         },
         nullptr},
        {"a cash gift in sign-off", "A0001", started("A0001", "HRM038-VLHB", 62001, "1520"), nullptr},
        {"a filing in sign-off", "A0002", started("A0002", "HR005-VLHB", 72001, "1301"), nullptr},
        {"a lounge application in sign-off", "A0002", started("A0002", "PU007", 81001, "1201"), nullptr},
        {"a submitted bank-card change", "A0002",
         [this] {
             const std::string group = jsonText(json(addPhoto("A0002", "")), "affixGroupNo");
             const Json debit = json(call("hr/DebitCardApply_insertDebitCard.action", "A0002", newBankCard(group)));
             const Answer a = call("hr/DebitCardApply_updateDebitCardState.action", "A0002",
                                        Json{{"debitCardApplyHId", debit["debitB"]["debitCardApplyHId"]}, {"state", "1"}});
             EXPECT_EQ(a.status, 200) << a.body;
             return group;
         },
         nullptr},
        {"a data change sent for verification", "A0001",
         [this] {
             const Answer a = call("hr/personalApply_updateInfoEditApplyState.action", "A0001",
                                        Json{{"personalInfoApplyHId", 60501}, {"status", "V"}});
             EXPECT_EQ(a.status, 200) << a.body;
             return std::string("1001");
         },
         nullptr},
        {"a contribution sent to review", "A0001",
         [this] {
             const Answer a = call("hr/Contribute_submitContributeUserInfo.action", "A0001",
                                        Json{{"userContributeId", "902"}});
             EXPECT_EQ(a.status, 200) << a.body;
             return std::string("1401");
         },
         nullptr},
        {"a seeded data change waiting to be verified", "A0001", nullptr, "1502"},
        {"a seeded data change in work", "A0001", nullptr, "1503"},
        {"a seeded data change closed", "A0001", nullptr, "1504"},
        {"a seeded certificate in sign-off", "A0001", nullptr, "1514"},
        {"a seeded cash gift closed", "A0001", nullptr, "1523"},
        {"a seeded filing in sign-off", "A0002", nullptr, "1527"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const std::string group = c.moveOn ? c.moveOn() : c.seededGroup;
        const std::size_t held = photosOf(c.who, group).size();
        ASSERT_GE(held, 1u) << group;
        EXPECT_EQ(refusal(addPhoto(c.who, group)), kFrozen);
        EXPECT_EQ(refusal(deleteFirstPhoto(c.who, group)), kFrozen);
        EXPECT_EQ(refusal(call("hr/deletePermissionImgs.action", c.who, Json{{"affixGroupNo", group}})), kFrozen);
        EXPECT_EQ(photosOf(c.who, group).size(), held);
    }
}

// The app's own flows are never refused: a rejected record's photos are hers to mend,
// and an open record's group is emptied and filled again.
TEST_F(PhotoGroupRecordTest, AnOpenOrRejectedRecordsPhotosStayHersToChange) {
    struct Case {
        const char* what;
        const char* who;
        const char* group;
    };
    const Case cases[] = {
        {"a rejected card exception", "A0001", "1510"},
        {"a rejected cash gift", "A0001", "1102"},
        {"a rejected data change", "A0001", "1501"},
        {"an open certificate", "A0001", "1513"},
        {"an open filing", "A0002", "1301"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Answer added = addPhoto(c.who, c.group);
        EXPECT_EQ(jsonText(json(added), "affixGroupNo"), c.group) << added.body;
        const auto held = static_cast<int>(photosOf(c.who, c.group).size());
        EXPECT_EQ(test::removePictures(*sandbox, tokens[c.who], c.group), held);
        EXPECT_TRUE(photosOf(c.who, c.group).empty());
        EXPECT_EQ(jsonText(json(addPhoto(c.who, c.group)), "affixGroupNo"), c.group);
    }
}

}  // namespace records
}  // namespace

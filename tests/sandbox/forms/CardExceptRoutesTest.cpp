#include <gtest/gtest.h>

#include "sandbox/Sandbox.h"
#include "tests/support/CampusInstant.h"
#include "tests/support/SandboxCalls.h"
#include "tests/support/TwoEmployeesSandboxTest.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The shipped data: A0001's exceptions of November 2016, not applied for yet: 7000
// (25th, start of the day shift 08:00-17:00, a door record in the log), 7014 (11th, start
// of the night shift 20:00-05:00, no door record), 7015 (10th, end of the night shift, the
// next morning's door record in the log), 7009 and 7013 (16th and 14th, end of the day
// shift, no door record); 7001 (24th, end of shift) applied for and open; 7016 (October,
// start of shift, in a month with two applications already). A0002's own: 7100 not applied
// for, 7101 applied for (both November, start of shift). Photo group 1001 is A0001's.
constexpr const char* kNewExceptionGroup = "new";

class CardExceptRoutesTest : public test::TwoEmployeesSandboxTest {
protected:
    test::StillClockScope still;  // one today for the test and the server
    // What a person fills in for exception `id` of `type` ("U" or "V"): the actual time,
    // a reason and the photo group.
    static Json form(long long id, const char* type, const std::string& actual, const std::string& photos = "") {
        Json f{{"cardExceptApplyBId", id}, {"exceptionReason", "忘記刷卡"}};
        f[std::string(type) == "U" ? "actualComeTime" : "actualGoTime"] = actual;
        if (!photos.empty()) f["affixGroupNo"] = photos;
        return f;
    }
    // Inserts `f`, a form naming kNewExceptionGroup with a new group of `who`'s own (a group
    // backs one live application); what went is kept in `sent`.
    Answer insert(const std::string& who, Json f) {
        if (jsonText(f, "affixGroupNo") == kNewExceptionGroup) f["affixGroupNo"] = test::uploadPicture(*sandbox, tokens[who]);
        sent = f;
        return call("hr/CardExceptApply_insertCardExcept.action", who, Json{{"cardExcept", f}, {"deptNo", "D100"}});
    }
    Json sent;
    Json count(const std::string& who, const std::string& day) {
        return json(call("hr/CardExceptApply_queryCardExceptCount.action", who, Json{{"exceptDate", day + "T00:00:00"}}))
            ["exceptCount"];
    }
};

// An application names a row of the employee's own exceptions; its day and type are the
// row's, and the month's limit of the type (two start-of-shift, three end-of-shift) holds,
// counted over the employee's own applications.
TEST_F(CardExceptRoutesTest, AnApplicationIsForOneOfTheEmployeesOwnExceptionsWithinTheMonthsLimit) {
    struct Case {
        const char* name;
        const char* who;
        Json form;
        const char* refusal;
        const char* day;
        const char* type;
    };
    Json forged = form(7000, "U", "2016-11-25T08:10:00");
    forged["exceptionDate"] = "2016-10-03T00:00:00";
    forged["exceptionTypeNo"] = "V";
    Json noRow = form(-1, "U", "2016-11-02T08:10:00", kNewExceptionGroup);
    noRow.erase("cardExceptApplyBId");
    noRow["exceptionDate"] = "2016-11-02T00:00:00";
    noRow["exceptionTypeNo"] = "U";
    const Case cases[] = {
        {"a day and type of no exception", "A0001", noRow, "異常記錄不存在或不是您的記錄！", "", ""},
        {"another's exception", "A0002", form(7000, "U", "2016-11-25T08:10:00"), "異常記錄不存在或不是您的記錄！", "", ""},
        {"its day and type forged", "A0001", forged, "", "2016-11-25T00:00:00", "U"},
        {"the month's second start-of-shift", "A0001", form(7014, "U", "2016-11-11T20:10:00", kNewExceptionGroup), "",
         "2016-11-11T00:00:00", "U"},
        {"the same exception again", "A0001", form(7014, "U", "2016-11-11T20:10:00", kNewExceptionGroup),
         "此異常已申請，請勿重複申請！", "", ""},
        {"one applied for already", "A0001", form(7001, "V", "2016-11-24T17:40:00"), "此異常已申請，請勿重複申請！", "", ""},
        {"a third start-of-shift in a month", "A0001", form(7016, "U", "2016-10-20T08:10:00", kNewExceptionGroup),
         "上班異常每月只可以申請2次", "", ""},
        {"the month's second end-of-shift", "A0001", form(7015, "V", "2016-11-11T05:05:00"), "",
         "2016-11-10T00:00:00", "V"},
        {"the month's third end-of-shift", "A0001", form(7009, "V", "2016-11-16T17:30:00", kNewExceptionGroup), "",
         "2016-11-16T00:00:00", "V"},
        {"a fourth end-of-shift", "A0001", form(7013, "V", "2016-11-14T17:30:00", kNewExceptionGroup), "下班異常每月只可以申請3次", "",
         ""},
        {"A0002's first start-of-shift beside her own", "A0002", form(7100, "U", "2016-11-21T08:10:00", kNewExceptionGroup), "",
         "2016-11-21T00:00:00", "U"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Answer a = insert(c.who, c.form);
        EXPECT_EQ(refusal(a), c.refusal) << a.body;
        if (*c.refusal) continue;
        Json saved = json(a)["cardExcept"];
        EXPECT_EQ(saved["exceptionDate"], c.day);
        EXPECT_EQ(saved["exceptionTypeNo"], c.type);
        EXPECT_EQ(saved["applyEmpNo"], c.who);
        // Numbered in the year of the server's clock.
        EXPECT_EQ(jsonText(saved, "cardExceptApplyNo").substr(0, 6), "CE" + std::to_string(sandbox->clock().today().year));
    }
    // Each counts her own applications of the month.
    EXPECT_EQ(count("A0001", "2016-11-25"), (Json{{"U", 2}, {"V", 3}}));
    EXPECT_EQ(count("A0002", "2016-11-25"), (Json{{"U", 2}, {"V", 0}}));
    EXPECT_EQ(count("A0001", "2016-10-01"), (Json{{"U", 2}, {"V", 1}}));
    EXPECT_EQ(count("A0002", "2016-10-01"), (Json{{"U", 0}, {"V", 0}}));
}

// The actual time lies within seven hours of the punch it stands for (both ends inside):
// the start of the exception day's shift, or its end, the next morning after a night
// shift. The door record is the log's for the actual day, never the form's; without one,
// the employee's own photos must back the time.
TEST_F(CardExceptRoutesTest, WhatAnApplicationStatesIsCheckedAgainstTheShiftAndTheDoorLog) {
    std::string reason200;
    for (int i = 0; i < 200; ++i) reason200 += "卡";
    const std::string reason201 = reason200 + "卡";
    auto with = [](Json f, const char* key, const Json& value) {
        f[key] = value;
        return f;
    };
    auto forgedDoor = [&](Json f) {
        f["entranceGuardTime"] = "2016-11-25T08:00:00";
        f["entranceGuardPos"] = "偽造門";
        return f;
    };
    const char* early = "所選時間不在上班前後7小時內";
    const char* late = "所選時間不在下班前後7小時內";
    struct Case {
        const char* name;
        Json form;
        const char* refusal;
        const char* doorTime = "";  // what an accepted application keeps
        const char* doorPlace = "";
    };
    const Case cases[] = {
        {"03:00 before a 20:00 start", form(7014, "U", "2016-11-11T03:00:00", kNewExceptionGroup), early},
        {"a minute past 7 h before a 20:00 start", form(7014, "U", "2016-11-11T12:59:00", kNewExceptionGroup), early},
        {"a minute past 7 h after a 20:00 start", form(7014, "U", "2016-11-12T03:01:00", kNewExceptionGroup), early},
        {"a minute past 7 h before an 08:00 start", form(7000, "U", "2016-11-25T00:59:00"), early},
        {"a minute past 7 h after an 08:00 start", form(7000, "U", "2016-11-25T15:01:00"), early},
        {"08:00 a day later", form(7000, "U", "2016-11-26T08:00:00"), early},
        {"not a time", form(7000, "U", "08:10"), early},
        {"a minute past 7 h after a 05:00 end", form(7015, "V", "2016-11-11T12:01:00"), late},
        {"a minute past 7 h before a 05:00 end", form(7015, "V", "2016-11-10T21:59:00"), late},
        {"05:00 of the exception day itself", form(7015, "V", "2016-11-10T05:00:00"), late},
        {"no actual time", with(form(7000, "U", ""), "actualComeTime", nullptr), "實際上班時間不能為空！"},
        {"the other punch's time", form(7015, "U", "2016-11-11T05:00:00"), "實際下班時間不能為空！"},
        {"a blank reason", with(form(7000, "U", "2016-11-25T08:10:00"), "exceptionReason", "  "), "異常原因不能為空！"},
        {"a reason of 201 characters", with(form(7000, "U", "2016-11-25T08:10:00"), "exceptionReason", reason201),
         "異常原因不能超過200字！"},
        {"no door record, a forged one sent, no photos", forgedDoor(form(7009, "V", "2016-11-16T17:30:00")),
         "請上傳相關監控照片"},
        {"another's photos", form(7009, "V", "2016-11-16T17:30:00", "1201"), "附件不存在或不是您的附件！"},
        // Accepted, each on its own exception.
        {"7 h before a 20:00 start, with photos", form(7014, "U", "2016-11-11T13:00:00", kNewExceptionGroup), ""},
        {"7 h after an 08:00 start, a forged door record, 200 characters",
         forgedDoor(with(form(7000, "U", "2016-11-25T15:00:00"), "exceptionReason", reason200)), "",
         "2016-11-25T08:12:40", "東門閘機"},
        {"7 h after a 05:00 end the next morning", form(7015, "V", "2016-11-11T12:00:00"), "", "2016-11-11T05:03:10",
         "北門閘機"},
        {"7 h before a 17:00 end, photos and a forged door record",
         forgedDoor(form(7009, "V", "2016-11-16T10:00:00", kNewExceptionGroup)), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Answer a = insert("A0001", c.form);
        EXPECT_EQ(refusal(a), c.refusal) << a.body;
        if (*c.refusal) continue;
        Json saved = json(a)["cardExcept"];
        EXPECT_EQ(jsonText(saved, "entranceGuardTime"), c.doorTime) << saved.dump();
        EXPECT_EQ(jsonText(saved, "entranceGuardPos"), c.doorPlace);
        for (const char* key : {"actualComeTime", "actualGoTime", "exceptionReason", "affixGroupNo"})
            EXPECT_EQ(jsonText(saved, key), jsonText(sent, key)) << key;
    }

    // An update is checked the same way: A0001's open 7001 (end of the day shift, 24th).
    Json stored = json(call("hr/CardExceptApply_queryCardExcepts.action", "A0001", Json{{"page", 1}, {"pageSize", 100}}));
    Json own;
    for (const auto& row : stored["cardException"])
        if (jsonInt(row, "cardExceptApplyBId", -1) == 7001) own = row;
    ASSERT_TRUE(own.is_object());
    auto update = [&](const Json& f) {
        return call("hr/CardExceptApply_updateCardExcept.action", "A0001", Json{{"cardExceptApplyB", f}});
    };
    EXPECT_EQ(refusal(update(with(own, "actualGoTime", "2016-11-25T03:00:00"))), late);
    EXPECT_EQ(refusal(update(forgedDoor(with(own, "actualGoTime", "2016-11-24T18:00:00")))), "");
    stored = json(call("hr/CardExceptApply_queryCardExcepts.action", "A0001", Json{{"page", 1}, {"pageSize", 100}}));
    for (const auto& row : stored["cardException"])
        if (jsonInt(row, "cardExceptApplyBId", -1) == 7001) own = row;
    EXPECT_EQ(own["actualGoTime"], "2016-11-24T18:00:00");
    EXPECT_EQ(own["entranceGuardPos"], "西門閘機");
    EXPECT_EQ(own["entranceGuardTime"], "2016-11-24T17:41:02");
    EXPECT_EQ(own["modifyUser"], "A0001");
    // A0002 changes none of it.
    EXPECT_EQ(refusal(call("hr/CardExceptApply_updateCardExcept.action", "A0002", Json{{"cardExceptApplyB", own}})),
              "申請記錄不存在或不是您的申請！");
}

}  // namespace

// Every exception, applied for or not, seeded or just applied for, carries its employee's
// contacts as HR has them, as the leave and certificate forms of the same employee do:
// the form's header shows them.
TEST_F(CardExceptRoutesTest, EveryExceptionCarriesItsEmployeesContactsFromHr) {
    ASSERT_EQ(refusal(insert("A0001", form(7000, "U", "2016-11-25T08:10:00"))), "");
    struct Case {
        const char* who;
        const char* mobile;
        const char* weChat;
    };
    for (const Case& c : {Case{"A0001", "13812345678", "wxm_0001"}, Case{"A0002", "13312345678", ""}}) {
        SCOPED_TRACE(c.who);
        Json rows = json(call("hr/CardExceptApply_queryCardExcepts.action", c.who,
                              Json{{"page", "1"}, {"pageSize", "100"}}))["cardException"];
        ASSERT_GE(rows.size(), 2u);
        for (const Json& row : rows) {
            SCOPED_TRACE(jsonText(row, "cardExceptApplyBId"));
            EXPECT_EQ(jsonText(row, "mobilePhoneNo"), c.mobile);
            EXPECT_EQ(jsonText(row, "weChatNo"), c.weChat);
        }
    }
}

/*
 * Checks how form records are filled from JSON and written back, which text a status code gets in
 * each place that shows it, and how leave balances and rest days are worked out. The form-number
 * rule is one template run over three body types, each handing in its own JSON key and a reader
 * for its own field. Records are built from literals inside each test and nothing is shared, so
 * the tests can run in any order.
 */
#include <gtest/gtest.h>

#include "forms/model/CardExceptApplication.h"
#include "forms/model/CertificateApplication.h"
#include "forms/model/EmpHoliday.h"
#include "forms/model/FormStatusCode.h"
#include "forms/model/LeaveApplication.h"
#include "forms/model/ScheduledWorkClass.h"

namespace {

using hv::Json;

// The body's own form-number field is the head's number too, whatever sets it;
// the head's number alone leaves the body's field alone.
template <class Body>
void checkFormNumberRule(const char* bodyKey, std::string (*bodyNumber)(const Body&)) {
    // The same expectations run for three body types, so the key is added to each failure message
    // to tell which type broke.
    SCOPED_TRACE(bodyKey);
    auto mapped = hv::recordFromJson<Body>(Json{{bodyKey, "F-1"}, {"applyEmpNo", "A0001"}});
    EXPECT_EQ(mapped.formNo, "F-1");
    EXPECT_EQ(bodyNumber(mapped), "F-1");
    EXPECT_EQ(mapped.applyEmpNo, "A0001");

    auto headOnly = hv::recordFromJson<Body>(Json{{"formNo", "H-2"}});
    EXPECT_EQ(headOnly.formNo, "H-2");
    EXPECT_EQ(bodyNumber(headOnly), "");

    // Each key sets in the order received, the body's setter writing both.
    auto both = hv::recordFromJson<Body>(Json::parse(std::string(R"({"formNo": "H-3", ")") + bodyKey + R"(": "F-3"})"));
    // The order matters most for cardExceptApplyNo, which sorts before formNo: if the parsed
    // object were walked by name, H-3 would be written last and win.
    EXPECT_EQ(both.formNo, "F-3");

    Json back = hv::recordToJson(mapped);
    EXPECT_EQ(back["formNo"], "F-1");
    EXPECT_EQ(back[bodyKey], "F-1");
}

TEST(FormRecords, BodyFormNumberIsAlsoTheHeadsNumber) {
    checkFormNumberRule<LeaveApplication>("leaveFormNo", [](const LeaveApplication& b) { return b.leaveFormNo; });
    // This number is optional in the record, so the reader turns an absent one into "" to fit the
    // shared check.
    checkFormNumberRule<CardExceptApplication>("cardExceptApplyNo",
                                          [](const CardExceptApplication& b) { return b.cardExceptApplyNo.value_or(""); });
    checkFormNumberRule<CertificateApplication>("certificateFormNo",
                                           [](const CertificateApplication& b) { return b.certificateFormNo; });

    LeaveApplication leave;
    leave.setLeaveFormNo("LA-9");
    EXPECT_EQ(leave.formNo, "LA-9");
    CardExceptApplication card;
    card.setCardExceptApplyNo("");
    EXPECT_TRUE(card.cardExceptApplyNo.has_value());  // an empty number is still an application
}

TEST(FormRecords, MapLeniently) {
    auto leave = hv::recordFromJson<LeaveApplication>(Json::parse(R"({
        "leaveApplyHId": "3001", "applyDays": "0.375", "totalCount": 23, "rejectReason": "",
        "mobilePhoneNo": 13812345678, "unknownKey": 1})"));
    // Numbers sent as text become numbers, a phone number sent as a number becomes text, and
    // unknownKey is passed over without failing the record.
    EXPECT_EQ(leave.leaveApplyHId, 3001);
    EXPECT_DOUBLE_EQ(leave.applyDays.value_or(0), 0.375);
    EXPECT_EQ(leave.totalCount, 23);
    EXPECT_EQ(leave.rejectReason, "");  // present though empty
    EXPECT_EQ(leave.mobilePhoneNo, "13812345678");

    // Absent values stay out of what goes back to the server.
    Json back = hv::recordToJson(hv::recordFromJson<CertificateApplication>(Json{{"certificateApplyStatus", "0"}}));
    // Comparing the whole object, not just one key, makes the test fail if an unset field is
    // written out, even as null or "".
    EXPECT_EQ(back, (Json{{"certificateApplyStatus", "0"}}));
}

TEST(FormStatusTexts, EachPlaceHasItsOwnText) {
    using P = FormStatusCode::Place;
    // Texts of "0 S 1 2 3 4 X E '' V s", one column per place; "-" is no text.
    struct Case {
        P place;
        const char* texts;
    };
    const Case cases[] = {
        {P::LeaveRow, "開立 簽核中 確認 核准 作業中 結案 駁回 異常結案 - - -"},
        {P::LeaveStateBar, "開立 簽核中 確認 核准 作業中 結案 駁回(理由) 異常結案 - - -"},
        {P::CardExceptRow, "開立 審核中 - 核准 - 結案 駁回 - 未處理 - -"},
        {P::CardExceptUndoRow, "開立 審核中 - 核准 作業中 結案 駁回(理由) - 未處理 - -"},
        {P::CardExceptStateBar, "開立 審核中 - 核准 作業中 結案 駁回(理由) - 未處理 - -"},
        {P::CertificateRow, "開立 審核中 確認 待接單 待領取 結案 駁回 - - - -"},
        {P::CertificateStateBar, "開立 - 確認 待接單 待領取 結案 駁回(理由) - - - -"},
    };
    // The last three probe the edges: "" has a text only in the card places, while "V" and
    // lower-case "s" have none in any place.
    const char* codes[] = {"0", "S", "1", "2", "3", "4", "X", "E", "", "V", "s"};
    for (const Case& c : cases) {
        std::string got;
        for (const char* code : codes) {
            std::string t = FormStatusCode::text(c.place, code, std::string("理由"));
            got += (got.empty() ? "" : " ") + (t.empty() ? std::string("-") : t);
        }
        EXPECT_EQ(got, c.texts) << "place " << int(c.place);
    }
    // A rejection without a reason argument has no brackets, while an empty reason still prints
    // them, so absent and empty are different inputs.
    EXPECT_EQ(FormStatusCode::text(P::LeaveStateBar, "X"), "駁回");
    EXPECT_EQ(FormStatusCode::text(P::LeaveStateBar, "X", std::string()), "駁回()");
}

TEST(HrRecords, BalancesAndRestDays) {
    struct Case {
        const char* days;
        const char* shown;
    };
    // A negative balance is shown as zero, and text that is no number is kept as it came with the
    // unit added.
    for (Case c : {Case{"-1.5", "0天"}, Case{"2.5", "2.5天"}, Case{"0", "0天"}, Case{"abc", "abc天"}})
        EXPECT_EQ(EmpHoliday::balanceText(c.days), c.shown) << c.days;

    // Rights of "0" hide the balance even though the surplus is 3; once the rights are "5", the
    // same surplus is shown.
    auto holiday = hv::recordFromJson<EmpHoliday>(Json{{"gestationCheckDaysRights", "0"}, {"gestationCheckDaysSurplus", "3"}});
    EXPECT_EQ(holiday.gestationCheckBalanceText(), "");
    holiday.gestationCheckDaysRights = "5";
    EXPECT_EQ(holiday.gestationCheckBalanceText(), "3天");

    EXPECT_TRUE(hv::recordFromJson<ScheduledWorkClass>(Json{{"workClassNo", "OT"}, {"workClassId", 7}}).isRestDay());
    EXPECT_FALSE(hv::recordFromJson<ScheduledWorkClass>(Json{{"workClassNo", "D1"}}).isRestDay());
}

}  // namespace

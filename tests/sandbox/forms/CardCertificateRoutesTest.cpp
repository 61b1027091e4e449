/*
 * Follows punch-card exceptions and certificates through saving, updating, state changes and the
 * start of sign-off, reading the results back from the list routes. Most checks feed the record
 * returned by an insert into the next call, because its ids are what updates and state changes
 * refer to. Both employees share one sandbox within a test, which lets the last test send the same
 * update as a stranger and as the owner.
 */
#include <gtest/gtest.h>

#include "sandbox/Sandbox.h"
#include "tests/support/SandboxCalls.h"
#include "tests/support/TwoEmployeesSandboxTest.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The shipped data: A0001's exception 7000 (start of shift on 25 November 2016, a door
// record in the log), not applied for; the night shift of 10 November.
class CardCertificateRoutesTest : public test::TwoEmployeesSandboxTest {
protected:
    // Only the parsed body comes back, not the status, so a refusal shows here as an
    // "errormessage" member.
    Json post(const std::string& path, const std::string& who, const Json& body) {
        return json(call("hr/" + path, who, body));
    }
    // The row of `who`'s list whose `key` is `id`; null when there is none.
    Json rowOf(const char* path, const char* rows, const std::string& who, const char* key, long long id) {
        // Asks for up to 100 rows so that the search needs one page only. A row without the key
        // reads as -1 and can't match a real id.
        Json list = post(path, who, Json{{"page", 1}, {"pageSize", 100}});
        for (const auto& row : list[rows])
            if (jsonInt(row, key, -1) == id) return row;
        return nullptr;
    }
    // The time is ten minutes after the 08:00 start of that day's shift. No photo group is named,
    // since the log's door record backs the time.
    static Json exceptionOf7000() {
        return Json{{"cardExceptApplyBId", 7000}, {"actualComeTime", "2016-11-25T08:10:00"}, {"exceptionReason", "忘記刷卡"}};
    }
    static Json workCertificate() { return Json{{"certificateType", "2"}, {"certificateReason", "辦理簽證"}}; }
};

TEST_F(CardCertificateRoutesTest, ShiftsAndStatesAnswerAsTheFormsRead) {
    auto shiftOf = [&](const std::string& day) {
        return post("LeaveApply_queryWorkClass.action", "A0001", Json{{"leaveStartTime", day}})["workClass"][0];
    };
    EXPECT_EQ(shiftOf("2016-11-10")["workStartTimeAm"], "20:00");
    EXPECT_EQ(shiftOf("2016-11-25")["workStartTimeAm"], "08:00");
    Json cer = post("certificateApply_insertCashgiftApply.action", "A0001",
                    Json{{"cerB", workCertificate()}})["cerB"];
    // Asking for state "4" must not be answered with a status, whereas "2" on the same certificate
    // is echoed back.
    EXPECT_FALSE(post("certificateApply_updateCertificateApplyHState.action", "A0001",
                      Json{{"certificateApplyHId", cer["certificateApplyHId"]}, {"status", "4"}})
                     .contains("status"));
    EXPECT_EQ(post("certificateApply_updateCertificateApplyHState.action", "A0001",
                   Json{{"certificateApplyHId", cer["certificateApplyHId"]}, {"status", "2"}}),
              (Json{{"status", "2"}}));
}

// Saves, updates, state changes and sign-off starts are kept: the lists read them back.
TEST_F(CardCertificateRoutesTest, SavedApplicationsAreWhatTheListsShowAfterwards) {
    Json card = post("CardExceptApply_insertCardExcept.action", "A0001",
                     Json{{"cardExcept", exceptionOf7000()}, {"deptNo", "D100"}})["cardExcept"];
    ASSERT_TRUE(card.is_object());
    // The whole saved record goes back with one field changed. Insert takes it under "cardExcept",
    // update under "cardExceptApplyB".
    card["exceptionReason"] = "忘記帶卡";
    EXPECT_EQ(post("CardExceptApply_updateCardExcept.action", "A0001", Json{{"cardExceptApplyB", card}}),
              (Json{{"success", true}}));
    const char* cards = "CardExceptApply_queryCardExcepts.action";
    Json listed = rowOf(cards, "cardException", "A0001", "cardExceptApplyBId", 7000);
    EXPECT_EQ(listed["exceptionReason"], "忘記帶卡");
    EXPECT_EQ(listed["cardExceptApplyStatus"], "0");

    Json cer = post("certificateApply_insertCashgiftApply.action", "A0001", Json{{"cerB", workCertificate()}})["cerB"];
    // A new certificate is dated by the server, and an update keeps that date.
    const std::string applied = jsonText(cer, "applyDate");
    // A full date and time such as 1999-01-01T00:00:00 has 19 characters: ten for the date, the T,
    // and eight for the time.
    EXPECT_EQ(applied.size(), 19u) << cer.dump();
    cer["certificateReason"] = "辦理護照";
    // A date sent by the client must be ignored, while the reason changed in the same update must
    // be kept.
    cer["applyDate"] = "1999-01-01T00:00:00";
    post("certificateApply_updateCertificateApply.action", "A0001", Json{{"cerB", cer}});
    Json kept = rowOf("certificateApply_queryCertificateApply.action", "cerBs", "A0001", "certificateApplyBId",
                      jsonInt(cer, "certificateApplyBId", -1));
    EXPECT_EQ(kept["certificateReason"], "辦理護照");
    EXPECT_EQ(kept["applyDate"], applied);

    Request start;
    start.method = "POST";
    start.path = "vlhb/workflow/workFlow_startProcessByFormNo.action";
    start.headers.emplace("token", tokens["A0001"]);
    // Sign-off is started by the application's cardExceptApplyHId, whereas the lists above are
    // searched by cardExceptApplyBId. The chain in "modeles" is fetched for the same form number
    // and employee.
    start.body = Json{{"formNo", "HRM002-VLHB"}, {"userOrderId", card["cardExceptApplyHId"]}, {"vars", Json::object()},
                      {"modeles", test::signOffChain(*sandbox, tokens["A0001"], "HRM002-VLHB")}}
                     .dump();
    EXPECT_EQ(sandbox->dispatch(start).status, 200);
    // Starting sign-off moves the stored status from "0", checked above, to "S".
    EXPECT_EQ(rowOf(cards, "cardException", "A0001", "cardExceptApplyBId", 7000)["cardExceptApplyStatus"], "S");
}

// Updates change the caller's own applications only, those saved in this run included.
TEST_F(CardCertificateRoutesTest, UpdatesChangeOnlyTheCallersApplications) {
    Json cer = post("certificateApply_insertCashgiftApply.action", "A0001",
                    Json{{"cerB", workCertificate()}})["cerB"];
    Json except = post("CardExceptApply_insertCardExcept.action", "A0001", Json{{"cardExcept", exceptionOf7000()}})
        ["cardExcept"];
    struct Update {
        const char* path;
        Json body;
    } updates[] = {
        {"certificateApply_updateCertificateApply.action", Json{{"cerB", cer}}},
        {"certificateApply_updateCertificateApplyHState.action",
         Json{{"certificateApplyHId", cer["certificateApplyHId"]}, {"status", "2"}}},
        {"CardExceptApply_updateCardExcept.action", Json{{"cardExceptApplyB", except}}},
    };
    for (const auto& update : updates) {
        SCOPED_TRACE(update.path);
        // The stranger goes first with the very body the owner sends next. The owner's success
        // then shows that the refusal was due to the caller and not to the content.
        Json theirs = post(update.path, "A0002", update.body);
        EXPECT_EQ(theirs, (Json{{"errormessage", "申請記錄不存在或不是您的申請！"}}));
        Json own = post(update.path, "A0001", update.body);
        EXPECT_FALSE(own.contains("errormessage")) << own.dump();
    }
    Json unknown = cer;
    // Both ids are replaced so that neither can lead to the saved certificate. An unknown
    // application gets the same message as another employee's.
    unknown["certificateApplyHId"] = 123456789;
    unknown["certificateApplyBId"] = 123456789;
    EXPECT_EQ(post("certificateApply_updateCertificateApply.action", "A0001", Json{{"cerB", unknown}}),
              (Json{{"errormessage", "申請記錄不存在或不是您的申請！"}}));
}

}  // namespace

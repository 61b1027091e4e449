#include <gtest/gtest.h>

#include "sandbox/Sandbox.h"
#include "tests/support/TwoEmployeesSandboxTest.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The shipped data: A0001's leaves, card exceptions and certificates in every state, and
// A0002's open card-exception application 7101.
class ApplicationDeletionTest : public test::TwoEmployeesSandboxTest {
protected:
    Json rowsOf(const std::string& who, const char* path, const char* key) {
        return json(call(path, who, Json{{"page", 1}, {"pageSize", 100}}))[key];
    }
    static const Json* rowWith(const Json& rows, const char* key, long long id) {
        for (const auto& row : rows)
            if (jsonInt(row, key, -1) == id) return &row;
        return nullptr;
    }
};

struct Kind {
    const char* remove;
    const char* key;
    const char* list;
    const char* rows;
};
const Kind kLeave{"hr/LeaveApply_deleteLeave.action", "leaveApplyHId", "hr/LeaveApply_queryLeavesByPage.action",
                  "leaveApplyBList"};
const Kind kCard{"hr/CardExceptApply_deleteCardExceptById.action", "cardExceptApplyBId",
                 "hr/CardExceptApply_queryCardExcepts.action", "cardException"};
const Kind kCertificate{"hr/certificateApply_deleteCertificateApplyByBId.action", "certificateApplyBId",
                        "hr/certificateApply_queryCertificateApply.action", "cerBs"};

constexpr const char* kPastOpen = "表單已提交簽核，不能刪除！";
constexpr const char* kTheirs = "不能刪除他人的申請！";

// A person swipes away only open ("0") and rejected ("X") applications of his own; the
// server deletes nothing else, whatever id a request names.
TEST_F(ApplicationDeletionTest, OnlyTheCallersOwnOpenOrRejectedApplicationsAreDeleted) {
    const struct Case {
        const char* who;
        const Kind& kind;
        long long id;
        const char* refusal;  // empty: deleted
        const char* owner = nullptr;  // whose list holds the record, when not the caller's
    } cases[] = {
        {"A0001", kLeave, 3000, ""},                // open
        {"A0001", kLeave, 3006, ""},                // rejected
        {"A0001", kLeave, 3001, kPastOpen},         // in sign-off
        {"A0001", kLeave, 3002, kPastOpen},         // confirmed
        {"A0001", kLeave, 3011, kPastOpen},         // approved
        {"A0001", kLeave, 3004, kPastOpen},         // in process
        {"A0001", kLeave, 3005, kPastOpen},         // closed
        {"A0001", kLeave, 3008, kPastOpen},         // closed abnormally
        {"A0002", kLeave, 3007, kTheirs, "A0001"},  // A0001's rejected leave
        {"A0001", kLeave, 123456789, "申請記錄不存在！"},
        {"A0001", kCard, 7001, ""},                 // open
        {"A0001", kCard, 7011, ""},                 // rejected
        {"A0001", kCard, 7002, kPastOpen},          // in sign-off
        {"A0001", kCard, 7007, kPastOpen},          // confirmed
        {"A0001", kCard, 7003, kPastOpen},          // approved
        {"A0001", kCard, 7004, kPastOpen},          // in process
        {"A0001", kCard, 7005, kPastOpen},          // closed
        {"A0001", kCard, 7008, kPastOpen},          // closed abnormally
        {"A0001", kCard, 7015, "異常記錄尚未申請，不能刪除！"},  // HR's exception, no application
        {"A0001", kCard, 7010, "不能刪除他人建立的申請！"},      // open, made by somebody else for A0001
        {"A0002", kCard, 7006, kTheirs, "A0001"},   // A0001's rejected application
        {"A0001", kCard, 7101, kTheirs, "A0002"},   // A0002's open application
        {"A0002", kCard, 7101, ""},
        {"A0001", kCertificate, 9000, ""},          // open
        {"A0001", kCertificate, 9006, ""},          // rejected
        {"A0001", kCertificate, 9001, kPastOpen},   // in sign-off
        {"A0001", kCertificate, 9002, kPastOpen},   // confirmed
        {"A0001", kCertificate, 9003, kPastOpen},   // taken up by HR
        {"A0001", kCertificate, 9004, kPastOpen},   // ready for collection
        {"A0001", kCertificate, 9005, kPastOpen},   // closed
        {"A0002", kCertificate, 9007, kTheirs, "A0001"},  // A0001's rejected certificate
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.who) + " deletes " + std::to_string(c.id));
        const Answer a = call(c.kind.remove, c.who, Json{{c.kind.key, c.id}});
        EXPECT_EQ(refusal(a), c.refusal) << a.status << " " << a.body;
        const bool deleted = !*c.refusal;
        if (deleted) EXPECT_EQ(a.status, 200) << a.body;
        // A deleted application is gone from its owner's list; a refused one is there as it was.
        if (c.id == 123456789) continue;
        const Json rows = rowsOf(c.owner ? c.owner : c.who, c.kind.list, c.kind.rows);
        const Json* row = rowWith(rows, c.kind.key, c.id);
        if (&c.kind == &kCard) {
            // HR's exception stays; only the application goes.
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(jsonText(*row, "cardExceptApplyNo").empty(), deleted || c.id == 7015) << row->dump();
        } else {
            EXPECT_EQ(row == nullptr, deleted);
        }
    }
    // A deleted application no longer counts in its month; the exception can be applied for again.
    EXPECT_EQ(json(call("hr/CardExceptApply_queryCardExceptCount.action", "A0001",
                        Json{{"exceptDate", "2016-11-24T00:00:00"}}))["exceptCount"]["V"],
              0);
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sandbox/EmployeeLedger.h"
#include "sandbox/forms/ApplicationBook.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The records of bed applications naming `bed`, as "owner:id:state", in order.
std::vector<std::string> namingBed(ApplicationBook& book, long long bed) {
    std::vector<std::string> found;
    book.forEachWith(kLoungeApplications, bed, [&](const std::string& who, const Json& record) {
        found.push_back(who + ":" + std::to_string(jsonInt(record, "specialWroomApplyHId", -1)) + ":" +
                        jsonText(record, "state"));
    });
    std::sort(found.begin(), found.end());
    return found;
}

Json bedApplication(long long id, long long bed, const char* state = "0") {
    return Json{{"specialWroomApplyHId", id}, {"specialWomanBedId", bed}, {"state", state}};
}

// A look-up by bed finds the seeded records of accounts nothing has read yet, follows
// every add, change of bed and removal, reads the state as it is now, and reads only the
// lists of the accounts with records naming the bed.
TEST(ApplicationBookTest, ALookUpByBedFollowsTheRecordsAsTheyAreNow) {
    ApplicationBook book(Json{{"A0001", {{"loungeApplications", Json::array({bedApplication(1, 5, "S")})}}},
                              {"A0003", {{"loungeApplications", Json::array({bedApplication(2, 6)})}}}});
    using Found = std::vector<std::string>;
    EXPECT_EQ(namingBed(book, 5), (Found{"A0001:1:S"})) << "seeded";
    book.add("A0002", kLoungeApplications, bedApplication(3, 5));
    EXPECT_EQ(namingBed(book, 5), (Found{"A0001:1:S", "A0002:3:0"})) << "added";
    ASSERT_EQ(book.replace("A0002", kLoungeApplications, bedApplication(3, 6)), "");
    EXPECT_EQ(namingBed(book, 5), (Found{"A0001:1:S"})) << "moved away";
    EXPECT_EQ(namingBed(book, 6), (Found{"A0002:3:0", "A0003:2:0"})) << "moved here";
    ASSERT_TRUE(book.setStateOfHead("A0001", kLoungeApplications, 1, "X"));
    EXPECT_EQ(namingBed(book, 5), (Found{"A0001:1:X"})) << "rejected";
    ASSERT_EQ(book.remove("A0003", kLoungeApplications, 2), "");
    EXPECT_EQ(namingBed(book, 6), (Found{"A0002:3:0"})) << "removed";
    for (long long n = 10; n < 30; ++n) book.add("A0004", kLoungeApplications, bedApplication(n, 7));
    const std::size_t before = book.recordsVisited();
    EXPECT_EQ(namingBed(book, 5).size(), 1u);
    EXPECT_EQ(book.recordsVisited() - before, 1u) << "only A0001's one record";
}

// A bounded kind counts an application for as long as its employee holds it open, in
// sign-off too: no add, change or state past the bound brings one more into the count,
// a closed one taken back counts again, and a save of one that went to sign-off in the
// meantime is refused rather than putting it back to open.
TEST(ApplicationBookTest, AnApplicationCountsInItsKindUntilOthersCloseIt) {
    ApplicationBook book(Json{{"A0004", Json::object()}});
    EmployeeLedger ledger;
    book.declareLedgerKind(ledger, kLoungeApplications, "beds", 2, "已達2筆", kHeldApplicationStates, {});
    EXPECT_EQ(book.add("A0004", kLoungeApplications, bedApplication(1, 5)), std::nullopt);
    EXPECT_EQ(book.add("A0004", kLoungeApplications, bedApplication(2, 5, "S")), std::nullopt);
    ASSERT_TRUE(book.setStateOfHead("A0004", kLoungeApplications, 1, "S"));  // both in sign-off
    EXPECT_EQ(ledger.count("A0004", "beds"), 2u);
    EXPECT_EQ(book.add("A0004", kLoungeApplications, bedApplication(3, 5)), "已達2筆");
    ASSERT_TRUE(book.setStateOfHead("A0004", kLoungeApplications, 2, "4"));  // closed by a signer
    EXPECT_EQ(book.add("A0004", kLoungeApplications, bedApplication(3, 5)), std::nullopt);
    // Taken back from closed past the bound: by a change of state or of the record.
    EXPECT_FALSE(book.setStateOfHead("A0004", kLoungeApplications, 2, "0"));
    EXPECT_EQ(book.replace("A0004", kLoungeApplications, bedApplication(2, 5, "0")), "已達2筆");
    EXPECT_EQ(ledger.count("A0004", "beds"), 2u);
    // A save from open only, in one step: the record went to sign-off first.
    EXPECT_EQ(book.replace("A0004", kLoungeApplications, bedApplication(1, 6), nullptr, "0X"), "表單已提交簽核，不能修改！");
    EXPECT_EQ(book.replace("A0004", kLoungeApplications, bedApplication(3, 6), nullptr, "0X"), "");
}

}  // namespace

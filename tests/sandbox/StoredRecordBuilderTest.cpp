/*
 * Sends JSON bodies through StoredRecordBuilder::build against one column declaration and checks
 * what comes back: the record kept, or the message of the refusal. One test compares a whole built
 * record, so a key that slips through at any depth fails it. The other runs a table of small
 * bodies around each column's limits. The declaration is made anew for each build, so no case
 * depends on another.
 */
#include <gtest/gtest.h>

#include <string>

#include "sandbox/StoredRecordBuilder.h"
#include "tests/support/RepeatedText.h"

using namespace hv;
using namespace hv::sandbox;
using hv::test::repeated;

namespace {

// A record with a column of each kind, a nested object and a list whose entries the
// books replace by their own.
RecordColumns builderColumns() {
    // This message answers for a bad entry, such as itemId 100; a fault of the list itself, such
    // as three entries, gets the message set on "lines".
    RecordColumns line("明細有誤！");
    line.wholeNumber("itemId").needed().between(1, 99);
    line.text("note").upTo(4);
    // The check returns the entry to store, not a verdict, so a client's own itemName is dropped.
    // Sent itemId "7", it keeps the text "7" and adds "書7"; nullopt refuses the entry.
    line.checkedBy([](const Json& entry) -> std::optional<Json> {
        if (jsonInt(entry, "itemId") == 13) return std::nullopt;  // not in the books
        return Json{{"itemId", entry["itemId"]}, {"itemName", "書" + std::to_string(jsonInt(entry, "itemId"))}};
    });
    RecordColumns place("地點有誤！");
    place.text("room").upTo(3).needed();
    RecordColumns record("申請有誤！");
    // The limit counts characters, not bytes: five times "事" is 15 bytes in UTF-8 and is kept.
    record.text("reason").upTo(5).refusedWith("事由過長！");
    record.text("kind").oneOf({"A", "B"}).refusedWith("類型有誤！");
    record.text("phone").upTo(20).onlyOf("0123456789").refusedWith("手機號碼有誤！");
    // Blanks go before the length is measured: "  三個字  " is seven characters as sent, three once
    // trimmed, and kept.
    record.text("nick").upTo(3).trimmed().refusedWith("暱稱有誤！");
    // A JSON number is taken as its text, then held to the same limits: 20002001 is stored as
    // "20002001", 20002001000 has eleven digits and is refused, and -20002001 fails on its minus
    // sign.
    record.text("qqNo").upTo(10).onlyOf("0123456789").orNumber().refusedWith("QQ號有誤！");
    // Both ends are allowed, and a number may come as text: "1" and 9 are kept, 0 and "10"
    // refused.
    record.wholeNumber("pieces").between(1, 9).refusedWith("數量有誤！");
    record.decimal("amount").between(0, 1000).refusedWith("金額有誤！");
    // The day must exist in the calendar: 2028-02-29 is kept, 2027-02-29 refused.
    record.day("startDate").refusedWith("日期有誤！");
    record.object("place", std::move(place));
    record.list("lines", std::move(line)).upTo(2).refusedWith("明細過多！");
    return record;
}

TEST(StoredRecordBuilderTest, OnlyDeclaredColumnsAreKeptAtEveryDepth) {
    const Json body = {{"reason", "家中有事"},
                       {"unknown", std::string(1 << 20, 'x')},
                       {"status", "3"},
                       {"qqNo", 20002001},
                       {"nick", " \t小明 \n"},
                       {"place", {{"room", "A01"}, {"unknown", 1}}},
                       {"lines", Json::array({{{"itemId", "7"}, {"itemName", "偽造"}, {"unknown", {{"deep", 1}}}}})}};
    const auto built = StoredRecordBuilder::build(body, builderColumns());
    ASSERT_TRUE(built) << *built.refused;
    // Columns the body leaves out, such as "kind" and "phone", must be absent here, not null or
    // empty.
    EXPECT_EQ(built.record, (Json{{"reason", "家中有事"},
                                  {"nick", "小明"},
                                  {"qqNo", "20002001"},
                                  {"place", {{"room", "A01"}}},
                                  {"lines", Json::array({{{"itemId", "7"}, {"itemName", "書7"}}})}}));
}

TEST(StoredRecordBuilderTest, AValueOutsideItsColumnRefusesWithThatColumnsMessage) {
    struct Case {
        const char* why;
        // The whole body sent, not a change to a fuller one; this works because no column at the
        // top level is needed.
        Json changes;
        const char* refused;  // null: kept
    };
    // Lists need Json::array: plain braces around key and value pairs make an object, which the "a
    // list as an object" case relies on.
    const Case cases[] = {
        {"five characters", {{"reason", repeated("事", 5)}}, nullptr},
        {"six characters", {{"reason", repeated("事", 6)}}, "事由過長！"},
        {"a megabyte", {{"reason", std::string(1 << 20, 'x')}}, "事由過長！"},
        {"a number for a text", {{"reason", 5}}, "事由過長！"},
        {"a number for a text that takes one", {{"qqNo", 20002001}}, nullptr},
        {"a number past that text's length", {{"qqNo", 20002001000LL}}, "QQ號有誤！"},
        {"a negative number where only digits go", {{"qqNo", -20002001}}, "QQ號有誤！"},
        {"an object for a text that takes a number", {{"qqNo", {{"n", 1}}}}, "QQ號有誤！"},
        {"three characters and blanks", {{"nick", "  三個字  "}}, nullptr},
        {"four characters and blanks", {{"nick", " 四個字符 "}}, "暱稱有誤！"},
        {"an allowed value", {{"kind", "B"}}, nullptr},
        {"a value not allowed", {{"kind", "C"}}, "類型有誤！"},
        {"20 digits", {{"phone", std::string(20, '1')}}, nullptr},
        {"21 digits", {{"phone", std::string(21, '1')}}, "手機號碼有誤！"},
        {"a phone in words", {{"phone", "請撥打0000領獎"}}, "手機號碼有誤！"},
        {"the least", {{"pieces", "1"}}, nullptr},
        {"below the least", {{"pieces", 0}}, "數量有誤！"},
        {"the most", {{"pieces", 9}}, nullptr},
        {"past the most", {{"pieces", "10"}}, "數量有誤！"},
        {"far out of range", {{"pieces", "987654321987654321987"}}, "數量有誤！"},
        {"not whole", {{"pieces", "1.5"}}, "數量有誤！"},
        {"an amount", {{"amount", "999.5"}}, nullptr},
        {"an amount past the most", {{"amount", 1000.01}}, "金額有誤！"},
        {"an amount in words", {{"amount", "一百"}}, "金額有誤！"},
        {"a leap day", {{"startDate", "2028-02-29T00:00:00"}}, nullptr},
        {"a leap day of no leap year", {{"startDate", "2027-02-29"}}, "日期有誤！"},
        {"the 30th of February", {{"startDate", "2031-02-30T08:00:00"}}, "日期有誤！"},
        {"month 13", {{"startDate", "2027-13-01"}}, "日期有誤！"},
        {"hour 24", {{"startDate", "2027-01-01T24:00:00"}}, "日期有誤！"},
        {"a day in words", {{"startDate", "明天"}}, "日期有誤！"},
        {"a nested object missing a needed column", {{"place", Json::object()}}, "地點有誤！"},
        {"a nested text too long", {{"place", {{"room", repeated("房", 4)}}}}, "地點有誤！"},
        {"a nested object as a text", {{"place", "A01"}}, "地點有誤！"},
        {"two entries", {{"lines", Json::array({{{"itemId", 1}}, {{"itemId", 2}}})}}, nullptr},
        {"three entries", {{"lines", Json::array({{{"itemId", 1}}, {{"itemId", 2}}, {{"itemId", 3}}})}}, "明細過多！"},
        {"an entry the books do not hold", {{"lines", Json::array({{{"itemId", 13}}})}}, "明細有誤！"},
        {"an entry out of range", {{"lines", Json::array({{{"itemId", 100}}})}}, "明細有誤！"},
        {"a list as an object", {{"lines", {{"itemId", 1}}}}, "明細過多！"},
    };
    for (const Case& c : cases) {
        const auto built = StoredRecordBuilder::build(c.changes, builderColumns());
        // The fallback "kept" makes a body wrongly accepted fail as a readable mismatch, without
        // reading an empty optional.
        if (c.refused) EXPECT_EQ(built.refused.value_or("kept"), c.refused) << c.why;
        else EXPECT_FALSE(built.refused) << c.why << ": " << *built.refused;
    }
    // With no object there is no column to blame, so the record's own message is given.
    EXPECT_EQ(StoredRecordBuilder::build("not an object", builderColumns()).refused, "申請有誤！");
}

}  // namespace

/*
 * Checks that entriesOf() turns an answer's "types" list into records in the order received, and
 * that descriptionOf() searches them by code.
 */
#include <gtest/gtest.h>

#include "core/records/TableColumnDesc.h"

TEST(TableColumnDescTest, EntriesKeepTheServerOrderAndCodesFindTheirText) {
    auto entries = TableColumnDesc::entriesOf(hv::Json::parse(R"({"types": [
        {"pdTableColumnDescId": 3, "tableName": "HR_PERSON_CHANGE_FIELD", "columnName": "NATION",
         "columnValue": "02", "valueDesc": "蒙古族"},
        {"columnValue": "01", "valueDesc": "漢族"}]})"));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].valueDesc, "蒙古族");
    EXPECT_EQ(entries[0].pdTableColumnDescId, 3);
    // The match is by columnValue, not position: "01" is the second entry here.
    EXPECT_EQ(TableColumnDesc::descriptionOf(entries, "01"), "漢族");
    EXPECT_EQ(TableColumnDesc::descriptionOf(entries, "99"), std::nullopt);

    // An empty list, a missing key and null all read as no entries.
    for (auto answer : {R"({"types": []})", R"({})", R"({"types": null})"}) {
        auto none = TableColumnDesc::entriesOf(hv::Json::parse(answer));
        EXPECT_TRUE(none.empty()) << answer;
        EXPECT_EQ(TableColumnDesc::descriptionOf(none, "01"), std::nullopt);
    }
}

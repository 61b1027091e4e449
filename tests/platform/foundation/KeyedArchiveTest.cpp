/*
 * Checks that JSON values and records survive being archived and read back, and that unusable
 * bytes yield an empty optional. Records go through the same wrapper as plain values, so the
 * damaged inputs are tried on both readers.
 */
#include <gtest/gtest.h>

#include "platform/foundation/KeyedArchive.h"

using namespace hv;

namespace {
struct ArchivedBase {
    std::string createDate;
    long long totalCount = 0;
    HV_RECORD(ArchivedBase, createDate, totalCount)
};
struct Person : ArchivedBase {
    long long userId = 0;
    std::string userNo;
    std::string idMgr;
    // This name differs from idMgr only in case and has another type, so keys have to be matched
    // case-sensitively.
    int idmgr = 0;
    // Naming the base here is what carries its createDate and totalCount into the archive.
    HV_RECORD_DERIVED(Person, ArchivedBase, userId, userNo, idMgr, idmgr)
};
}  // namespace

TEST(KeyedArchiveTest, RecordRoundTripKeepsBaseAndOwnFields) {
    Person p;
    p.createDate = "2016-05-01T08:00:00";
    p.totalCount = 31;
    p.userId = 7;
    p.userNo = "F1234";
    p.idMgr = "2";
    p.idmgr = 2;
    auto bytes = KeyedArchive::archiveRecord(p);
    auto back = KeyedArchive::unarchiveRecord<Person>(bytes);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->createDate, p.createDate);
    EXPECT_EQ(back->totalCount, 31);
    EXPECT_EQ(back->userId, 7);
    EXPECT_EQ(back->userNo, "F1234");
    EXPECT_EQ(back->idMgr, "2");
    EXPECT_EQ(back->idmgr, 2);
}

TEST(KeyedArchiveTest, ValuesRoundTripAndCorruptBytesGiveNothing) {
    Json value = {{"z", 1}, {"a", {"x", nullptr, 2.5}}};
    EXPECT_EQ(KeyedArchive::unarchive(KeyedArchive::archive(value)), value);
    // An archived null comes back as a present optional holding null, which keeps it distinct from
    // a failed read.
    EXPECT_EQ(KeyedArchive::unarchive(KeyedArchive::archive(nullptr)), Json());

    auto good = KeyedArchive::archive(value);
    // The two-byte text needs its length given, since it starts with a zero byte. The later rows
    // are valid JSON but lack the wrapper, carry another version or archiver name, or have no
    // root.
    for (std::string bad : {std::string(), std::string("\x00\x01", 2), good.substr(0, good.size() / 2),
                            std::string(R"({"z":1})"), std::string(R"({"$archiver":"hv","$version":2,"root":{}})"),
                            std::string(R"({"$archiver":"other","$version":1,"root":{}})"),
                            std::string(R"({"$archiver":"hv","$version":1})")}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(KeyedArchive::unarchive(bad).has_value());
        EXPECT_FALSE(KeyedArchive::unarchiveRecord<Person>(bad).has_value());
    }
    // An archive whose root is not a dictionary is no record.
    EXPECT_FALSE(KeyedArchive::unarchiveRecord<Person>(KeyedArchive::archive(Json::array())).has_value());
}

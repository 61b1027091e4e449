/*
 * Checks User as a plain record, as an archive in the user defaults and as read from a login
 * answer. The archive test works in a temporary home and resets the standard defaults between
 * steps, so that what it reads back has to come from storage. The login test switches the device's
 * time zone, because the day it expects must not depend on it.
 */
#include <gtest/gtest.h>

#include "core/records/User.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/TempHome.h"

namespace {

// Every field, the base's included, with a value of its own.
const char* kEveryField = R"({
    "isEnable": "Y", "creater": "F001", "createDate": "2015-01-02T03:04:05", "ownerDept": "D1",
    "modifyUser": "F002", "modifyDate": "2015-02-03T04:05:06", "totalCount": 9000000000,
    "userId": 77, "userNo": "F123456", "userName": "張三", "password": "p", "passInvalidDate": "2030-01-01T00:00:00",
    "idNumber": "440301199001011234", "mobilePhone": "13800000000", "mailAddress": "a@b.c", "deptNo": "DEPT",
    "empSex": "1", "idFactory": "FAC", "idMgr": "2", "idmgr": 2, "infolongevity": 3, "isipeg": 1,
    "lowCode": "L", "infoLongevity": "師四", "portraitPath": "portrait/1.png", "isUnionMembers": "Y",
    "joinUnionDate": "2016-05-01", "signDeptLevels": "3", "sighLevel": "2", "headSignDeptNo": "H1",
    "telephone": "0755", "isAgreeEsalary": "Y", "isMarried": "0"})";

}  // namespace

TEST(UserTest, ArchiveRoundTripKeepsEveryFieldAcrossARestart) {
    hv::test::TempHome home;
    hv::UserDefaults::resetStandardForTesting();  // the defaults of this home, not an earlier test's
    auto user = hv::recordFromJson<User>(hv::Json::parse(kEveryField));
    EXPECT_EQ(hv::recordToJson(user), hv::Json::parse(kEveryField));  // every key has its field

    EXPECT_EQ(User::stored(), std::nullopt);
    user.store();
    // Drops the shared defaults object as a restart would, so stored() cannot answer from the one
    // store() wrote to.
    hv::UserDefaults::resetStandardForTesting();
    auto back = User::stored();
    ASSERT_TRUE(back);
    EXPECT_EQ(hv::recordToJson(*back), hv::Json::parse(kEveryField));
    // Nine billion does not fit in 32 bits, so the count must stay 64-bit all through the archive.
    EXPECT_EQ(back->totalCount, 9000000000LL);

    User::removeStored();
    hv::UserDefaults::resetStandardForTesting();
    EXPECT_EQ(User::stored(), std::nullopt);
    EXPECT_EQ(User::initWithCoder("not an archive"), std::nullopt);
}

TEST(UserTest, IdmgrAndIdMgrDifferOnlyInCaseAndBothFill) {
    auto user = hv::recordFromJson<User>(hv::Json::parse(R"({"idmgr": 2, "idMgr": "2"})"));
    EXPECT_EQ(user.idmgr, 2);
    EXPECT_EQ(user.idMgr, "2");
    auto other = hv::recordFromJson<User>(hv::Json::parse(R"({"idMgr": "7"})"));
    // The missing key leaves the number at 0; "idMgr" does not spill into it.
    EXPECT_EQ(other.idmgr, 0);
    EXPECT_EQ(other.idMgr, "7");
}

TEST(UserTest, LoginAnswerKeepsOnlyTheDatePartOfJoinUnionDate) {
    // Of these, only a real date with a time yields a day. A bare date, 30 February, empty text,
    // null and a number give an empty string, and userNo is still filled.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"userNo": "F1"})", ""},
        {R"({"userNo": "F1", "joinUnionDate": "2016-05-01T23:59:59"})", "2016-05-01"},
        {R"({"userNo": "F1", "joinUnionDate": "2016-05-01"})", ""},
        {R"({"userNo": "F1", "joinUnionDate": "2016-02-30T00:00:00"})", ""},
        {R"({"userNo": "F1", "joinUnionDate": ""})", ""},
        {R"({"userNo": "F1", "joinUnionDate": null})", ""},
        {R"({"userNo": "F1", "joinUnionDate": 1462060800000})", ""},
    };
    // 23:59:59 on 1 May in Los Angeles is already 2 May in UTC, so a day taken through UTC would
    // come out wrong.
    for (const char* zone : {"Asia/Shanghai", "America/Los_Angeles"}) {
        hv::TimeZone::setDevice(zone);
        for (auto [answer, day] : cases) {
            SCOPED_TRACE(std::string(zone) + " " + answer);
            auto user = User::fromLoginUserInfo(hv::Json::parse(answer));
            EXPECT_EQ(user.userNo, "F1");
            EXPECT_EQ(user.joinUnionDate, day);
        }
    }
}

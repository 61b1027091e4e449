/*
 * Keeps the local count of likes that the logged-in employee gives each member per day. The table
 * is used as one row per pair of login and member, holding the latest day and that day's count. A
 * caller asks mayZan before a like and records it with countZan, which inserts the pair's first
 * row or updates the existing one. Every query passes through withZanTable, which turns database
 * errors into a fallback value.
 */
#include "matchmaking/records/MeetingZanNumDao.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include "core/CampusCalendar.h"
#include "core/DBConnect.h"
#include "core/MixUtil.h"
#include "core/records/User.h"
#include "platform/core/Log.h"

namespace {
std::string loggedInNumber() {
    auto user = User::stored();
    return user ? user->userNo : std::string();
}

// Opens the database on first need; the result can still be null if opening fails, which
// withZanTable checks.
std::shared_ptr<SQLite::Database> zanDatabase() {
    auto& connect = DBConnect::sharedDBConnect();
    if (!connect.membersDB()) connect.openDB();
    return connect.membersDB();
}

// Runs `body` on the database; a failure asks for the missing tables and gives `failed`.
template <class Body, class Result>
Result withZanTable(Body body, Result failed) {
    auto db = zanDatabase();
    if (!db) return failed;
    try {
        return body(*db);
    } catch (const std::exception& e) {
        HV_LOG(std::string("MeetingZanNum: ") + e.what());
        // The tables are created for later calls; the current one isn't retried and returns
        // `failed`.
        DBConnect::sharedDBConnect().createTables();
        return failed;
    }
}
}  // namespace

// Days are compared as text, so the day passed to the other methods must come in this same format.
std::string MeetingZanNumDao::dayOf(hv::Date moment) {
    return CampusCalendar::text(moment, "yyyyMMdd");
}

// Counts rows for the pair whatever their day, which tells countZan whether to insert or update;
// it isn't a number of likes.
int MeetingZanNumDao::queryZanNumByEmpNo(const std::string& empNo) {
    const std::string login = loggedInNumber();
    return withZanTable([&](SQLite::Database& db) {
        SQLite::Statement q(db, "SELECT COUNT(EmpNO) AS countNum FROM MeetingZanNum WHERE EmpNO = ? and LoginEmpNO = ?");
        q.bind(1, empNo);
        q.bind(2, login);
        return q.executeStep() ? q.getColumn("countNum").getInt() : 0;
    }, 0);
}

// Gives 0 when the stored row belongs to another day, so a new day starts with the full allowance
// even before the row is rewritten.
int MeetingZanNumDao::queryZanNumByEmpNo(const std::string& empNo, const std::string& day) {
    const std::string login = loggedInNumber();
    return withZanTable([&](SQLite::Database& db) {
        SQLite::Statement q(db, "SELECT ZanNum FROM MeetingZanNum WHERE EmpNO = ? and LoginEmpNO = ? and ZanDate = ?");
        q.bind(1, empNo);
        q.bind(2, login);
        q.bind(3, day);
        return q.executeStep() ? q.getColumn("ZanNum").getInt() : 0;
    }, 0);
}

// With a maximum of 3, a stored 2 allows one more like, while a stored 3 shows the message and
// returns false. Nothing is counted here.
bool MeetingZanNumDao::mayZan(const std::string& empNo, const std::string& day, int maxZanNum) {
    if (queryZanNumByEmpNo(empNo, day) < maxZanNum) return true;
    MixUtil::showError("每天最多給ta點" + std::to_string(maxZanNum) + "個贊哦。");
    return false;
}

// With nobody logged in nothing is written, as the row would belong to no one.
bool MeetingZanNumDao::countZan(const std::string& empNo, const std::string& day) {
    const std::string login = loggedInNumber();
    if (login.empty()) return false;
    if (queryZanNumByEmpNo(empNo) < 1) return addZanNumWithEmpNo(login, empNo, day);
    return updateZanNumWithEmpNo(login, empNo, day);
}

bool MeetingZanNumDao::addZanNumWithEmpNo(const std::string& login, const std::string& empNo, const std::string& day) {
    return withZanTable([&](SQLite::Database& db) {
        SQLite::Statement q(db, "INSERT INTO MeetingZanNum (LoginEmpNO,EmpNO, ZanDate,ZanNum) VALUES (?,?,?,?)");
        q.bind(1, login);
        q.bind(2, empNo);
        q.bind(3, day);
        q.bind(4, 1);
        return q.exec() == 1;
    }, false);
}

// Adds to the count on the same day and restarts it on another: a 3 stored for today becomes 4, a
// 3 stored for yesterday becomes 1 with today's date.
bool MeetingZanNumDao::updateZanNumWithEmpNo(const std::string& login, const std::string& empNo,
                                              const std::string& day) {
    return withZanTable([&](SQLite::Database& db) {
        std::string storedDay;
        {
            // The inner block ends this statement before the update runs, so no read is left open
            // on the table being written.
            SQLite::Statement read(db, "SELECT ZanDate FROM MeetingZanNum WHERE EmpNO = ? and LoginEmpNO = ?");
            read.bind(1, empNo);
            read.bind(2, login);
            if (!read.executeStep()) return false;
            storedDay = read.getColumn("ZanDate").getString();
        }
        if (storedDay == day) {
            SQLite::Statement q(db, "UPDATE MeetingZanNum SET ZanNum = ZanNum + 1 WHERE EmpNO = ? and ZanDate = ? and "
                                    "LoginEmpNO = ?");
            q.bind(1, empNo);
            q.bind(2, day);
            q.bind(3, login);
            return q.exec() > 0;
        }
        SQLite::Statement q(db, "UPDATE MeetingZanNum SET ZanNum = ?, ZanDate = ? WHERE EmpNO = ? and LoginEmpNO = ?");
        q.bind(1, 1);
        q.bind(2, day);
        q.bind(3, empNo);
        q.bind(4, login);
        return q.exec() > 0;
    }, false);
}

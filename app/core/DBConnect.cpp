#include "app/core/DBConnect.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <exception>
#include <filesystem>
#include <optional>

#include "app/core/MixUtil.h"

namespace {

constexpr const char* kCreatePdfPage = "CREATE TABLE PDFPage (Id integer, PageNum integer)";
constexpr const char* kCreateMeetingZanNum =
    "CREATE TABLE MeetingZanNum (LoginEmpNO text, EmpNO text ,ZanDate text, ZanNum integer)";

// Number of tables of that name, or nothing when the database cannot be queried.
std::optional<long long> tableCount(SQLite::Database& db, const char* name) {
    try {
        SQLite::Statement query(db, "select count(*) as countNum from sqlite_master where type = 'table' and name = ?");
        query.bind(1, name);
        if (!query.executeStep()) return std::nullopt;
        return query.getColumn("countNum").getInt64();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void execQuietly(SQLite::Database& db, const char* sql) {
    try {
        db.exec(sql);
    } catch (const std::exception&) {
        // A failed statement is not reported; the modules then find no rows.
    }
}

}  // namespace

DBConnect& DBConnect::sharedDBConnect() {
    static DBConnect instance;  // made once, thread-safe
    return instance;
}

std::string DBConnect::getDBPath() const {
    return MixUtil::appendPathComponent(MixUtil::getDocumentDirectory(), "pdfPagenum.db");
}

void DBConnect::openDB() {
    membersDB_.reset();
    std::string path = getDBPath();
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    try {
        membersDB_ = std::make_shared<SQLite::Database>(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    } catch (const std::exception&) {
        membersDB_.reset();
    }
}

void DBConnect::createTables() {
    if (!membersDB_) return;
    auto& db = *membersDB_;
    auto pdfPage = tableCount(db, "PDFPage");
    auto zanNum = tableCount(db, "MeetingZanNum");
    if (!pdfPage || !zanNum) {
        execQuietly(db, kCreatePdfPage);
        execQuietly(db, kCreateMeetingZanNum);
        return;
    }
    if (*pdfPage != 1) execQuietly(db, kCreatePdfPage);
    if (*zanNum != 1) execQuietly(db, kCreateMeetingZanNum);
}

void DBConnect::closeDB() { membersDB_.reset(); }

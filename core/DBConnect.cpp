#include "core/DBConnect.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <exception>
#include <filesystem>
#include <optional>

#include "core/MixUtil.h"
#include "platform/core/Log.h"
#include "platform/foundation/Folders.h"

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

// The file exists before SQLite opens it, owner-only (its journals take the same mode).
void prepareOwnerOnlyFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::fchmod(fd, 0600);
        ::close(fd);
    }
}

std::shared_ptr<SQLite::Database> openFile(const std::string& path) {
    prepareOwnerOnlyFile(path);
    auto db = std::make_shared<SQLite::Database>(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    // Reading the schema is what finds a file that is not a database or is damaged.
    db->execAndGet("select count(*) from sqlite_master");
    return db;
}

bool isDamaged(const SQLite::Exception& e) {
    int code = e.getErrorCode() & 0xff;
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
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
    hv::Folders::createDirectory(std::filesystem::path(path).parent_path().string());
    try {
        membersDB_ = openFile(path);
        return;
    } catch (const SQLite::Exception& e) {
        if (!isDamaged(e)) {
            HV_LOG("DBConnect: cannot open " + path + ": " + e.what());
            return;
        }
    } catch (const std::exception& e) {
        HV_LOG("DBConnect: cannot open " + path + ": " + e.what());
        return;
    }
    // A damaged file would fail every start: keep it for inspection and start anew.
    std::string error;
    auto aside = hv::Folders::moveAside(path, &error);
    if (!aside) {
        HV_LOG("DBConnect: " + path + " is damaged and could not be moved aside: " + error);
        return;
    }
    // Its journals go with it: left behind, they would be played into the new file.
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        ::rename((path + suffix).c_str(), (*aside + suffix).c_str());
    HV_LOG("DBConnect: " + path + " is damaged; moved aside to " + *aside + ", starting a new database");
    try {
        membersDB_ = openFile(path);
    } catch (const std::exception& e) {
        HV_LOG("DBConnect: cannot create " + path + ": " + e.what());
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

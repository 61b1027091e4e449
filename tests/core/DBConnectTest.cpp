/*
 * Exercises the small SQLite database in the documents folder: where it lives, how its two tables
 * come about and what happens to a damaged file. The tests share one DBConnect object, but each
 * makes its own temporary home first, so paths and files do not carry over. The order of calls is
 * openDB(), createTables(), work through membersDB(), then closeDB(). Reopening after a close is
 * how the tests show that rows reached the file.
 */
#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include "core/DBConnect.h"
#include "core/MixUtil.h"
#include "platform/core/Log.h"
#include "platform/foundation/Folders.h"
#include "tests/support/TempHome.h"

namespace {

// Sorted by name, so the result can be compared with a fixed list whatever order the tables were
// made in.
std::vector<std::string> tableNames(SQLite::Database& db) {
    std::vector<std::string> names;
    SQLite::Statement q(db, "select name from sqlite_master where type = 'table' order by name");
    while (q.executeStep()) names.push_back(q.getColumn(0).getString());
    return names;
}

// The table name is joined into the statement because SQL parameters cannot stand for table names;
// pass only fixed names.
long long count(SQLite::Database& db, const char* table) {
    return db.execAndGet(std::string("select count(*) from ") + table).getInt64();
}

}  // namespace

TEST(DBConnectTest, FileLivesInDocuments) {
    hv::test::TempHome home;
    EXPECT_EQ(DBConnect::sharedDBConnect().getDBPath(), MixUtil::getDocumentDirectory() + "/pdfPagenum.db");
    // Both calls must give the same object, since the open connection lives in it.
    EXPECT_EQ(&DBConnect::sharedDBConnect(), &DBConnect::sharedDBConnect());
}

TEST(DBConnectTest, FirstLaunchCreatesBothTablesAndSecondKeepsTheirRows) {
    hv::test::TempHome home;
    auto& dbc = DBConnect::sharedDBConnect();
    dbc.openDB();
    ASSERT_TRUE(dbc.membersDB());
    dbc.createTables();
    EXPECT_EQ(tableNames(*dbc.membersDB()), (std::vector<std::string>{"MeetingZanNum", "PDFPage"}));
    dbc.membersDB()->exec("insert into PDFPage values (7, 42)");
    dbc.membersDB()->exec("insert into MeetingZanNum values ('A1', 'B2', '2016-05-01', 3)");
    dbc.closeDB();
    // Closing drops the connection, so membersDB() is null until the next openDB(). References
    // taken from it earlier must not be used after that.
    EXPECT_FALSE(dbc.membersDB());
    dbc.closeDB();  // closing twice does nothing

    // The second launch runs the same two calls on a file that already has its tables, and
    // creating them again must neither fail nor empty them.
    dbc.openDB();
    dbc.createTables();
    auto& db = *dbc.membersDB();
    EXPECT_EQ(tableNames(db), (std::vector<std::string>{"MeetingZanNum", "PDFPage"}));
    EXPECT_EQ(count(db, "PDFPage"), 1);
    EXPECT_EQ(count(db, "MeetingZanNum"), 1);
    EXPECT_EQ(db.execAndGet("select PageNum from PDFPage where Id = 7").getInt(), 42);
}

TEST(DBConnectTest, AddsOnlyTheMissingTable) {
    hv::test::TempHome home;
    auto& dbc = DBConnect::sharedDBConnect();
    // SQLite creates a missing file but not a missing folder, so the folder has to exist before
    // the old database is made by hand.
    std::filesystem::create_directories(std::filesystem::path(dbc.getDBPath()).parent_path());
    {
        // The inner block ends this connection before openDB() opens the same file.
        SQLite::Database old(dbc.getDBPath(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        old.exec("CREATE TABLE PDFPage (Id integer, PageNum integer)");
        old.exec("insert into PDFPage values (1, 10)");
    }
    dbc.openDB();
    dbc.createTables();
    auto& db = *dbc.membersDB();
    EXPECT_EQ(tableNames(db), (std::vector<std::string>{"MeetingZanNum", "PDFPage"}));
    // The old row survives, so the existing table was kept and not made anew.
    EXPECT_EQ(db.execAndGet("select PageNum from PDFPage where Id = 1").getInt(), 10);
    // The new table has the columns the matchmaking module writes.
    db.exec("insert into MeetingZanNum (LoginEmpNO, EmpNO, ZanDate, ZanNum) values ('a', 'b', 'c', 1)");
}

// A damaged file is kept aside (never over an earlier copy) and a new database made,
// with a log line; the new file is owner-only.
TEST(DBConnectTest, ADamagedFileIsMovedAsideAndANewDatabaseMade) {
    hv::test::TempHome home;
    auto& dbc = DBConnect::sharedDBConnect();
    const std::string path = dbc.getDBPath();
    ASSERT_TRUE(hv::Folders::createDirectory(std::filesystem::path(path).parent_path().string()));
    std::vector<std::string> lines;
    // The sink holds a reference to the local list, so it is taken out again before the test ends.
    hv::Log::setSink([&](std::string_view l) { lines.emplace_back(l); });
    // Two different contents, so that each copy kept aside can be traced to its own pass.
    const std::string junk[] = {"this is not a database, just some text that is long enough",
                                std::string(4096, 'x')};
    // The second pass writes over the good database made by the first, which makes a second
    // damaged file under the same name. closeDB() at the end of each pass releases the file first.
    for (const auto& content : junk) {
        { std::ofstream(path, std::ios::binary) << content; }
        dbc.openDB();
        dbc.createTables();
        ASSERT_TRUE(dbc.membersDB());
        EXPECT_EQ(tableNames(*dbc.membersDB()), (std::vector<std::string>{"MeetingZanNum", "PDFPage"}));
        dbc.closeDB();
    }
    hv::Log::setSink({});
    // One line for each damaged file, so opening the new database adds none of its own.
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("moved aside"), std::string::npos);
    auto read = [](const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // The first copy takes the plain suffix and the next adds a number, so the earlier one is
    // still intact after the second pass.
    EXPECT_EQ(read(path + ".corrupt"), junk[0]);
    EXPECT_EQ(read(path + ".corrupt.1"), junk[1]);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask leaves only the permission bits, as st_mode also holds the file type. 0600 is read
    // and write for the owner; the folder's 0700 adds the right to enter it.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(std::filesystem::path(path).parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

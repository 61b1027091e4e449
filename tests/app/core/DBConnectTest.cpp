/*
 * Exercises the app's shared SQLite connection on real files. A TempHome at the top of each test
 * gives the database a fresh folder, and the test then drives the one DBConnect instance through
 * openDB and createTables, checking the result with SQL on the handle that membersDB returns.
 * Because that instance is shared, what separates the tests is the home folder, not the object.
 */
#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/core/DBConnect.h"
#include "app/core/MixUtil.h"
#include "tests/support/TempHome.h"

namespace {

// Sorted by name, so a caller can compare with a fixed list whatever order the tables were created
// in. Comparing the whole list also catches an extra table.
std::vector<std::string> tableNames(SQLite::Database& db) {
    std::vector<std::string> names;
    SQLite::Statement q(db, "select name from sqlite_master where type = 'table' order by name");
    while (q.executeStep()) names.push_back(q.getColumn(0).getString());
    return names;
}

// SQL cannot bind a table name as a parameter, so the name is joined into the text; callers pass
// literals.
long long count(SQLite::Database& db, const char* table) {
    return db.execAndGet(std::string("select count(*) from ") + table).getInt64();
}

}  // namespace

TEST(DBConnectTest, FileLivesInDocuments) {
    hv::test::TempHome home;
    EXPECT_EQ(DBConnect::sharedDBConnect().getDBPath(), MixUtil::getDocumentDirectory() + "/pdfPagenum.db");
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
    EXPECT_FALSE(dbc.membersDB());
    dbc.closeDB();  // closing twice does nothing

    // The second round stands for a later launch on the same file: createTables meets existing
    // tables and must leave their rows alone.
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
    // SQLite creates a missing file but not its folders, so the parent has to exist before the
    // direct open below.
    std::filesystem::create_directories(std::filesystem::path(dbc.getDBPath()).parent_path());
    {
        // The inner scope closes this connection before openDB opens the same file.
        SQLite::Database old(dbc.getDBPath(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        old.exec("CREATE TABLE PDFPage (Id integer, PageNum integer)");
        old.exec("insert into PDFPage values (1, 10)");
    }
    dbc.openDB();
    dbc.createTables();
    auto& db = *dbc.membersDB();
    EXPECT_EQ(tableNames(db), (std::vector<std::string>{"MeetingZanNum", "PDFPage"}));
    // Page 10 was written before DBConnect touched the file, so reading it back shows that PDFPage
    // was kept and not made anew.
    EXPECT_EQ(db.execAndGet("select PageNum from PDFPage where Id = 1").getInt(), 10);
    // The new table has the columns the matchmaking module writes.
    db.exec("insert into MeetingZanNum (LoginEmpNO, EmpNO, ZanDate, ZanNum) values ('a', 'b', 'c', 1)");
}

TEST(DBConnectTest, AFileThatIsNotADatabaseIsNotFatal) {
    hv::test::TempHome home;
    auto& dbc = DBConnect::sharedDBConnect();
    std::filesystem::create_directories(std::filesystem::path(dbc.getDBPath()).parent_path());
    { std::ofstream(dbc.getDBPath()) << "this is not a database, just some text that is long enough"; }
    // Nothing is asserted here: the test fails if an exception escapes from one of these three
    // calls.
    dbc.openDB();
    dbc.createTables();  // fails quietly
    dbc.closeDB();
}

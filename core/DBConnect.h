#pragma once
#include <memory>
#include <string>

namespace SQLite { class Database; }

// The app's one small SQLite database ("pdfPagenum.db" in Documents): the page
// count of studied PDFs and the daily likes of matchmaking members. The learning
// and matchmaking modules read and write its tables through membersDB. Failures
// are not reported: a module then simply finds no rows. Main thread only.
class DBConnect {
public:
    static DBConnect& sharedDBConnect();

    std::string getDBPath() const;
    // A new connection to the file (created when missing), replacing any earlier one.
    void openDB();
    // Creates the tables "PDFPage" and "MeetingZanNum" when they are missing.
    void createTables();
    void closeDB();

    // Null while closed.
    std::shared_ptr<SQLite::Database> membersDB() const { return membersDB_; }
    void setMembersDB(std::shared_ptr<SQLite::Database> db) { membersDB_ = std::move(db); }

private:
    DBConnect() = default;
    std::shared_ptr<SQLite::Database> membersDB_;
};

/*
 * Reads and writes the page count of a document, one row per call, treating a closed database or a
 * failed statement as no count.
 */
#include "learning/offline/PdfPagenumDao.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include "core/DBConnect.h"

int PdfPagenumDao::queryPagenumById(long long fileInfoId) {
    auto db = DBConnect::sharedDBConnect().membersDB();
    if (!db) return 0;
    try {
        SQLite::Statement query(*db, "SELECT PageNum FROM PDFPage WHERE Id = ? LIMIT 1");
        query.bind(1, static_cast<int64_t>(fileInfoId));
        return query.executeStep() ? query.getColumn(0).getInt() : 0;
    } catch (const SQLite::Exception&) {
        return 0;
    }
}

void PdfPagenumDao::addPdfPageWithId(long long fileInfoId, int pages) {
    auto db = DBConnect::sharedDBConnect().membersDB();
    // Only a count above zero blocks the insert; a failed insert is dropped silently, so the count
    // just stays unknown.
    if (!db || queryPagenumById(fileInfoId) > 0) return;
    try {
        SQLite::Statement insert(*db, "INSERT INTO PDFPage (Id, PageNum) VALUES (?, ?)");
        insert.bind(1, static_cast<int64_t>(fileInfoId));
        insert.bind(2, pages);
        insert.exec();
    } catch (const SQLite::Exception&) {
    }
}

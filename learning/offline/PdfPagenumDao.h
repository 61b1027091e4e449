#pragma once

// The page counts of document chapters, kept by file identity in the app database's
// "PDFPage" table once the reader has counted them.
class PdfPagenumDao {
public:
    // The count stored for a file; 0 when none is (or the database is closed).
    static int queryPagenumById(long long fileInfoId);
    // Stores a count unless one is stored for the file already.
    static void addPdfPageWithId(long long fileInfoId, int pages);
};

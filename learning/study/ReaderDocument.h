#pragma once
#include <memory>
#include <set>
#include <string>

// The reading state of one PDF file: its identity, page count, current page and
// bookmarks, kept as an archive in Documents so that it outlives the reader. The file
// is stored relative to the app home; each file path has its own archive, so two files
// of one name in different folders never share their state.
class ReaderDocument {
public:
    static constexpr const char* kArchiveFolder = "resources/download/coursewareinfo";

    // The archived state of the file (given the password), else a new one made and
    // saved at once; null when the file is no PDF or lies outside the app home.
    static std::shared_ptr<ReaderDocument> withDocumentFilePath(const std::string& path, const std::string& password);
    // Where the state of the file at `path` is archived.
    static std::string archiveFilePath(const std::string& path);

    bool saveReaderDocument() const;
    std::string filePath() const;

    std::string guid;
    double fileDate = 0;  // seconds since 1970 of the file's change when first read
    double lastOpen = 978307200;  // 2001-01-01 until the reader shows the file
    long long fileSize = 0;
    int pageCount = 0;
    int pageNumber = 1;
    std::set<int> bookmarks;
    std::string fileName;  // relative to the app home
    std::string password;  // never archived

private:
    static std::shared_ptr<ReaderDocument> unarchive(const std::string& path);
};

/*
 * Restores the reading state of a PDF from a keyed archive, or builds it from the file itself when
 * no matching archive exists. The archive's name is derived from the PDF's path, so
 * withDocumentFilePath finds the state without an index. Saving goes the other way: filePath
 * rebuilds the full path from fileName, which leads to the same archive. fileName must therefore
 * be set before the first save, and the keys written on saving must match those read in unarchive.
 */
#include "learning/study/ReaderDocument.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "platform/core/Log.h"
#include "platform/draw/PdfDocument.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/KeyedArchive.h"

namespace {

// Builds a random identifier in the UUID version 4 layout: the third group starts with a fixed 4,
// and the fourth, 14 random bits under 0x8000, lies between 8000 and BFFF. The 36 characters and
// the terminator fit the buffer.
std::string newGuid() {
    std::random_device device;
    std::mt19937_64 random(((std::uint64_t)device() << 32) ^ device());
    const std::uint64_t a = random(), b = random();
    char text[40];
    std::snprintf(text, sizeof text, "%08X-%04X-4%03X-%04X-%012llX", unsigned(a >> 32), unsigned((a >> 16) & 0xffff),
                  unsigned(a & 0xfff), unsigned(0x8000 | ((b >> 48) & 0x3fff)),
                  (unsigned long long)(b & 0xffffffffffffULL));
    return text;
}

// Both paths are resolved first, so links and dot segments do not disturb the comparison. An empty
// result tells the callers that the file is not inside the home.
std::string relativeToHome(const std::string& path) {
    std::error_code error;
    const auto home = std::filesystem::weakly_canonical(hv::Folders::home(), error);
    const auto full = std::filesystem::weakly_canonical(path, error);
    if (error || !hv::Folders::isInside(home.string(), full.string())) return {};
    return std::filesystem::relative(full, home, error).generic_string();
}

}  // namespace

std::string ReaderDocument::archiveFilePath(const std::string& path) {
    const std::string folder = hv::Folders::documents() + "/" + kArchiveFolder;
    std::string why;
    if (!hv::Folders::createDirectory(folder, true, &why)) hv::Log::line("創建pdf課件plist文件夾失敗！");
    // Named after the file and a digest of its whole path.
    const std::string relative = relativeToHome(path).empty() ? path : relativeToHome(path);
    // This is the 32-bit FNV-1a hash, which relies on unsigned wrap-around. Its constants are part
    // of every archive name: changing them would leave existing archives unfound.
    std::uint32_t hash = 2166136261u;
    // Reading the bytes as unsigned keeps non-ASCII names from being sign-extended into a
    // different hash.
    for (unsigned char c : relative) hash = (hash ^ c) * 16777619u;
    char digest[12];
    std::snprintf(digest, sizeof digest, "-%08x", hash);
    return folder + "/" + std::filesystem::path(path).stem().string() + digest + ".plist";
}

// Joining with the home of the moment keeps an archived name usable when the home folder has
// moved.
std::string ReaderDocument::filePath() const { return hv::Folders::home() + "/" + fileName; }

bool ReaderDocument::saveReaderDocument() const {
    hv::Json bookmarkList = hv::Json::array();
    for (int page : bookmarks) bookmarkList.push_back(page);
    const hv::Json root{{"FileGUID", guid},         {"FileName", fileName},   {"FileDate", fileDate},
                        {"PageCount", pageCount},   {"PageNumber", pageNumber}, {"Bookmarks", bookmarkList},
                        {"FileSize", fileSize},     {"LastOpen", lastOpen}};
    return hv::Folders::writeFileAtomically(archiveFilePath(filePath()), hv::KeyedArchive::archive(root));
}

std::shared_ptr<ReaderDocument> ReaderDocument::unarchive(const std::string& path) {
    std::ifstream in(archiveFilePath(path), std::ios::binary);
    if (!in) return nullptr;
    std::string bytes{std::istreambuf_iterator<char>(in), {}};
    auto root = hv::KeyedArchive::unarchive(bytes);
    if (!root || !root->is_object()) return nullptr;
    auto document = std::make_shared<ReaderDocument>();
    const auto& r = *root;
    document->guid = r.value("FileGUID", std::string());
    // An identifier made here reaches the archive only with the next save.
    if (document->guid.empty()) document->guid = newGuid();
    document->fileName = r.value("FileName", std::string());
    document->fileDate = r.value("FileDate", 0.0);
    document->pageCount = r.value("PageCount", 0);
    document->pageNumber = r.value("PageNumber", 1);
    document->fileSize = r.value("FileSize", 0LL);
    document->lastOpen = r.value("LastOpen", 978307200.0);
    if (auto marks = r.find("Bookmarks"); marks != r.end() && marks->is_array())
        for (const auto& page : *marks)
            if (page.is_number_integer()) document->bookmarks.insert(page.get<int>());
    return document;
}

std::shared_ptr<ReaderDocument> ReaderDocument::withDocumentFilePath(const std::string& path,
                                                                     const std::string& password) {
    if (!hv::PdfDocument::isPdf(path)) return nullptr;
    const std::string relative = relativeToHome(path);
    if (relative.empty()) return nullptr;
    // The stored name is compared because two paths may share a stem and a digest; a foreign
    // archive is then passed over and a new state made.
    if (auto archived = unarchive(path); archived && archived->fileName == relative) {
        archived->password = password;
        return archived;
    }
    auto document = std::make_shared<ReaderDocument>();
    document->guid = newGuid();
    document->password = password;
    document->fileName = relative;
    // A PDF that does not open still gets a document, with a page count of 0.
    if (auto pdf = hv::PdfDocument::open(path, password)) document->pageCount = pdf->pageCount();
    std::error_code error;
    document->fileSize = (long long)std::filesystem::file_size(path, error);
    const auto changed = std::filesystem::last_write_time(path, error);
    // The file clock has an epoch of its own, so the time is converted to the system clock, which
    // counts from 1970. If the date cannot be read, fileDate stays 0.
    if (!error)
        document->fileDate = std::chrono::duration<double>(std::chrono::file_clock::to_sys(changed).time_since_epoch()).count();
    document->saveReaderDocument();
    return document;
}

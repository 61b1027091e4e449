#pragma once
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/foundation/Json.h"

namespace hv::sandbox {

class Sandbox;
struct Answer;
struct Request;

// What the routes need of the data folder's files: their bytes and serving a folder of
// them. Days counted from today come from the server's clock (CampusClock).

// The bytes of a file; empty when it cannot be read.
std::string readFileBytes(const std::filesystem::path& file);

// A file read as JSON; nothing when it cannot be read or holds no JSON. Each content a
// file has had is parsed once in a process (the test programs start hundreds of servers
// on the same seeds, and parsing them was most of a start); each call gets its own copy.
std::optional<Json> readJsonFile(const std::filesystem::path& file);

// Serves every file under `dir` at "<prefix><its path relative to dir>" without a
// login, each registered by name, so only what the folder holds is served.
void serveFiles(Sandbox& sandbox, const std::filesystem::path& dir, const std::string& prefix);

// A file's answer as a download server gives it: "ETag" from its content; a "Range" of
// one byte range (from a byte on, between two bytes, or the last bytes) answered 206 with
// "Content-Range" (only while "If-Range" still names this content; else 200 with the
// whole file), an end past the file read as its end, 416 for a range that starts past
// its end or holds no byte.
Answer rangedFileAnswer(const Request& request, const std::string& bytes, const std::string& contentType);

// What a download folder holds besides its files on disk.
struct DownloadFolder {
    std::map<std::string, std::size_t> madeFiles;  // relative path -> length: made of sample bytes
    std::set<std::string> withoutLength;           // relative paths sent without a length
    std::map<std::string, long long> videoMilliseconds;  // made files that are MP4 videos of that length
    std::map<std::string, int> documentPages;  // PDF documents made with that many pages and their links
    // Files at least this long go at the sandbox's download rate, whole or a range at a
    // time; smaller ones at once.
    std::size_t slowFrom = 512 * 1024;
    // Read from a seed file {"madeFiles": {path: bytes}, "withoutLength": [path],
    // "madeVideos": {path: milliseconds}, "madeDocuments": {path: pages}}; empty without one.
    static DownloadFolder read(const std::filesystem::path& seed);
};

// serveFiles with ranges (rangedFileAnswer) and the folder's made and length-less files.
void serveDownloads(Sandbox& sandbox, const std::filesystem::path& dir, const std::string& prefix,
                    const DownloadFolder& extra);

}  // namespace hv::sandbox

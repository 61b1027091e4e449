/*
 * Reads a whole local file into memory and derives its MIME type from the extension alone,
 * whatever the bytes are.
 */
#include "platform/media/LocalFileLoader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace hv {

std::optional<std::string> mimeTypeForFileName(const std::string& name) {
    static const std::map<std::string, std::string> kTypes = {
        {"txt", "text/plain"}, {"log", "text/plain"}, {"csv", "text/csv"}, {"html", "text/html"},
        {"htm", "text/html"}, {"xml", "text/xml"}, {"json", "application/json"}, {"plist", "application/x-plist"},
        {"pdf", "application/pdf"}, {"doc", "application/msword"},
        {"docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
        {"xls", "application/vnd.ms-excel"},
        {"xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
        {"ppt", "application/vnd.ms-powerpoint"},
        {"pptx", "application/vnd.openxmlformats-officedocument.presentationml.presentation"},
        {"png", "image/png"}, {"jpg", "image/jpeg"}, {"jpeg", "image/jpeg"}, {"gif", "image/gif"},
        {"bmp", "image/bmp"}, {"zip", "application/zip"}, {"rtf", "text/rtf"}, {"mp3", "audio/mpeg"},
        {"mp4", "video/mp4"}, {"mov", "video/quicktime"}};
    std::string ext = std::filesystem::path(name).extension().string();
    // A name without an extension gives "", and one ending in a dot gives "."; neither has a type.
    // "Report.PDF" gives ".PDF", then "pdf" and "application/pdf", while "a.tar.gz" is looked up
    // as "gz" and finds nothing.
    if (ext.size() < 2) return std::nullopt;
    ext.erase(0, 1);
    // The parameter is unsigned char because tolower is undefined for negative values, which bytes
    // of a non-ASCII name may have as plain char.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    auto it = kTypes.find(ext);
    if (it == kTypes.end()) return std::nullopt;
    return it->second;
}

LoadedFile loadLocalFile(const std::string& path) {
    LoadedFile out;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return out;
    std::ifstream in(path, std::ios::binary);
    if (!in) return out;
    std::ostringstream bytes;
    // An empty file sets the fail bit on `bytes`, which is not checked: the result is still ok,
    // with empty data.
    bytes << in.rdbuf();
    out.ok = true;
    out.data = bytes.str();
    out.mimeType = mimeTypeForFileName(path);
    return out;
}

}  // namespace hv

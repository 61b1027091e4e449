#include "sandbox/SeedFiles.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <fstream>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>
#include <sstream>

#include "platform/draw/PdfWriter.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Record.h"
#include "platform/media/VideoFile.h"
#include "sandbox/Sandbox.h"

namespace hv::sandbox {

std::string readFileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::optional<Json> readJsonFile(const std::filesystem::path& file) {
    struct Parsed {
        std::string bytes;
        std::optional<Json> json;
    };
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const Parsed>> parsed;  // by path
    std::string bytes = readFileBytes(file);
    const std::string key = file.lexically_normal().string();
    {
        std::lock_guard lock(mutex);
        if (auto it = parsed.find(key); it != parsed.end() && it->second->bytes == bytes) return it->second->json;
    }
    auto entry = std::make_shared<Parsed>();
    entry->json = parseJson(bytes);
    entry->bytes = std::move(bytes);
    std::lock_guard lock(mutex);
    parsed[key] = entry;
    return entry->json;
}

namespace {
std::string typeOfFile(const std::filesystem::path& file) {
    static const std::map<std::string, std::string> types = {
        {".png", "image/png"}, {".jpg", "image/jpeg"}, {".jpeg", "image/jpeg"}, {".gif", "image/gif"},
        {".txt", "text/plain; charset=utf-8"}, {".pdf", "application/pdf"}, {".html", "text/html; charset=utf-8"}};
    auto it = types.find(file.extension().string());
    return it == types.end() ? "application/octet-stream" : it->second;
}
}  // namespace

void serveFiles(Sandbox& sandbox, const std::filesystem::path& dir, const std::string& prefix) {
    std::error_code ec;
    if (dir.empty() || !std::filesystem::is_directory(dir, ec)) return;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        std::filesystem::path file = it->path();
        std::string relative = std::filesystem::relative(file, dir).generic_string();
        sandbox.handleRead(prefix + relative, false,
                           [](const Sandbox&, const Request&, const std::filesystem::path& path) {
                               return Answer{200, typeOfFile(path), readFileBytes(path)};
                           }, std::make_shared<const std::filesystem::path>(std::move(file)));
    }
}

}  // namespace hv::sandbox

namespace hv::sandbox {

namespace {

// A file of the download folder: how its bytes are had, and how they are sent.
struct ServedFile {
    std::function<std::string()> read;
    std::string type;
    bool withoutLength = false;
    std::size_t slowFrom = 0;
};

std::string contentTag(const std::string& bytes) {
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
    char text[24];
    std::snprintf(text, sizeof text, "\"%016llx\"", static_cast<unsigned long long>(hash));
    return text;
}

// Sample bytes of a made file: the same for the same path on every run.
std::string madeBytes(const std::string& path, std::size_t length) {
    std::string bytes(length, '\0');
    std::uint32_t state = 2166136261u;
    for (unsigned char c : path) state = (state ^ c) * 16777619u;
    for (auto& b : bytes) {
        state = state * 1664525u + 1013904223u;
        b = static_cast<char>(state >> 24);
    }
    return bytes;
}

// A sample document of `pages` pages: each names itself; the first links to a page
// of the document and to an outside address, the last back to the first.
std::string madeDocument(const std::string& path, int pages) {
    std::vector<PdfWriter::Page> content(static_cast<std::size_t>(pages));
    const std::string name = std::filesystem::path(path).stem().string();
    for (int i = 1; i <= pages; ++i) {
        auto& page = content[std::size_t(i - 1)];
        page.lines = {"Safety course " + name, "Page " + std::to_string(i) + " of " + std::to_string(pages),
                      "Read each step before the drill."};
        if (i == 1) {
            if (pages > 1) page.links.push_back({"Go to the summary", "", pages});
            page.links.push_back({"Campus safety office", "https://safety.campus.example/course", 0});
        }
        if (i == pages && pages > 1) page.links.push_back({"Back to the start", "", 1});
    }
    return PdfWriter::write(content);
}

// One byte range as a "Range" header asks it: "bytes=F-" (from F to the end), "bytes=F-L"
// or "bytes=-N" (the last N bytes); numbers too large for a file stand for the largest.
// Nothing for anything else (several ranges, an end before the start, another unit): the
// header is then ignored and the whole file sent.
struct ByteRange {
    std::optional<unsigned long long> first, last;  // without a first, `last` is the suffix's length
};
std::optional<ByteRange> byteRangeOf(const std::string& header) {
    constexpr std::string_view kUnit = "bytes=";
    if (header.size() < kUnit.size() || !std::equal(kUnit.begin(), kUnit.end(), header.begin(), [](char a, char b) {
            return a == std::tolower(static_cast<unsigned char>(b));
        }))
        return std::nullopt;
    std::size_t at = kUnit.size();
    auto number = [&]() -> std::optional<unsigned long long> {
        if (at >= header.size() || !std::isdigit(static_cast<unsigned char>(header[at]))) return std::nullopt;
        unsigned long long value = 0;
        for (; at < header.size() && std::isdigit(static_cast<unsigned char>(header[at])); ++at) {
            const unsigned digit = static_cast<unsigned>(header[at] - '0');
            value = value > (ULLONG_MAX - digit) / 10 ? ULLONG_MAX : value * 10 + digit;
        }
        return value;
    };
    ByteRange range;
    range.first = number();
    if (at >= header.size() || header[at++] != '-') return std::nullopt;
    range.last = number();
    if (at != header.size() || (!range.first && !range.last)) return std::nullopt;
    if (range.first && range.last && *range.last < *range.first) return std::nullopt;
    return range;
}

}  // namespace

Answer rangedFileAnswer(const Request& request, const std::string& bytes, const std::string& contentType) {
    Answer answer{200, contentType, {}};
    const std::string tag = contentTag(bytes);
    answer.headers = {{"ETag", tag}, {"Accept-Ranges", "bytes"}};
    auto header = [&](const char* name) {
        auto it = request.headers.find(name);
        return it == request.headers.end() ? std::string() : it->second;
    };
    const std::string range = header("range"), ifRange = header("if-range");
    const auto asked = range.empty() || (!ifRange.empty() && ifRange != tag) ? std::nullopt : byteRangeOf(range);
    if (!asked) {
        answer.body = bytes;
        return answer;
    }
    const std::string total = std::to_string(bytes.size());
    const unsigned long long size = bytes.size();
    // A suffix is the file's last bytes (all of them when it is longer); a first byte
    // past the end, or no byte at all, cannot be given. An end past the file is its end.
    const unsigned long long first = asked->first ? *asked->first : size - std::min(*asked->last, size);
    const unsigned long long final = asked->first && asked->last ? std::min(*asked->last, size - 1) : size - 1;
    if (first >= size || (!asked->first && *asked->last == 0)) {
        answer.status = 416;
        answer.headers.emplace_back("Content-Range", "bytes */" + total);
        return answer;
    }
    answer.status = 206;
    answer.body = bytes.substr(std::size_t(first), std::size_t(final - first + 1));
    answer.headers.emplace_back("Content-Range", "bytes " + std::to_string(first) + "-" + std::to_string(final) + "/" +
                                                     total);
    return answer;
}

DownloadFolder DownloadFolder::read(const std::filesystem::path& seed) {
    DownloadFolder folder;
    auto parsed = seed.empty() ? std::nullopt : readJsonFile(seed);
    if (!parsed || !parsed->is_object()) return folder;
    if (auto made = parsed->find("madeFiles"); made != parsed->end() && made->is_object())
        for (const auto& [path, length] : made->items())
            if (length.is_number_unsigned() && length.get<std::size_t>() <= (64u << 20))
                folder.madeFiles[path] = length.get<std::size_t>();
    if (auto videos = parsed->find("madeVideos"); videos != parsed->end() && videos->is_object())
        for (const auto& [path, milliseconds] : videos->items())
            if (milliseconds.is_number_integer()) folder.videoMilliseconds[path] = milliseconds.get<long long>();
    if (auto documents = parsed->find("madeDocuments"); documents != parsed->end() && documents->is_object())
        for (const auto& [path, pages] : documents->items())
            if (pages.is_number_integer() && pages.get<int>() >= 1 && pages.get<int>() <= 500)
                folder.documentPages[path] = pages.get<int>();
    if (auto plain = parsed->find("withoutLength"); plain != parsed->end() && plain->is_array())
        for (const auto& path : *plain)
            if (path.is_string()) folder.withoutLength.insert(path.get<std::string>());
    return folder;
}

void serveDownloads(Sandbox& sandbox, const std::filesystem::path& dir, const std::string& prefix,
                    const DownloadFolder& extra) {
    auto serve = [&sandbox, &extra, &prefix](const std::string& relative, std::function<std::string()> read,
                                             std::string type) {
        sandbox.handleRead(prefix + relative, false,
                           [](const Sandbox& server, const Request& r, const ServedFile& file) {
                               const std::string bytes = file.read();
                               Answer answer = rangedFileAnswer(r, bytes, file.type);
                               answer.withoutLength = file.withoutLength && answer.status == 200;
                               // A large file's ranges (a player streams one a range at a time) come at its pace too.
                               if (bytes.size() >= file.slowFrom) answer.bytesPerSecond = server.downloadRate();
                               return answer;
                           },
                           std::make_shared<const ServedFile>(ServedFile{std::move(read), std::move(type),
                                                                         extra.withoutLength.count(relative) > 0,
                                                                         extra.slowFrom}));
    };
    std::error_code ec;
    if (!dir.empty() && std::filesystem::is_directory(dir, ec))
        for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file()) continue;
            std::filesystem::path file = it->path();
            serve(std::filesystem::relative(file, dir).generic_string(), [file] { return readFileBytes(file); },
                  typeOfFile(file));
        }
    for (const auto& [path, pages] : extra.documentPages) {
        auto bytes = std::make_shared<std::string>(madeDocument(path, pages));
        serve(path, [bytes] { return *bytes; }, "application/pdf");
    }
    for (const auto& made : extra.madeFiles) {
        auto video = extra.videoMilliseconds.find(made.first);
        if (video == extra.videoMilliseconds.end()) {
            serve(made.first, [made] { return madeBytes(made.first, made.second); }, typeOfFile(made.first));
            continue;
        }
        // A real clip of the video's length, made the first time it is asked for and
        // kept: of the file's size, its index first as a file made for streaming, and its
        // frames spread through it, so that a stream that comes slowly plays only as far
        // as it came.
        struct Clip {
            std::once_flag made;
            std::string bytes;
        };
        auto clip = std::make_shared<Clip>();
        serve(made.first, [clip, size = made.second, milliseconds = video->second] {
            std::call_once(clip->made, [&] {
                clip->bytes = VideoFile::makeClip(milliseconds, 96, 64, size, {.indexFirst = true, .spread = true});
            });
            return clip->bytes;
        }, typeOfFile(made.first));
    }
}

}  // namespace hv::sandbox

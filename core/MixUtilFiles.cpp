// Folders, files and cached downloads.
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <system_error>

#include "core/AppDelegate.h"
#include "core/MixUtil.h"
#include "platform/foundation/Format.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/foundation/Crypto.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/Json.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"

namespace fs = std::filesystem;

namespace {

constexpr double kCacheLifetime = 604800;  // seven days, in either direction
constexpr std::string_view kExcludedFolder = "coursewarecache";
// The longest and deepest server path kept in the cache. The server's own paths are a few
// folders deep; one far past these would only cost the main thread a walk of its parents.
constexpr std::size_t kMaxServerPathBytes = 1024;
constexpr std::size_t kMaxServerPathDepth = 32;

// A local path that climbs out of its folder ("..") is never a cache file the app
// made itself: it came from a server path that was joined without care.
bool climbsOut(const std::string& path) {
    for (const auto& part : fs::path(path))
        if (part == "..") return true;
    return path.find('\0') != std::string::npos;
}

// Files a download is writing now, by how many: the file at such a path is that download's
// own, just written or still to come, never a stale copy.
std::mutex gFetchingMutex;
std::map<std::string, int>& fetching() {
    static auto& files = *new std::map<std::string, int>();
    return files;
}
bool isBeingFetched(const std::string& path) {
    std::lock_guard lock(gFetchingMutex);
    return fetching().count(fs::path(path).lexically_normal().string()) > 0;
}
// Counts the download into `path` while it lives.
std::shared_ptr<void> noteFetching(const std::string& path) {
    std::string key = fs::path(path).lexically_normal().string();
    {
        std::lock_guard lock(gFetchingMutex);
        ++fetching()[key];
    }
    return std::shared_ptr<void>(nullptr, [key](void*) {
        std::lock_guard lock(gFetchingMutex);
        if (auto it = fetching().find(key); it != fetching().end() && --it->second == 0) fetching().erase(it);
    });
}

std::uintmax_t regularFileSize(const fs::path& path) {
    std::error_code ec;
    auto status = fs::symlink_status(path, ec);
    if (ec || !fs::is_regular_file(status)) return 0;
    auto size = fs::file_size(path, ec);
    return ec ? 0 : size;
}

float treeMegabytes(const std::string& folder, bool skipCourseware) {
    std::error_code ec;
    if (!fs::exists(folder, ec)) return 0;
    std::uintmax_t total = 0;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        if (skipCourseware &&
            it->path().lexically_relative(folder).string().find(kExcludedFolder) != std::string::npos)
            continue;
        total += regularFileSize(it->path());
    }
    return static_cast<float>(static_cast<double>(total) / 1048576.0);
}

}  // namespace

std::string MixUtil::getDocumentDirectory() { return hv::Folders::documents(); }

std::string MixUtil::getCacheDirectory() { return hv::Folders::caches(); }

std::int64_t MixUtil::fileSizeAtPath(const std::string& path) {
    return static_cast<std::int64_t>(regularFileSize(path));
}

float MixUtil::folderSizeAtPath(const std::string& path) { return treeMegabytes(path, true); }

std::string MixUtil::megabytesText(double megabytes) { return hv::format("%.2f", megabytes); }

std::optional<hv::Date> MixUtil::getFileModifyDate(const std::string& path) {
    std::error_code ec;
    auto written = fs::last_write_time(path, ec);
    if (ec) return std::nullopt;
    auto sys = std::chrono::file_clock::to_sys(written);
    double seconds = std::chrono::duration<double>(sys.time_since_epoch()).count();
    return hv::Date::fromTimeIntervalSince1970(seconds);
}

void MixUtil::removeDirFile(const std::string& folder) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        HV_LOG("fileName--" + name);
        if (name == kExcludedFolder) continue;
        std::error_code entryEc;
        // A link is removed itself, never followed: emptying the cache must not reach
        // files elsewhere.
        auto status = fs::symlink_status(it->path(), entryEc);
        if (entryEc) continue;
        if (fs::is_directory(status)) {
            removeDirFile(it->path().string());
        } else if (!fs::remove(it->path(), entryEc) || entryEc) {
            HV_LOG("移除緩存文件失敗！");
        }
    }
}

std::optional<std::string> MixUtil::cachePathFor(const std::string& cacheFolder, std::string_view serverPath) {
    if (serverPath.size() > kMaxServerPathBytes || serverPath.find('\0') != std::string_view::npos) return std::nullopt;
    std::string path = appendPathComponent(cacheFolder, serverPath);
    if (!hv::Folders::isInside(cacheFolder, path)) return std::nullopt;
    fs::path normal = fs::path(path).lexically_normal();
    fs::path relative = normal.lexically_relative(fs::path(cacheFolder).lexically_normal());
    if (relative == "." || std::distance(relative.begin(), relative.end()) > std::ptrdiff_t(kMaxServerPathDepth))
        return std::nullopt;
    return normal.string();
}

std::optional<std::string> MixUtil::originCacheFolder(const std::string& cacheFolder, const std::string& address) {
    std::string folder = hv::urlOrigin(address);
    if (folder.empty()) return std::nullopt;
    for (auto& c : folder)
        if (c == ':' || c == '/' || c == '[' || c == ']') c = '_';
    folder.erase(folder.find("___"), 2);
    return appendPathComponent(cacheFolder, folder);
}

std::optional<std::string> MixUtil::cachePathForAddress(const std::string& cacheFolder, const std::string& address) {
    auto folder = originCacheFolder(cacheFolder, address);
    if (!folder) return std::nullopt;
    const auto schemeEnd = address.find("://");
    const auto pathStart = address.find('/', schemeEnd == std::string::npos ? 0 : schemeEnd + 3);
    if (pathStart == std::string::npos) return std::nullopt;
    const auto end = address.find('#', pathStart);
    const std::string pathAndQuery = address.substr(pathStart, end - pathStart);
    const std::string path = pathAndQuery.substr(0, pathAndQuery.find('?'));
    const std::string name = path.substr(path.rfind('/') + 1);
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    // One file per address, side by side: a digest of the path and query ahead of the
    // name, so no address's file is another one's folder ("a/b" beside "a/b/c.png").
    return cachePathFor(*folder, hv::sha256Hex(pathAndQuery).substr(0, 16) + "-" + name);
}

bool MixUtil::isNeedDownLoad(const std::string& path) {
    if (climbsOut(path)) {
        // Answer "fetch" and touch nothing: the download refuses the same path.
        HV_LOG("拒絕緩存路徑：" + hv::Log::excerpt(path));
        return true;
    }
    std::string parent = fs::path(path).parent_path().string();
    if (!parent.empty() && !hv::Folders::createDirectory(parent)) HV_LOG("緩存目錄創建失敗！");
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) return true;
    // A download under way wrote it: the file is fresh whatever its stamp reads (a file
    // system whose clock is not the device's), and deleting it would take the picture from
    // under its own answer.
    if (isBeingFetched(path)) return false;
    auto modified = getFileModifyDate(path);
    if (modified && std::fabs(hv::Date::now().timeIntervalSinceDate(*modified)) <= kCacheLifetime) return false;
    if (!fs::remove(path, ec) || ec) HV_LOG("刪除緩存文件失敗！");
    return true;
}

void MixUtil::downLoadFile(const std::string& url, const std::string& saveFileName, std::function<void()> complete,
                           std::function<void()> failer) {
    auto fail = [saveFileName, failer] {
        std::error_code ec;
        fs::remove(saveFileName, ec);
        if (failer) failer();
    };
    if (climbsOut(saveFileName)) {
        HV_LOG("拒絕緩存路徑：" + saveFileName);
        // Still asynchronous, as every download's outcome is.
        hv::RunLoop::main().post([failer] { if (failer) failer(); });
        return;
    }
    // The note ends with the callbacks: when the answer has been handed over, or dropped.
    auto note = noteFetching(saveFileName);
    hv::HttpClient::shared().download(
        hv::HttpRequest::get(url), saveFileName,
        [complete, note](const hv::HttpResponse&) { if (complete) complete(); },
        [fail, note](const hv::HttpError&) { fail(); });
}

bool MixUtil::isImg(std::string_view fileName) {
    std::string ext = fs::path(std::string(fileName)).extension().string();
    if (ext.empty()) return false;
    ext.erase(0, 1);
    for (const char* known : {"bmp", "png", "gif", "jpeg", "jpg", "x-png", "pjpeg"})
        if (ext == known) return true;
    return false;
}

// The app's bundled resources: $HV_RESOURCES, else "Resources" in the app home.
static std::string resourcesFolder() {
    if (const char* env = std::getenv("HV_RESOURCES"); env && *env) return env;
    return hv::Folders::home() + "/Resources";
}

std::string appResourcePath(std::string_view fileName) { return (fs::path(resourcesFolder()) / fileName).string(); }

std::optional<std::string> appConfigValue(std::string_view key) {
    if (key == "baseUrl") return AppDelegate::shared().baseUrlStr;
    // The app's property lists are JSON dictionaries.
    std::ifstream in(fs::path(resourcesFolder()) / "params.plist");
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    auto dict = hv::parseJson(text.str());
    if (!dict || !dict->is_object()) return std::nullopt;
    const hv::Json* value = hv::jsonFind(*dict, std::string(key));
    if (!value || value->is_null()) return std::nullopt;
    return hv::jsonText(*dict, std::string(key));
}

std::string documentsPath() { return MixUtil::getDocumentDirectory(); }

float fileSizeInBytes(const std::string& path) { return static_cast<float>(regularFileSize(path)); }

float folderSizeInMB(const std::string& path) { return treeMegabytes(path, false); }

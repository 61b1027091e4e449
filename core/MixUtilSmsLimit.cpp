// The local limit on SMS verification codes: at most five per mobile number in any
// rolling twelve hours. Each number keeps its send times in a file of its own in
// Application Support, named after the number with the extension "plist" (the
// content is a JSON array of seconds since 1970).
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/MixUtil.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/Json.h"

namespace fs = std::filesystem;

namespace {

constexpr double kWindow = 43200;  // 12 hours
constexpr std::size_t kMaxInWindow = 5;

// The key names a file: it must be one plain name, never a path.
bool isPlainName(std::string_view key) {
    return !key.empty() && key != "." && key != ".." && key.find('/') == std::string_view::npos &&
           key.find('\0') == std::string_view::npos;
}

std::vector<double> readTimes(const fs::path& file) {
    std::vector<double> times;
    std::ifstream in(file, std::ios::binary);
    if (!in) return times;
    std::stringstream text;
    text << in.rdbuf();
    auto json = hv::parseJson(text.str());
    if (!json || !json->is_array()) return times;  // an unreadable record counts as empty
    for (const auto& value : *json)
        if (value.is_number()) times.push_back(value.get<double>());
    return times;
}

}  // namespace

bool MixUtil::canOutnetSendCode(std::string_view key) {
    if (!isPlainName(key)) return false;
    std::string folder = hv::Folders::applicationSupport();
    if (!hv::Folders::createDirectory(folder)) return false;
    fs::path file = fs::path(folder) / (std::string(key) + ".plist");

    double now = hv::Date::now().timeIntervalSince1970();
    std::vector<double> times = readTimes(file);
    std::erase_if(times, [now](double t) { return now - t > kWindow; });
    if (times.size() >= kMaxInWindow) return false;

    times.push_back(now);
    hv::Json array = hv::Json::array();
    for (double t : times) array.push_back(t);
    return hv::Folders::writeFileAtomically(file.string(), array.dump());
}

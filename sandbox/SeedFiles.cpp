#include "sandbox/SeedFiles.h"

#include <ctime>
#include <fstream>
#include <map>
#include <sstream>

#include "sandbox/Sandbox.h"

namespace hv::sandbox {

std::string readFileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string seedDay(long long days) {
    std::time_t t = std::time(nullptr) + std::time_t(days * 86400);
    std::tm local{};
    localtime_r(&t, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT00:00:00", &local);
    return buffer;
}

std::string seedMoment(const Json& seed, const char* daysKey, const char* timeKey) {
    const Json* days = jsonFind(seed, daysKey);
    if (!days || days->is_null()) return {};
    std::string time = jsonText(seed, timeKey);
    if (time.empty()) time = "00:00:00";
    return seedDay(jsonInt(seed, daysKey)).substr(0, 11) + time;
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
        sandbox.handle(prefix + relative, [file](const Request&) {
            return Answer{200, typeOfFile(file), readFileBytes(file)};
        }, false);
    }
}

}  // namespace hv::sandbox

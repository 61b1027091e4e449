/*
 * Fills one process-wide settings object from environment variables and config.json. The first
 * call of shared() loads it, and reload() reads both sources again and overwrites the same object,
 * so references handed out earlier see the new values. The server address is settled first because
 * several other settings fall back to it.
 */
#include "core/AppConfig.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/Json.h"

namespace {

AppConfig& instance() {
    static AppConfig config;
    return config;
}

hv::Json readSettingsFile() {
    std::ifstream in(hv::Folders::home() + "/config.json");
    // A missing file is normal and gives an empty object without a log line; an unusable one is
    // logged and treated alike, so callers can look up keys either way.
    if (!in) return hv::Json::object();
    std::stringstream buf;
    buf << in.rdbuf();
    auto parsed = hv::parseJson(buf.str());
    if (!parsed || !parsed->is_object()) {
        hv::Log::line("config.json is not a JSON object; ignored");
        return hv::Json::object();
    }
    return *parsed;
}

// An empty text counts as not set in both sources: an empty variable falls through to the file,
// and an empty file entry gives nullopt.
std::optional<std::string> setting(const hv::Json& file, const char* env, const char* key) {
    if (const char* v = std::getenv(env); v && *v) return std::string(v);
    std::string fromFile = hv::jsonText(file, key);
    if (!fromFile.empty()) return fromFile;
    return std::nullopt;
}

// A positive whole number of bytes, else the default.
std::size_t byteCount(const std::optional<std::string>& text, std::size_t fallback) {
    unsigned long long n = 0;
    // strtoull would accept blanks and signs and turn "-1" into a huge number, so anything but
    // digits is refused first. "8M" therefore gives the default.
    if (!text || text->empty() || text->find_first_not_of("0123456789") != std::string::npos) return fallback;
    // strtoull sets errno on overflow but does not clear it on success, so an old ERANGE would be
    // mistaken for a new one.
    errno = 0;
    n = std::strtoull(text->c_str(), nullptr, 10);
    return errno == ERANGE || n == 0 ? fallback : static_cast<std::size_t>(n);
}

}  // namespace

const AppConfig& AppConfig::shared() {
    // The static's initializer runs reload() exactly once. reload() must use instance() and not
    // shared(), which would enter this initialization again.
    static bool loaded = (reload(), true);
    (void)loaded;
    return instance();
}

std::optional<std::string> AppConfig::configuredServer() {
    // Reads the sources afresh and leaves out the default address, so a caller can tell a
    // configured server from the fallback.
    return setting(readSettingsFile(), "HV_SERVER", "server");
}

void AppConfig::reload() {
    auto file = readSettingsFile();
    AppConfig& c = instance();
    c.server = setting(file, "HV_SERVER", "server").value_or("http://127.0.0.1:8080");
    while (!c.server.empty() && c.server.back() == '/') c.server.pop_back();
    c.productionHost = setting(file, "HV_PRODUCTION_HOST", "productionHost").value_or("");
    // The keys without value_or stay nullopt when absent, and a reload clears one that has been
    // removed.
    c.shareKitKey = setting(file, "HV_SHARE_KEY", "shareKitKey");
    c.wechatAppId = setting(file, "HV_WECHAT_APP_ID", "wechatAppId");
    c.wechatAppSecret = setting(file, "HV_WECHAT_APP_SECRET", "wechatAppSecret");
    c.wechatUrl = setting(file, "HV_WECHAT_URL", "wechatUrl");
    c.smsAppKey = setting(file, "HV_SMS_APP_KEY", "smsAppKey");
    c.smsAppSecret = setting(file, "HV_SMS_APP_SECRET", "smsAppSecret");
    c.sharePlatformKey = setting(file, "HV_SHARE_PLATFORM_KEY", "sharePlatformKey");
    c.qqAppId = setting(file, "HV_QQ_APP_ID", "qqAppId");
    c.qqAppKey = setting(file, "HV_QQ_APP_KEY", "qqAppKey");
    c.weiboAppKey = setting(file, "HV_WEIBO_APP_KEY", "weiboAppKey");
    c.weiboAppSecret = setting(file, "HV_WEIBO_APP_SECRET", "weiboAppSecret");
    c.weiboRedirectUri = setting(file, "HV_WEIBO_REDIRECT_URI", "weiboRedirectUri");
    // Needs c.server already trimmed, as do the fallbacks below, so these lines must stay after
    // it.
    c.weatherUrl = setting(file, "HV_WEATHER_URL", "weatherUrl").value_or(c.server + "/vlhb/resources/web/weather/weather.html");
    c.clubLogoHost = setting(file, "HV_CLUB_LOGO_HOST", "clubLogoHost").value_or(c.server);
    c.appWebHost = setting(file, "HV_APP_WEB_HOST", "appWebHost").value_or(c.server);
    c.location = setting(file, "HV_LOCATION", "location").value_or(kCampusLocation);
    c.contentServer = setting(file, "HV_CONTENT_SERVER", "contentServer").value_or(c.server);
    while (!c.contentServer.empty() && c.contentServer.back() == '/') c.contentServer.pop_back();
    // The defaults are 8388608 bytes for an answer and 536870912 for a download.
    c.maxAnswerBytes = byteCount(setting(file, "HV_MAX_ANSWER_BYTES", "maxAnswerBytes"), 8u << 20);
    c.maxDownloadBytes = byteCount(setting(file, "HV_MAX_DOWNLOAD_BYTES", "maxDownloadBytes"), 512u << 20);
}

std::string AppConfig::appWebAddress(const std::string& scheme, const std::string& path) const {
    // The host is configured with or without a scheme; the caller's scheme wins.
    std::string host = appWebHost;
    if (auto at = host.find("://"); at != std::string::npos) host = host.substr(at + 3);
    while (!host.empty() && host.back() == '/') host.pop_back();
    return scheme + "://" + host + path;
}

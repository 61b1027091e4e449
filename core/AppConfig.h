#pragma once
#include <cstddef>
#include <optional>
#include <string>

// Settings fixed at start-up: where the server is and the keys of the outside services.
// They come from the environment or from "config.json" in the app home (the
// environment wins); none is written in the source. A service whose keys are absent
// is simply not registered.
class AppConfig {
public:
    static const AppConfig& shared();
    // Reloads from the environment and the settings file (start-up and tests).
    static void reload();

    // The server the environment or the settings file names, if any (hv starts its
    // sandbox only when there is none).
    static std::optional<std::string> configuredServer();

    // Server root, e.g. "http://campus.example:8080" (no context path). HV_SERVER / "server".
    std::string server;
    // Host name that marks the production server: the device check of the login is
    // enforced only there. HV_PRODUCTION_HOST / "productionHost".
    std::string productionHost;
    // Whether a server root is the production server's: it names the production host.
    bool isProductionServer(const std::string& serverRoot) const {
        return !productionHost.empty() && serverRoot.find(productionHost) != std::string::npos;
    }
    // Keys of the sharing kit, its chat connector and the SMS-verification client.
    std::optional<std::string> shareKitKey;        // HV_SHARE_KEY / "shareKitKey"
    std::optional<std::string> wechatAppId;        // HV_WECHAT_APP_ID / "wechatAppId"
    std::optional<std::string> wechatAppSecret;    // HV_WECHAT_APP_SECRET / "wechatAppSecret"
    std::optional<std::string> wechatUrl;          // HV_WECHAT_URL / "wechatUrl"
    std::optional<std::string> smsAppKey;          // HV_SMS_APP_KEY / "smsAppKey"
    std::optional<std::string> smsAppSecret;       // HV_SMS_APP_SECRET / "smsAppSecret"
    // Keys of the sharing-platform registration: the kit's own key and the
    // credentials of the platforms it drives (the chat ones above are shared).
    std::optional<std::string> sharePlatformKey;   // HV_SHARE_PLATFORM_KEY / "sharePlatformKey"
    std::optional<std::string> qqAppId;            // HV_QQ_APP_ID / "qqAppId"
    std::optional<std::string> qqAppKey;           // HV_QQ_APP_KEY / "qqAppKey"
    std::optional<std::string> weiboAppKey;        // HV_WEIBO_APP_KEY / "weiboAppKey"
    std::optional<std::string> weiboAppSecret;     // HV_WEIBO_APP_SECRET / "weiboAppSecret"
    std::optional<std::string> weiboRedirectUri;   // HV_WEIBO_REDIRECT_URI / "weiboRedirectUri"
    // Start page of the weather screen (a public mobile weather page for the campus
    // city). HV_WEATHER_URL / "weatherUrl"; without one, the campus server's own
    // weather page ("<server>/vlhb/resources/web/weather/weather.html").
    std::string weatherUrl;
    // Host of the club logos in the club grid, a picture host beside the application
    // server. HV_CLUB_LOGO_HOST / "clubLogoHost"; without one, the campus server.
    std::string clubLogoHost;
    // Web host that distributes the app (download page, install manifest).
    std::string appWebHost;                        // HV_APP_WEB_HOST / "appWebHost"
    // An address on that host with the given scheme ("https", "http"), e.g.
    // appWebAddress("https", "/vlhb/appDownload.jsp").
    std::string appWebAddress(const std::string& scheme, const std::string& path) const;
    // The device position the stand-in location service reports, "latitude,longitude"
    // in degrees; empty turns location services off. HV_LOCATION / "location"; without
    // one, the campus (kCampusLocation).
    std::string location;
    static constexpr const char* kCampusLocation = "22.653000,114.041000";
    // Root of the content server that publishes the goods' HTML descriptions (no
    // context path). HV_CONTENT_SERVER / "contentServer"; without one, `server`.
    std::string contentServer;
    // Largest answer kept in memory and largest download, in bytes; a larger one fails.
    std::size_t maxAnswerBytes = 8u << 20;     // HV_MAX_ANSWER_BYTES / "maxAnswerBytes"
    std::size_t maxDownloadBytes = 512u << 20;  // HV_MAX_DOWNLOAD_BYTES / "maxDownloadBytes"
};

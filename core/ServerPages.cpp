/*
 * Decides whether a page may open an address by comparing its host with that of the app's base
 * address.
 */
#include "core/ServerPages.h"

#include "core/AppDelegate.h"

std::string ServerPages::hostOf(const std::string& url) {
    auto scheme = url.find("://");
    if (scheme == std::string::npos) return {};
    auto start = scheme + 3;
    auto end = url.find_first_of("/?#", start);
    return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

bool ServerPages::mayOpen(const std::string& url) {
    if (url == "about:blank") return true;
    bool web = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    std::string host = hostOf(url);
    return web && !host.empty() && host == hostOf(AppDelegate::shared().baseUrlStr);
}

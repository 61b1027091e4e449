/*
 * Joins folder and path first, then puts the server in front, while full addresses skip both
 * joins.
 */
#include "core/DownloadAddress.h"

#include "core/AppDelegate.h"
#include "core/MixUtil.h"

bool DownloadAddress::isFull(const std::string& path) {
    return path.rfind("http://", 0) == 0 || path.rfind("https://", 0) == 0;
}

std::string DownloadAddress::on(const std::string& baseUrl, const std::string& relativePath) {
    if (isFull(relativePath)) return relativePath;
    std::string folder = MixUtil::appendPathComponent(AppDelegate::shared().baseDownLoadPathStr, relativePath);
    return MixUtil::appendPathComponent(baseUrl, folder);
}

std::string DownloadAddress::of(const std::string& relativePath) {
    return on(AppDelegate::shared().baseUrlStr, relativePath);
}

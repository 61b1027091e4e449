#include "core/DownloadAddress.h"

#include "core/AppDelegate.h"
#include "core/MixUtil.h"

std::string DownloadAddress::of(const std::string& relativePath) {
    const AppDelegate& app = AppDelegate::shared();
    std::string folder = MixUtil::appendPathComponent(app.baseDownLoadPathStr, relativePath);
    return MixUtil::appendPathComponent(app.baseUrlStr, folder);
}

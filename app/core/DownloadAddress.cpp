#include "app/core/DownloadAddress.h"

#include "app/core/AppDelegate.h"
#include "app/core/MixUtil.h"

std::string DownloadAddress::of(const std::string& relativePath) {
    const AppDelegate& app = AppDelegate::shared();
    std::string folder = MixUtil::appendPathComponent(app.baseDownLoadPathStr, relativePath);
    return MixUtil::appendPathComponent(app.baseUrlStr, folder);
}

#include "app/core/DownloadAddress.h"

#include <utility>

#include "app/core/MixUtil.h"

namespace {
DownloadAddress::Source& baseUrlSource() {
    static DownloadAddress::Source source;
    return source;
}
DownloadAddress::Source& downloadPathSource() {
    static DownloadAddress::Source source;
    return source;
}
std::string read(const DownloadAddress::Source& source) { return source ? source() : std::string(); }
}  // namespace

void DownloadAddress::setSource(Source baseUrlStr, Source baseDownLoadPathStr) {
    baseUrlSource() = std::move(baseUrlStr);
    downloadPathSource() = std::move(baseDownLoadPathStr);
}

std::string DownloadAddress::of(const std::string& relativePath) {
    std::string folder = MixUtil::appendPathComponent(read(downloadPathSource()), relativePath);
    return MixUtil::appendPathComponent(read(baseUrlSource()), folder);
}

#pragma once
#include <string>

#include "learning/detail/FileInfoModel.h"
#include "learning/offline/FileCacheCenter.h"
#include "platform/draw/ImagePixels.h"
#include "platform/foundation/DiskSpace.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "tests/learning/LearningFixture.h"
#include "ui/attachments/PhotoBrowser.h"

namespace hv::test {

// The learning fixture with a download centre of the test's own app home, and chapter
// files served by the fake server under the learning download folder.
class DownloadsFixture : public LearningFixture {
protected:
    // A gigabyte free whatever the machine's disk holds; a test may pretend less.
    DownloadsFixture() {
        FileCacheCenter::resetForTesting();
        DiskSpace::pretendAvailable(std::uint64_t(1) << 30);
    }
    ~DownloadsFixture() override {
        FileCacheCenter::resetForTesting();
        DiskSpace::useRealVolumes();
    }

    static std::string filePath(const std::string& relative) { return "/kvt/resources/download/" + relative; }
    void serveFile(const std::string& relative, const std::string& bytes, int status = 200) {
        server().answer("GET", filePath(relative), status, bytes, "application/octet-stream");
    }
    // A picture chapter's bytes: a PNG of 4 x 3 pixels.
    static std::string picture() {
        const auto png = ImagePixels{4, 3, std::vector<std::uint32_t>(12, 0xff3366ccu)}.pngData();
        return std::string(png.begin(), png.end());
    }
    // The width in pixels of the picture the photo browser pushed over `screen` shows;
    // 0 when no browser is on top or it shows nothing.
    static double widthOfPictureShownOver(ViewController& screen) {
        auto browser = std::dynamic_pointer_cast<PhotoBrowser>(screen.navigationController()->topViewController());
        auto image = browser ? browser->page()->imageView()->image() : nullptr;
        return image ? image->pixelSize().width : 0;
    }
    static FileInfoModel chapter(long long id, const std::string& url, const std::string& cache = "Y") {
        FileInfoModel file;
        file.fileInfoId = id;
        file.fileName = "章節" + std::to_string(id);
        file.fileUrl = url;
        file.type = "3";
        file.isAllowClientCache = cache;
        return file;
    }
};

}  // namespace hv::test

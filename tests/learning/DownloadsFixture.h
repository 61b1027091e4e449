#pragma once
#include <string>

#include "learning/detail/FileInfoModel.h"
#include "learning/offline/FileCacheCenter.h"
#include "platform/foundation/DiskSpace.h"
#include "tests/learning/LearningFixture.h"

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

#include "learning/offline/CacheFileRecord.h"

#include <filesystem>

#include "learning/detail/FileInfoModel.h"
#include "learning/offline/FileCacheCenter.h"

CacheFileRecord CacheFileRecord::forFile(const FileInfoModel& file) {
    CacheFileRecord record;
    record.fileInfoId = file.fileInfoId;
    record.fileName = file.fileName;
    record.fileType = file.type;
    record.fileSize = file.fileSize.value_or(0);
    record.downLoadUrl = file.fileUrl;
    record.downLoadState = None;
    return record;
}

std::string CacheFileRecord::localUrl() const {
    // Only the extension comes from the server's path: a name of its own could climb
    // out of the folder or be shared by two chapters.
    std::string extension = std::filesystem::path(downLoadUrl).extension().string();
    if (extension.size() > 10 || extension.find_first_of("/\\") != std::string::npos) extension.clear();
    return (std::filesystem::path(FileCacheCenter::downloadFolder()) /
            (std::to_string(fileInfoId.value_or(0)) + extension))
        .string();
}

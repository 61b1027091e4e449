#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Record.h"

struct FileInfoModel;

// One file of the download centre: what it is, where it comes from and how far its
// download has come. The centre's list holds these and stores them between runs.
struct CacheFileRecord {
    enum State : int { None = -1, Waiting = 0, Downloading = 1, Paused = 2, Finished = 3, Failed = 4 };

    std::optional<long long> fileInfoId;
    std::string fileType;  // "1" picture, "2" video, else a document
    std::string fileName;
    std::string downLoadUrl;  // below the learning server's download folder
    long long fileSize = 0;   // bytes; the expected total once a transfer reports it
    double downLoadProcess = 0;  // percent
    double downLoadRate = 0;     // bytes a second
    int downLoadState = None;
    std::string icon;
    // Where an interrupted download goes on from (the transfer's resume data, as text);
    // empty when there is none.
    std::string resumeData;

    // The record of a chapter, as a page hands it to the centre.
    static CacheFileRecord forFile(const FileInfoModel& file);
    // Where the finished file lies: the download folder, named after the file's
    // identity with the server file's extension, so files of one name never meet.
    std::string localUrl() const;

    HV_RECORD(CacheFileRecord, fileInfoId, fileType, fileName, downLoadUrl, fileSize, downLoadProcess, downLoadRate,
              downLoadState, icon, resumeData)
};

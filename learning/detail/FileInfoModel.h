#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Record.h"

// One file of a courseware as the learning server describes it (a chapter or an
// appendix) with the learner's study state in it. Replaced whole by each answer.
struct FileInfoModel {
    std::optional<long long> fileInfoId;  // the file's identity: downloads and page counts key on it
    std::string fileType;
    std::string fileName;
    std::string fileUrl;  // below the learning server's download folder
    std::string fileLevel;
    std::optional<long long> fileSize;  // bytes
    std::optional<long long> playTime;     // milliseconds
    std::optional<long long> studyLength;  // milliseconds
    std::optional<long long> studyRate;       // percent of this file
    std::optional<long long> totalStudyRate;  // percent of the whole courseware
    std::string isDownloadable;
    std::string isAllowClientCache;  // only "Y" allows keeping the file on the device
    std::string juriType;
    std::string type;  // "1" picture, "2" video, anything else a document
    std::string imageUrl;
    std::string coursewareType;
    std::string coursewareNo;
    std::string listType;
    std::optional<long long> itemNo;
    bool hasLearn = false;
    std::string fileNameShort;
    std::optional<long long> coursewareListId;
    std::optional<long long> userStuLogId;
    std::optional<long long> userStuLogDetailId;

    // Studied enough for the study row: a second of study, or the courseware done.
    bool isStudied() const { return studyLength.value_or(0) >= 1000 || totalStudyRate.value_or(0) == 100; }
    bool mayBeCached() const { return isAllowClientCache == "Y"; }
    // The row icon of a file kind.
    static const char* iconFor(const std::string& type) {
        return type == "1" ? "picture.png" : type == "2" ? "video.png" : "page.png";
    }

    HV_RECORD(FileInfoModel, fileInfoId, fileType, fileName, fileUrl, fileLevel, fileSize, playTime, studyLength,
              studyRate, totalStudyRate, isDownloadable, isAllowClientCache, juriType, type, imageUrl,
              coursewareType, coursewareNo, listType, itemNo, hasLearn, fileNameShort, coursewareListId,
              userStuLogId, userStuLogDetailId)
};

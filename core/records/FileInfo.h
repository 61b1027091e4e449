#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Record.h"

// One attachment file of a form or record. The stored file lives on the server at
// the download folder + filePath + "/" + fileName. No audit fields.
struct FileInfo {
    std::optional<long long> affixId;
    std::string fileOldName;  // the name the user uploaded
    std::optional<long long> itemNo;
    std::string fileName;     // the name the server stores it under
    std::string filePath;     // relative to the download folder
    std::string afffixGroupNo;
    std::string imgGroupNo;
    std::string imgInfoId;
    std::string imgUrl;       // the picture paths are returned as stored
    std::string middleImgUrl;
    std::string smallImgUrl;

    HV_RECORD(FileInfo, affixId, fileOldName, itemNo, fileName, filePath, afffixGroupNo, imgGroupNo, imgInfoId,
              imgUrl, middleImgUrl, smallImgUrl)
};

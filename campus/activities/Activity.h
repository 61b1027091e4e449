#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Json.h"
#include "platform/foundation/Record.h"

// One activity of the union programme: its sign-up period, places, contact, page and
// attachments, and whether the logged-in employee has signed up. `totalCount` is the
// total of the paged list (first record of a page).
struct Activity {
    std::string activityInfoId;  // the key (a number from the server is kept as its text)
    std::string activityName;
    std::string signStartTime, signEndTime;  // sign-up opens and closes
    std::string startTime, endTime;          // the activity itself
    std::optional<long long> enterLimit;     // places offered
    std::string htmlContentUrl;              // the page document, under the download folder
    std::string place;
    std::string adviceEmpNo, adviceEmpName, adviceTelephone;  // the contact
    std::string affixGroupNo;
    hv::Json affixList;  // the attachments ("affixId", "filePath", "fileName")
    std::string status;
    std::optional<long long> enterCount;  // sign-ups so far
    std::string coverImgPath;             // under "resources/download"
    std::string isEnter;                  // "Y" signed up, "N" not; missing when the server leaves it out
    std::optional<long long> totalCount;

    HV_RECORD(Activity, activityInfoId, activityName, signStartTime, signEndTime, startTime, endTime, enterLimit,
              htmlContentUrl, place, adviceEmpNo, adviceEmpName, adviceTelephone, affixGroupNo, affixList, status,
              enterCount, coverImgPath, isEnter, totalCount)

    bool signedUp() const { return isEnter == "Y"; }
};

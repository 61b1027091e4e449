#pragma once
#include <filesystem>

namespace hv::sandbox {

class Sandbox;

// The union's activities, seeded from "activities.json" of the data folder (outside
// the served folders): {"activities": [{... the activity's own keys, with
// "signStartInDays"/"signStartTime", "signEndInDays"/"signEndTime", "startInDays"/
// "startTime", "endInDays"/"endTime" counted from today ...}], "signUps": [{"empNo",
// "activityInfoId"}]}. The list pages ("limit") through them with the list's
// "totalCount" in each record and "isEnter" for the token's employee. The covers lie
// with the campus files ("activities/..."), which the canteen's routes serve.
void addActivityRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile);

}  // namespace hv::sandbox

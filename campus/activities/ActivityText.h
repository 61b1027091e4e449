#pragma once
#include <optional>
#include <string>

struct Activity;

// How the activity screens write an activity's facts.
class ActivityText {
public:
    // "yyyy.MM.dd-yyyy.MM.dd" of the sign-up period; "報名時間未確定" when a day does not read.
    static std::string signUpPeriod(const Activity& activity);
    // "N人"; a missing number counts as 0.
    static std::string people(const std::optional<long long>& count);
    // A file under the server's download folder.
    static std::string downloadUrl(const std::string& relativePath);
};

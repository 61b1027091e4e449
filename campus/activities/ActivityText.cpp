/*
 * Formats an activity's sign-up days, head count and file paths for display; nothing is kept
 * between calls.
 */
#include "campus/activities/ActivityText.h"

#include "campus/activities/Activity.h"
#include "core/AppDelegate.h"
#include "core/ServerDate.h"
#include "core/ServerRequest.h"

std::string ActivityText::signUpPeriod(const Activity& activity) {
    std::string start = ServerDate::reformat(activity.signStartTime, "yyyy.MM.dd");
    std::string end = ServerDate::reformat(activity.signEndTime, "yyyy.MM.dd");
    // One unreadable day drops the whole period, so a half range such as "2024.05.01-" never
    // shows.
    if (start.empty() || end.empty()) return "報名時間未確定";
    return start + "-" + end;
}

std::string ActivityText::people(const std::optional<long long>& count) {
    return std::to_string(count.value_or(0)) + "人";
}

std::string ActivityText::downloadUrl(const std::string& relativePath) {
    const auto& app = AppDelegate::shared();
    // Joined inside out: server base and download folder first, then the file.
    return ServerRequest::joinUrl(ServerRequest::joinUrl(app.baseUrlStr, app.baseDownLoadPathStr), relativePath);
}

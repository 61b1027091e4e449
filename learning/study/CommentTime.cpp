#include "learning/study/CommentTime.h"

#include "core/ServerDate.h"

std::string CommentTime::shown(const std::string& createDate) {
    ServerDate written(createDate);
    if (!written.valid()) return createDate;
    // Whole days compared at midnight, as the calendar of the device has them.
    const ServerDate today(ServerDate::now().day() + "T00:00:00");
    const ServerDate day(written.day() + "T00:00:00");
    const double apart = today.date()->timeIntervalSinceDate(*day.date());
    const std::string time = written.shown("HH:mm");
    if (apart == 0) return "今天 " + time;
    if (apart > 0 && written.day() == ServerDate(today.date()->dateByAddingTimeInterval(-86400)).day())
        return "昨天 " + time;
    return written.shown("yyyy-MM-dd HH:mm");
}

#include "campus/activities/SignUpWindow.h"

#include "campus/activities/Activity.h"
#include "core/ServerDate.h"

bool SignUpWindow::open(const Activity& activity, hv::Date now) {
    const ServerDate start(activity.signStartTime), end(activity.signEndTime);
    if (!start.valid() || !end.valid()) return false;
    // The last day counts whole, whatever hour the server wrote for it.
    const ServerDate lastDay = ServerDate::fromShown(end.day() + " 23:59:59", "yyyy-MM-dd HH:mm:ss");
    return lastDay.valid() && *start.date() <= now && now <= *lastDay.date();
}

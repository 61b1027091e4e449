#include "campus/activities/SignUpWindow.h"

#include "campus/activities/Activity.h"
#include "core/CampusCalendar.h"
#include "core/ServerDate.h"

bool SignUpWindow::open(const Activity& activity, hv::Date now) {
    const ServerDate start(activity.signStartTime), end(activity.signEndTime);
    if (!start.valid() || !end.valid()) return false;
    // Wall clocks compared as written ("yyyy-MM-dd HH:mm:ss" sorts as it reads): the
    // server's are the campus's, and so is "now" here, whatever the device's zone. The
    // last day counts whole, whatever hour the server wrote for it.
    const std::string campusNow = CampusCalendar::text(now, "yyyy-MM-dd HH:mm:ss");
    return start.dayAndTime() <= campusNow && campusNow <= end.day() + " 23:59:59";
}

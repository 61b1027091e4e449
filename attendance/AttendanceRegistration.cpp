/*
 * Fills the storyboard registry with factories for the attendance screens, each under a storyboard
 * and identifier pair. The controllers are made inside the factories, so each call gives a new one
 * and no state carries over from an earlier opening. Screens that need a starting value have a
 * factory that takes a JSON object and sets the value on the controller before returning it; the
 * others take nothing.
 */
#include "attendance/AttendanceRegistration.h"

#include "attendance/card/MealCardSpendingViewController.h"
#include "attendance/daily/AttendanceRecordsViewController.h"
#include "attendance/dorm/RoomTableViewController.h"
#include "attendance/entrance/EntranceTableViewController.h"
#include "attendance/health/HealthCheckTableViewController.h"
#include "attendance/leave/LeaveOverviewViewController.h"
#include "attendance/overtime/OvertimeTableViewController.h"
#include "attendance/stats/StatisticViewController.h"
#include "platform/ui/Storyboard.h"

// The string pairs are lookup keys, so a page that opens a screen has to use exactly the same
// text, including the spelling of "AttendenceNewViewController".
void registerAttendance() {
    using hv::Storyboard;
    // Screens made in code go under the frame's storyboard of direct screens.
    const char* direct = "Direct";
    // A message about a day hands its id over at creation ("msgId").
    Storyboard::registerController(direct, "AttendenceNewViewController",
                                   Storyboard::ValuesFactory([](const hv::Json& values) -> std::shared_ptr<hv::ViewController> {
                                       // Kept as the concrete type until setMsgId has been called;
                                       // the lambda's declared return type then converts it to the
                                       // base pointer.
                                       auto vc = std::make_shared<AttendanceRecordsViewController>();
                                       vc->setMsgId(hv::jsonText(values, "msgId"));
                                       return vc;
                                   }));
    // Identifier and class differ here: opening "CardNewViewController" gives a
    // MealCardSpendingViewController.
    Storyboard::registerController(direct, "CardNewViewController", [] { return std::make_shared<MealCardSpendingViewController>(); });
    const char* service = "Service";
    Storyboard::registerController(service, "Overtime", [] { return std::make_shared<OvertimeTableViewController>(); });
    Storyboard::registerController(service, "statistic", [] { return std::make_shared<StatisticViewController>(); });
    Storyboard::registerController(service, "Holiday", [] { return std::make_shared<LeaveOverviewViewController>(); });
    Storyboard::registerController(service, "Room", [] { return std::make_shared<RoomTableViewController>(); });
    // The card-exception form hands over its exception day ("exceptDate", "yyyy-MM-dd").
    Storyboard::registerController(
        EntranceTableViewController::kStoryboard, EntranceTableViewController::kIdentifier,
        Storyboard::ValuesFactory([](const hv::Json& values) -> std::shared_ptr<hv::ViewController> {
            auto vc = std::make_shared<EntranceTableViewController>();
            vc->setExceptDate(hv::jsonText(values, "exceptDate"));
            return vc;
        }));
    // The message centre hands over the message's id ("msgId").
    Storyboard::registerController(
        HealthCheckTableViewController::kStoryboard, HealthCheckTableViewController::kIdentifier,
        Storyboard::ValuesFactory([](const hv::Json& values) -> std::shared_ptr<hv::ViewController> {
            auto vc = std::make_shared<HealthCheckTableViewController>();
            vc->setMsgId(hv::jsonText(values, "msgId"));
            return vc;
        }));
}

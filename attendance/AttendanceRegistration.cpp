#include "attendance/AttendanceRegistration.h"

#include "attendance/card/CardNewViewController.h"
#include "attendance/daily/AttendenceNewViewController.h"
#include "platform/ui/Storyboard.h"

void registerAttendance() {
    using hv::Storyboard;
    // Screens made in code go under the frame's storyboard of direct screens.
    const char* direct = "Direct";
    // A message about a day hands its id over at creation ("msgId").
    Storyboard::registerController(direct, "AttendenceNewViewController",
                                   Storyboard::ValuesFactory([](const hv::Json& values) -> std::shared_ptr<hv::ViewController> {
                                       auto vc = std::make_shared<AttendenceNewViewController>();
                                       vc->setMsgId(hv::jsonText(values, "msgId"));
                                       return vc;
                                   }));
    Storyboard::registerController(direct, "CardNewViewController", [] { return std::make_shared<CardNewViewController>(); });
}

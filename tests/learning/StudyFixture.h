#pragma once
#include <memory>

#include "learning/detail/CoursewareDetailViewController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "tests/learning/DownloadsFixture.h"

namespace hv::test {

// The courseware page of KJ001 with one chapter (and the appendices given), for studying it: the demo learner is
// logged in, and a study report is answered with `reported` as the chapters.
class StudyFixture : public DownloadsFixture {
protected:
    std::shared_ptr<CoursewareDetailViewController> openDetail(const Json& chapter, const Json& reported,
                                                               const Json& appendices = Json::array()) {
        loginAs("A0001");
        answerAction("queryIosDetail.action", Json{{"courseware", {{"coursewareNo", "KJ001"}}},
                                                   {"courseList", Json::array({chapter})},
                                                   {"appendixList", appendices}});
        answerAction("queryCoursewareUserGrades.action", Json{{"total", 0}, {"coursewareGradeLogs", Json::array()}},
                     "POST");
        answerAction("updateCoursewareClickNum.action", Json::object(), "POST");
        answerAction("updateCoursewareListUserStuLog.action", Json{{"courseList", Json::array({reported})}}, "POST");
        auto vc = std::dynamic_pointer_cast<CoursewareDetailViewController>(
            Storyboard::storyboardWithName("CloudStudy")
                ->instantiateViewControllerWithIdentifier("coursewareDetailTVC", Json{{"coursewareNo", "KJ001"}}));
        window_ = show(vc);
        settle();
        return vc;
    }
    // What the page presents now, as the screen asked for.
    template <class Screen>
    static std::shared_ptr<Screen> presentedOn(ViewController& vc) {
        auto* shown = vc.presentedViewController();
        return shown ? std::dynamic_pointer_cast<Screen>(shown->shared_from_this()) : nullptr;
    }
    std::shared_ptr<Window> window_;
};

}  // namespace hv::test

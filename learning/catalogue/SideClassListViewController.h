#pragma once
#include <functional>
#include <memory>
#include <string>

#include "learning/catalogue/CoursewareClassModel.h"
#include "platform/ui/TableViewController.h"
#include "ui/lists/RecordList.h"

// The course classes as the main view of the side-menu container: the full list
// ("A"), or the class names in the strip beside the open attribute panel ("B") with
// the chosen class marked. Loaded each time it comes into view with a network.
class SideClassListViewController : public hv::TableViewController {
public:
    static constexpr const char* kOperation = "queryCoursewareClass.action";

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Run with the class number when a class is tapped (set by the container).
    std::function<void(const std::string&)> brigntSlidBlock;
    // Back to the full list.
    void hideFinished();

    const std::string& status() const { return status_; }
    const std::string& currentClassNo() const { return currentClassNo_; }
    const RecordList<CoursewareClassModel>& list() const { return *list_; }

private:
    void classesArrived(const hv::Json& answer);
    void classTapped(const CoursewareClassModel& courseClass);

    std::shared_ptr<RecordList<CoursewareClassModel>> list_;
    std::string status_ = "A";
    std::string currentClassNo_;
};

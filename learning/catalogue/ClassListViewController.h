#pragma once
#include <memory>

#include "learning/catalogue/CoursewareClassModel.h"
#include "platform/ui/TableViewController.h"
#include "ui/lists/RecordList.h"

// The course classes by name, loaded once per screen; a class opens its courseware.
class ClassListViewController : public hv::TableViewController {
public:
    static constexpr const char* kOperation = "queryCoursewareClass.action";

    void viewDidLoad() override;
    void queryClassify();

    const RecordList<CoursewareClassModel>& list() const { return *list_; }

private:
    void classesArrived(const hv::Json& answer);
    void openClass(const CoursewareClassModel& courseClass);

    std::shared_ptr<RecordList<CoursewareClassModel>> list_;
};

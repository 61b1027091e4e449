/*
 * Fetches the course classes with a GET as the screen loads and shows their names as rows; a
 * tapped row pushes the courseware screen for that class. The answer passes through classesArrived
 * to the list, so viewDidLoad has to build list_ before it sends the request.
 */
#include "learning/catalogue/ClassListViewController.h"

#include "core/Navigator.h"
#include "core/ServerRequest.h"
#include "learning/LearningBoard.h"
#include "learning/catalogue/ClassCoursewareViewController.h"
#include "platform/ui/TableView.h"

void ClassListViewController::viewDidLoad() {
    setTitle("分類");
    list_ = RecordList<CoursewareClassModel>::handed(*this, {});
    list_->cell = [](hv::TableView& table, const CoursewareClassModel& courseClass) {
        auto cell = table.dequeueReusableCellWithIdentifier("classifyNewCell");
        if (!cell) cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, "classifyNewCell");
        // Set for reused and new rows alike, since a reused row comes back with the text of the
        // class it showed before.
        cell->setAccessoryType(hv::TableViewCell::AccessoryType::DisclosureIndicator);
        cell->textLabel()->setText(courseClass.className);
        return cell;
    };
    list_->onSelect(this, &ClassListViewController::openClass);
    queryClassify();
}

void ClassListViewController::queryClassify() {
    ServerRequest::get(kOperation).learning().loginOnExpiry().send(this, &ClassListViewController::classesArrived);
}

void ClassListViewController::classesArrived(const hv::Json& answer) { list_->show(answer); }

void ClassListViewController::openClass(const CoursewareClassModel& courseClass) {
    // The new screen takes both values from the tapped record: classNo picks the courseware,
    // className is just the title.
    Navigator::push<ClassCoursewareViewController>(
        *this, LearningBoard::kStoryboard, LearningBoard::kClassCourseware, [&](ClassCoursewareViewController& list) {
            list.setClassNo(courseClass.classNo);
            list.setTitle(courseClass.className);
        });
}

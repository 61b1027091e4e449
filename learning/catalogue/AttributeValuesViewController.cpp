/*
 * Shows values it was given, with no request of its own, and opens the courseware list for the one
 * tapped. The attribute's number and the class are only carried through to that list.
 */
#include "learning/catalogue/AttributeValuesViewController.h"

#include "core/Navigator.h"
#include "learning/LearningBoard.h"
#include "learning/catalogue/AttributeCoursewareViewController.h"

AttributeValuesViewController::AttributeValuesViewController() { setHidesBottomBarWhenPushed(true); }

void AttributeValuesViewController::setAttribute(std::vector<CourseTypeAttrValModel> values, std::string attrItemNo,
                                                 std::string classNo) {
    values_ = std::move(values);
    attrItemNo_ = std::move(attrItemNo);
    classNo_ = std::move(classNo);
    // Before the view loads there is no list yet; the values wait in values_ and viewDidLoad shows
    // them.
    if (list_) list_->setRows(values_);
}

void AttributeValuesViewController::viewDidLoad() {
    list_ = RecordList<CourseTypeAttrValModel>::handed(*this, {});
    list_->text = [](const CourseTypeAttrValModel& value) { return value.attrVal; };
    list_->onSelect(this, &AttributeValuesViewController::valueTapped);
    list_->setRows(values_);
}

void AttributeValuesViewController::valueTapped(const CourseTypeAttrValModel& value) {
    attrValue_ = value.attrVal;
    Navigator::push<AttributeCoursewareViewController>(
        *this, LearningBoard::kStoryboard, LearningBoard::kAttributeCourseware,
        [&](AttributeCoursewareViewController& result) {
            // The query is set on the new page before its title, from the members kept here; the
            // page asks the server when it appears.
            result.setQuery(attrItemNo_, attrValue_, classNo_);
            result.setTitle(attrValue_);
        });
}

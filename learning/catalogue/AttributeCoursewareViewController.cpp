/*
 * Lists the courseware that has one attribute value within one class. The opener hands over the
 * three keys with setQuery, viewDidLoad builds the list, and each appearance asks for it anew.
 */
#include "learning/catalogue/AttributeCoursewareViewController.h"

AttributeCoursewareViewController::AttributeCoursewareViewController() { setHidesBottomBarWhenPushed(true); }

void AttributeCoursewareViewController::setQuery(std::string attrItemNo, std::string attrValue, std::string classNo) {
    attrItemNo_ = std::move(attrItemNo);
    attrValue_ = std::move(attrValue);
    classNo_ = std::move(classNo);
}

void AttributeCoursewareViewController::viewDidLoad() {
    list_ = CoursewareList::make(*this, {.operation = kOperation});
    // Reads the keys when it is called, so setQuery has to come before the first appearance.
    list_->params = [this] {
        return hv::Json{{"classNo", classNo_}, {"itemNo", attrItemNo_}, {"itemVal", attrValue_}};
    };
}

void AttributeCoursewareViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    // Page 1 again on every visit, the return from a detail page included.
    list_->refresh();
}

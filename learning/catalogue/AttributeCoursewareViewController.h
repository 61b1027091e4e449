#pragma once
#include <memory>
#include <string>

#include "learning/catalogue/CoursewareList.h"
#include "platform/ui/TableViewController.h"

// The courseware of a class that has one value of a type attribute, ten a page.
class AttributeCoursewareViewController : public hv::TableViewController {
public:
    static constexpr const char* kOperation = "queryCoursewareByAttrItemAndValue.action";

    AttributeCoursewareViewController();
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void setQuery(std::string attrItemNo, std::string attrValue, std::string classNo);
    CoursewareList::List& list() { return *list_; }

private:
    std::string attrItemNo_, attrValue_, classNo_;
    std::shared_ptr<CoursewareList::List> list_;
};

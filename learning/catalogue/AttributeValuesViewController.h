/*
 * Keeps the values, the attribute's number and the class together, so that a tap can form a
 * complete query. The attribute may be set before or after the view loads, and attrValue() stays
 * empty until a value is tapped.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "learning/catalogue/CourseTypeAttrValModel.h"
#include "platform/ui/TableViewController.h"
#include "ui/lists/RecordList.h"

// The values of one type attribute; a value lists the courseware that has it.
class AttributeValuesViewController : public hv::TableViewController {
public:
    AttributeValuesViewController();
    void viewDidLoad() override;

    void setAttribute(std::vector<CourseTypeAttrValModel> values, std::string attrItemNo, std::string classNo);
    const std::string& attrValue() const { return attrValue_; }

private:
    void valueTapped(const CourseTypeAttrValModel& value);

    std::vector<CourseTypeAttrValModel> values_;
    std::string attrItemNo_, classNo_, attrValue_;
    std::shared_ptr<RecordList<CourseTypeAttrValModel>> list_;
};

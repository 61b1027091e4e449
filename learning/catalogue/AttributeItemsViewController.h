#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "learning/catalogue/CourseTypeAttrItemModel.h"
#include "platform/ui/TableViewController.h"
#include "ui/lists/RecordList.h"

// The type attributes of one class, in the side-menu container's panel.
class AttributeItemsViewController : public hv::TableViewController {
public:
    static constexpr const char* kOperation = "queryCoursewareTypeAttr.action";

    void viewDidLoad() override;

    void setClassNo(std::string classNo) { classNo_ = std::move(classNo); }
    const std::string& classNo() const { return classNo_; }
    // Asks for the attributes of the class set.
    void queryCourseAttrItem();
    // Run with the item's values, its number as text and its class when an item is tapped.
    std::function<void(const std::vector<CourseTypeAttrValModel>&, const std::string&, const std::string&)>
        classifySelectedBlock;

    const RecordList<CourseTypeAttrItemModel>& list() const { return *list_; }
    // The name of the item tapped last, for the title of its values.
    const std::string& chosenName() const { return chosenName_; }

private:
    void itemsArrived(const hv::Json& answer);
    void itemTapped(const CourseTypeAttrItemModel& item);

    std::string classNo_, chosenName_;
    std::shared_ptr<RecordList<CourseTypeAttrItemModel>> list_;
};

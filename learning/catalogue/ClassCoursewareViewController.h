#pragma once
#include <memory>
#include <string>
#include <vector>

#include "learning/catalogue/CoursewareList.h"
#include "learning/catalogue/FilterOptions.h"
#include "learning/catalogue/TypeAttrVal.h"
#include "platform/ui/ViewController.h"
#include "ui/menus/SideFilterPanel.h"

namespace hv {
class TableView;
}
class FlatSegmentedControl;
class TrailingImageButton;

// The courseware of one course class in three orders (newest, most viewed, best
// rated), ten a page, narrowed by the side filter panel: one option per attribute of
// the class. The list keeps its confirmed filter across orders and pull-downs.
class ClassCoursewareViewController : public hv::ViewController, public SideFilterPanelDelegate {
public:
    static constexpr const char* kPlainOperation = "queryCategoryCoursewares.action";
    static constexpr const char* kFilteredOperation = "filterCourseware.action";
    static constexpr const char* kOptionsOperation = "queryFilterParams.action";

    ClassCoursewareViewController();
    ~ClassCoursewareViewController() override;

    void setClassNo(std::string classNo) { classNo_ = std::move(classNo); }
    const std::string& classNo() const { return classNo_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // The order bar's action.
    void segmentValueChange();
    // The panel's "確定" and "重置".
    void checkBtnClickWithArr(const std::vector<hv::IndexPath>& chosen) override;
    void resetBtnClick() override {}

    const std::string& orderType() const { return orderType_; }
    const std::vector<TypeAttrVal>& typeAttrArray() const { return typeAttrArray_; }
    CoursewareList::List& list() { return *list_; }
    const std::shared_ptr<SideFilterPanel>& sideBar() const { return sideBar_; }
    const std::shared_ptr<FlatSegmentedControl>& segment() const { return segment_; }
    const std::shared_ptr<TrailingImageButton>& filterBtn() const { return filterBtn_; }
    const std::shared_ptr<hv::TableView>& tableView() const { return tableView_; }

private:
    void queryCourseAttrItem();
    void optionsArrived(const hv::Json& answer);
    bool filtered() const { return !typeAttrArray_.empty(); }

    std::string classNo_;
    std::string orderType_ = "1";
    std::vector<TypeAttrVal> typeAttrArray_;  // the confirmed filter
    FilterOptions::Groups options_;           // what the panel shows
    std::shared_ptr<CoursewareList::List> list_;
    std::shared_ptr<SideFilterPanel> sideBar_;
    std::shared_ptr<FlatSegmentedControl> segment_;
    std::shared_ptr<TrailingImageButton> filterBtn_;
    std::shared_ptr<hv::TableView> tableView_;
};

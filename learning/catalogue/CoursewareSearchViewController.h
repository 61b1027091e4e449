#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/SearchHistory.h"
#include "learning/catalogue/CoursewareList.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

namespace hv {
class Button;
}
class FlatSegmentedControl;

// Searches the catalogue by a key text in three orders, ten results a page. While the
// search bar is edited it offers the texts searched before (shared with the mall's
// search), filtered by what is typed, with a button that clears them.
class CoursewareSearchViewController : public hv::ViewController,
                                       public hv::TextFieldDelegate,
                                       public hv::TableViewDataSource,
                                       public hv::TableViewDelegate {
public:
    static constexpr const char* kOperation = "searchCoursewares.action";

    void viewDidLoad() override;

    void searchBarSearchButtonClicked();
    // The typed text changed: the history rows follow it.
    void filterContentForSearchText(const std::string& text);
    // Clears the history.
    void btnClick();
    void segmentValueChange();

    // search bar
    void textFieldDidBeginEditing(hv::TextField&) override;
    bool textFieldShouldReturn(hv::TextField&) override;
    // history table
    std::size_t numberOfSectionsInTableView(hv::TableView&) override { return 2; }
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t section) override;
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    void didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;

    const std::string& searchString() const { return searchString_; }
    const std::string& orderType() const { return orderType_; }
    const std::vector<std::string>& queryArr() const { return queryArr_; }
    const SearchHistory& history() const { return history_; }
    bool hasQuery() const { return hasQuery_; }
    bool isSuggesting() const;
    CoursewareList::List& list() { return *list_; }
    const std::shared_ptr<hv::TextField>& searchBar() const { return searchBar_; }
    const std::shared_ptr<FlatSegmentedControl>& segment() const { return segment_; }

private:
    void setSuggesting(bool on);
    void search();

    SearchHistory history_;
    std::string searchString_;
    std::string orderType_ = "1";
    bool hasQuery_ = false;
    std::vector<std::string> queryArr_;
    std::shared_ptr<CoursewareList::List> list_;
    std::shared_ptr<hv::TextField> searchBar_;
    std::shared_ptr<hv::TableView> results_, suggestions_;
    std::shared_ptr<FlatSegmentedControl> segment_;
    std::shared_ptr<hv::Button> clearButton_;
};

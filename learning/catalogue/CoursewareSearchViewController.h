#pragma once
#include <memory>
#include <string>
#include <vector>

#include "learning/catalogue/CoursewareList.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "ui/search/SearchHistoryTable.h"

class FlatSegmentedControl;

// Searches the catalogue by a key text in three orders, ten results a page. While the
// search bar is edited it offers the texts searched before (shared with the mall's
// search), filtered by what is typed, with a button that clears them.
class CoursewareSearchViewController : public hv::ViewController, public hv::TextFieldDelegate {
public:
    static constexpr const char* kOperation = "searchCoursewares.action";

    void viewDidLoad() override;

    void searchBarSearchButtonClicked();
    // The typed text changed: the history rows follow it.
    void filterContentForSearchText(const std::string& text);
    void segmentValueChange();

    // search bar
    void textFieldDidBeginEditing(hv::TextField&) override;
    bool textFieldShouldReturn(hv::TextField&) override;

    const std::string& searchString() const { return searchString_; }
    const std::string& orderType() const { return orderType_; }
    const std::vector<std::string>& queryArr() const { return suggestions_->queryArr(); }
    const SearchHistory& history() const { return suggestions_->history(); }
    bool hasQuery() const { return hasQuery_; }
    bool isSuggesting() const;
    CoursewareList::List& list() { return *list_; }
    const std::shared_ptr<hv::TextField>& searchBar() const { return searchBar_; }
    const std::shared_ptr<FlatSegmentedControl>& segment() const { return segment_; }

private:
    void setSuggesting(bool on);
    void search();
    void historyPicked(const std::string& text);

    std::string searchString_;
    std::string orderType_ = "1";
    bool hasQuery_ = false;
    std::shared_ptr<CoursewareList::List> list_;
    std::shared_ptr<hv::TextField> searchBar_;
    std::shared_ptr<hv::TableView> results_;
    std::shared_ptr<SearchHistoryTable> suggestions_;
    std::shared_ptr<FlatSegmentedControl> segment_;
};

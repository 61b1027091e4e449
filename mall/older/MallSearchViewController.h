#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/SearchBar.h"
#include "platform/ui/ViewController.h"

class SearchHistoryTable;

// The keyword page of the older mall front page: a search bar over the texts searched
// before (the history the courseware search shares), filtered while typing, with a
// button that clears them. A searched or picked text goes back to the opener.
class MallSearchViewController : public hv::ViewController, public hv::SearchBarDelegate {
public:
    static constexpr const char* kStoryboard = "Groupon";
    static constexpr const char* kIdentifier = "searchView";
    static constexpr double kSearchBarHeight = 44;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Called with the chosen text as the page goes back.
    std::function<void(const std::string&)> searchCondition;

    // The typed text changed: the rows follow it (all of them for no text).
    void filterContentForSearchText(const std::string& text);

    const std::shared_ptr<hv::SearchBar>& searchBar() const { return searchBar_; }
    const std::shared_ptr<SearchHistoryTable>& history() const { return history_; }

    // hv::SearchBarDelegate
    void searchBarTextDidChange(hv::SearchBar&, const std::string& text) override;
    void searchBarSearchButtonClicked(hv::SearchBar&) override;

private:
    void choose(const std::string& term);

    std::shared_ptr<hv::SearchBar> searchBar_;
    std::shared_ptr<SearchHistoryTable> history_;
};

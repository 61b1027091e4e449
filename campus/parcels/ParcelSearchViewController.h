#pragma once
#include <memory>
#include <string>
#include <vector>

#include "campus/parcels/Parcel.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "ui/search/SearchHistoryTable.h"

class ParcelDetailViewController;
class ParcelResultsView;

// Searches the parcel room by a free text, ten parcels a page. While the search bar is
// edited it offers the texts searched before (a history of its own, oldest first, no
// limit), filtered by what is typed, with a button that clears them.
class ParcelSearchViewController : public hv::ViewController, public hv::TextFieldDelegate {
public:
    static constexpr const char* kStoryboard = "Service";
    static constexpr const char* kIdentifier = "expSearch";
    static constexpr const char* kHistoryFile = "expressSearches.plist";

    ParcelSearchViewController();
    ~ParcelSearchViewController() override;

    // Documents/expressSearches.plist.
    static std::string historyPath();
    // What the page request sends as "condition": the key escaped, or "" for none.
    static std::string condition(const std::string& searchKey);

    void viewDidLoad() override;

    // The keyboard's search button.
    void searchBarSearchButtonClicked();
    // The typed text changed: the history rows follow it.
    void filterContentForSearchText(const std::string& text);

    // search bar
    void textFieldDidBeginEditing(hv::TextField&) override;
    bool textFieldShouldReturn(hv::TextField&) override;

    const std::string& searchKey() const { return searchKey_; }
    const std::vector<std::string>& queryArr() const { return suggestions_->queryArr(); }
    const SearchHistory& history() const { return suggestions_->history(); }
    bool isSuggesting() const;
    const std::shared_ptr<hv::TextField>& searchBar() const { return searchBar_; }
    ParcelResultsView& searchTableView() { return *searchTableView_; }

private:
    void setSuggesting(bool on);
    void historyPicked(const std::string& text);
    void openDetail(const Parcel& parcel);

    std::string searchKey_;
    std::shared_ptr<hv::TextField> searchBar_;
    std::shared_ptr<ParcelResultsView> searchTableView_;
    std::shared_ptr<SearchHistoryTable> suggestions_;
    std::shared_ptr<ParcelDetailViewController> detailsCon_;
};

#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/records/HtmlDoc.h"
#include "news/columns/AnnounceListView.h"
#include "news/search/AnnounceSearchHistory.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

namespace hv {
class Button;
}

// Searches all announcements by a key. While the search bar is being edited, the keys
// searched before (filtered by what is typed) are offered with a button that clears
// them; a search fills a paged result list whose rows open the announcement.
class AnnounceSearchViewController : public hv::ViewController,
                                     public AnnounceListViewDelegate,
                                     public hv::TextFieldDelegate,
                                     public hv::TableViewDataSource,
                                     public hv::TableViewDelegate {
public:
    static constexpr const char* kStoryboard = "Announcement";
    static constexpr const char* kIdentifier = "AnnounceSearchViewController";

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    // The search button of the bar.
    void searchBarSearchButtonClicked();
    // The typed text changed: the suggestions follow it.
    void shouldReloadTableForSearchString(const std::string& text);
    // Clears the history.
    void btnClick();

    // result list
    void announcementChosen(const HtmlDoc& doc) override;
    // search bar
    void textFieldDidBeginEditing(hv::TextField&) override;
    bool textFieldShouldReturn(hv::TextField&) override;
    // suggestion table
    std::size_t numberOfSectionsInTableView(hv::TableView&) override { return 2; }
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t section) override;
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    void didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;

    const std::string& searchKey() const { return searchKey_; }
    const std::vector<std::string>& queryArr() const { return queryArr_; }
    const AnnounceSearchHistory& history() const { return history_; }
    const std::shared_ptr<AnnounceListView>& customTableView() const { return customTableView_; }
    const std::shared_ptr<hv::TextField>& searchBar() const { return searchBar_; }
    bool isSuggesting() const;

private:
    void setSuggesting(bool on);
    void search(const std::string& key);

    AnnounceSearchHistory history_;
    std::string searchKey_;
    std::vector<std::string> queryArr_;
    std::shared_ptr<AnnounceListView> customTableView_;
    std::shared_ptr<hv::TextField> searchBar_;
    std::shared_ptr<hv::TableView> suggestions_;
    std::shared_ptr<hv::Button> clearButton_;
};

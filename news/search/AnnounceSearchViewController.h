#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/records/HtmlDoc.h"
#include "news/columns/AnnounceListView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "ui/search/SearchHistoryTable.h"

// Searches all announcements by a key. While the search bar is being edited, the keys
// searched before (filtered by what is typed) are offered with a button that clears
// them; a search fills a paged result list whose rows open the announcement.
class AnnounceSearchViewController : public hv::ViewController,
                                     public AnnounceListViewDelegate,
                                     public hv::TextFieldDelegate {
public:
    static constexpr const char* kStoryboard = "Announcement";
    static constexpr const char* kIdentifier = "AnnounceSearchViewController";
    // The keys searched before, kept in "accountSearches.plist" in Documents: the most
    // recent first, each once, at most kMaxKeys.
    static constexpr std::size_t kMaxKeys = 20;
    static SearchHistory makeHistory();

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    // The search button of the bar.
    void searchBarSearchButtonClicked();
    // The typed text changed: the suggestions follow it.
    void shouldReloadTableForSearchString(const std::string& text);

    // result list
    void announcementChosen(const HtmlDoc& doc) override;
    // search bar
    void textFieldDidBeginEditing(hv::TextField&) override;
    bool textFieldShouldReturn(hv::TextField&) override;

    const std::string& searchKey() const { return searchKey_; }
    const std::vector<std::string>& queryArr() const { return suggestions_->queryArr(); }
    const SearchHistory& history() const { return suggestions_->history(); }
    const std::shared_ptr<AnnounceListView>& customTableView() const { return customTableView_; }
    const std::shared_ptr<hv::TextField>& searchBar() const { return searchBar_; }
    bool isSuggesting() const;

private:
    void setSuggesting(bool on);
    void search(const std::string& key);
    void historyPicked(const std::string& key);
    // The kept keys containing `text`; all of them for "".
    std::vector<std::string> suggestionsFor(const std::string& text) const;

    std::string searchKey_;
    std::shared_ptr<AnnounceListView> customTableView_;
    std::shared_ptr<hv::TextField> searchBar_;
    std::shared_ptr<SearchHistoryTable> suggestions_;
};

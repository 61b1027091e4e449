/*
 * Runs the announcement search screen: a text field above two tables that share the space below
 * it, past keys and results. setSuggesting shows one table and hides the other. Typing filters the
 * past keys; Return or a picked key sets searchKey_, switches to the results and starts a search.
 * A chosen announcement opens in the detail screen.
 */
#include "news/search/AnnounceSearchViewController.h"

#include "core/MixUtil.h"
#include "core/Navigator.h"
#include "platform/core/Guarded.h"
#include "platform/core/Log.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "ui/lists/PagedList.h"

namespace {

// Spaces and tabs only; line breaks stay.
std::string trimSearchKey(const std::string& text) {
    // For " a b\t", first is 1 and last is 3, so 3 characters are kept: "a b". Text of blanks only
    // gives an empty key.
    auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

}  // namespace

SearchHistory AnnounceSearchViewController::makeHistory() {
    return SearchHistory(MixUtil::getDocumentDirectory() + "/accountSearches.plist", SearchHistory::Order::NewestFirst,
                         kMaxKeys);
}

std::vector<std::string> AnnounceSearchViewController::suggestionsFor(const std::string& text) const {
    return text.empty() ? history().searches() : history().matching(text);
}

void AnnounceSearchViewController::viewDidLoad() {
    setTitle("搜索");
    auto screen = hv::Screen::bounds().size;

    searchBar_ = std::make_shared<hv::TextField>(hv::Rect(0, 0, screen.width, 44));
    searchBar_->setPlaceholder("搜索公告");
    searchBar_->setDelegate(hv::sharedFrom(this));
    searchBar_->addTarget(hv::ControlEvent::EditingChanged, hv::guarded(this, [this](hv::Control&) {
        shouldReloadTableForSearchString(searchBar_->text());
    }));
    view()->addSubview(searchBar_);

    auto owner = std::static_pointer_cast<AnnounceSearchViewController>(shared_from_this());
    customTableView_ = AnnounceListView::forSearch(hv::Rect(0, 44, screen.width, screen.height - 64 - 64), owner, owner);
    view()->addSubview(customTableView_);

    // Added after the result list and over the same area, so the past keys lie on top when the
    // screen opens.
    suggestions_ = SearchHistoryTable::make(hv::Rect(0, 44, screen.width, screen.height - 64 - 44), makeHistory());
    suggestions_->show(suggestions_->history().searches());
    suggestions_->picked = hv::guarded(this, [this](const std::string& key) { historyPicked(key); });
    view()->addSubview(suggestions_->table());
}

void AnnounceSearchViewController::viewDidAppear(bool animated) {
    hv::ViewController::viewDidAppear(animated);
    searchBar_->becomeFirstResponder();
}

// Also false before viewDidLoad has made the table.
bool AnnounceSearchViewController::isSuggesting() const { return suggestions_ && !suggestions_->table()->isHidden(); }

void AnnounceSearchViewController::setSuggesting(bool on) {
    suggestions_->table()->setHidden(!on);
    customTableView_->setHidden(on);
    if (on) suggestions_->table()->reloadData();
    else searchBar_->resignFirstResponder();
}

// Coming back to the field after a search shows the keys that match the text still in it.
void AnnounceSearchViewController::textFieldDidBeginEditing(hv::TextField& field) {
    suggestions_->show(suggestionsFor(field.text()));
    setSuggesting(true);
}

bool AnnounceSearchViewController::textFieldShouldReturn(hv::TextField&) {
    searchBarSearchButtonClicked();
    return false;
}

void AnnounceSearchViewController::shouldReloadTableForSearchString(const std::string& text) {
    suggestions_->show(suggestionsFor(text));
}

void AnnounceSearchViewController::searchBarSearchButtonClicked() {
    searchKey_ = trimSearchKey(searchBar_->text());
    auto& history = suggestions_->history();
    // Searching again for the key at the front skips the add and its file write.
    if (history.searches().empty() || history.searches().front() != searchKey_) {
        if (history.add(searchKey_)) suggestions_->show(history.searches());
        else hv::Log::line("search history not written");
    }
    setSuggesting(false);
    // An empty key closes the suggestions but sends no search.
    if (!searchKey_.empty()) search(searchKey_);
}

void AnnounceSearchViewController::search(const std::string& key) {
    // The server takes the key in the escape form, which the query then encodes again.
    customTableView_->setSearchKey(MixUtil::escape(key).value_or(""));
    // The refresh starts only after the key is set, so that the load runs with the new one.
    customTableView_->beginToRefresh();
}

// Bypasses searchBarSearchButtonClicked, so a picked key is not added again and keeps its place in
// the history.
void AnnounceSearchViewController::historyPicked(const std::string& key) {
    searchKey_ = key;
    searchBar_->setText(searchKey_);
    setSuggesting(false);
    search(searchKey_);
}

void AnnounceSearchViewController::announcementChosen(const HtmlDoc& doc) {
    // The announcement travels as JSON under "htmDoc", the same key the comments list uses for
    // this screen.
    Navigator::push(*this, kStoryboard, "DetailViewController", hv::Json{{"htmDoc", hv::recordToJson(doc)}});
}

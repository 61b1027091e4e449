#include "mall/older/MallSearchViewController.h"

#include "core/SearchHistory.h"
#include "platform/core/Guarded.h"
#include "platform/core/Log.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "ui/search/SearchHistoryTable.h"

void MallSearchViewController::viewDidLoad() {
    hv::ViewController::viewDidLoad();
    setTitle("搜索");
    const auto size = hv::Screen::mainSize();
    searchBar_ = hv::SearchBar::make(hv::Rect(0, 0, size.width, kSearchBarHeight));
    searchBar_->showsCancelWhileEditing = false;
    searchBar_->setPlaceholder("搜索商家或優惠");
    searchBar_->setDelegate(std::shared_ptr<hv::SearchBarDelegate>(hv::sharedFrom(this)));
    view()->addSubview(searchBar_);
    // Read from the file on every visit: the page is made anew for each.
    history_ = SearchHistoryTable::make(
        hv::Rect(0, kSearchBarHeight, size.width, size.height - 64 - kSearchBarHeight), SearchHistory());
    history_->picked = hv::guarded(this, [this](const std::string& text) { choose(text); });
    history_->table()->setHidden(false);
    view()->addSubview(history_->table());
}

void MallSearchViewController::viewWillAppear(bool animated) {
    hv::ViewController::viewWillAppear(animated);
    searchBar_->setText("");
    filterContentForSearchText("");
}

void MallSearchViewController::filterContentForSearchText(const std::string& text) {
    const auto& kept = history_->history();
    history_->show(text.empty() ? kept.searches() : kept.matching(text));
}

void MallSearchViewController::searchBarTextDidChange(hv::SearchBar&, const std::string& text) {
    filterContentForSearchText(text);
}

void MallSearchViewController::searchBarSearchButtonClicked(hv::SearchBar&) {
    const std::string term = searchBar_->text();
    // A failed write keeps the term in memory; the rows stay as they were.
    if (history_->history().add(term)) history_->show(history_->history().searches());
    else hv::Log::line("search history not written");
    choose(term);
}

void MallSearchViewController::choose(const std::string& term) {
    // The opener hears the term before it shows again: its return sends it at once.
    // Copies: going back may end the page.
    auto report = searchCondition;
    const std::string chosen = term;
    if (report) report(chosen);
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

/*
 * Runs a key search over the courseware and swaps the result list with the search history while
 * the bar is edited. A key from the bar or a history row ends up in searchString_, and search()
 * reloads from page 1; the list reads that key and orderType_ through its params function.
 * hasQuery_ turns true at the list's first change and from then on lets the order bar show
 * whenever the history is hidden.
 */
#include "learning/catalogue/CoursewareSearchViewController.h"

#include "core/ServerRequest.h"
#include "platform/core/Guarded.h"
#include "platform/core/Log.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "ui/bars/FlatSegmentedControl.h"

namespace {
constexpr double kSearchBarHeight = 44, kOrderBarHeight = 37;
}  // namespace

void CoursewareSearchViewController::viewDidLoad() {
    setTitle("搜索");
    view()->setBackgroundColor(hv::Color::white());
    const auto screen = hv::Screen::bounds().size;
    const double w = screen.width, h = screen.height;

    searchBar_ = std::make_shared<hv::TextField>(hv::Rect(0, 0, w, kSearchBarHeight));
    searchBar_->setPlaceholder("搜索課件");
    searchBar_->setDelegate(hv::sharedFrom(this));
    searchBar_->addTarget(hv::ControlEvent::EditingChanged, hv::guarded(this, [this](hv::Control&) {
        filterContentForSearchText(searchBar_->text());
    }));
    view()->addSubview(searchBar_);

    // The order bar shows from the first answer on.
    segment_ = std::make_shared<FlatSegmentedControl>(std::vector<std::string>{"最新", "熱門", "好評"});
    // The bar spans 45 to 80, inside the 37 reserved below the search bar, so the results can
    // begin at 44 + 37 = 81.
    segment_->setFrame(hv::Rect(0, kSearchBarHeight + 1, w, 35));
    segment_->setFontSize(15);
    segment_->setSelectedSegmentIndex(0);
    segment_->setHidden(true);
    segment_->addTarget(hv::ControlEvent::ValueChanged,
                        hv::guarded(this, [this](hv::Control&) { segmentValueChange(); }));
    view()->addSubview(segment_);

    results_ = std::make_shared<hv::TableView>(hv::Rect(0, kSearchBarHeight, w, h - 64 - kSearchBarHeight));
    view()->addSubview(results_);
    list_ = CoursewareList::make(*this, results_,
                                 {.operation = kOperation, .line = [this] {
                                      // Newest-first rows show when they were created, the other
                                      // two orders show views.
                                      return orderType_ == "1" ? CoursewareCell::Line::CreationTime
                                                               : CoursewareCell::Line::Clicks;
                                  }});
    list_->params = [this] { return hv::Json{{"searchKey", searchString_}, {"orderType", orderType_}}; };
    // Replaces the hook set by CoursewareList::make, hence learning() again beside the busy text.
    list_->paging().adjustRequest = [](ServerRequest& request) { request.learning().busy("查詢中，請稍候..."); };
    // Acts on the first change only: the results' top moves from 44 to 81 and their height shrinks
    // by the same 37, making room for the order bar.
    list_->changed = [this, w, h] {
        if (hasQuery_) return;
        hasQuery_ = true;
        segment_->setHidden(false);
        const double top = kSearchBarHeight + kOrderBarHeight;
        results_->setFrame(hv::Rect(0, top, w, h - 64 - top));
    };

    suggestions_ =
        SearchHistoryTable::make(hv::Rect(0, kSearchBarHeight, w, h - 64 - kSearchBarHeight), SearchHistory());
    suggestions_->picked = hv::guarded(this, [this](const std::string& text) { historyPicked(text); });
    view()->addSubview(suggestions_->table());
}

// The null check lets this be asked before viewDidLoad has built the history table.
bool CoursewareSearchViewController::isSuggesting() const { return suggestions_ && !suggestions_->table()->isHidden(); }

void CoursewareSearchViewController::setSuggesting(bool on) {
    suggestions_->table()->setHidden(!on);
    // The history stands in the results' place while the bar is edited.
    results_->setHidden(on);
    // Before the first answer the order bar stays hidden even when editing ends.
    segment_->setHidden(on || !hasQuery_);
    if (!on) searchBar_->resignFirstResponder();
}

void CoursewareSearchViewController::textFieldDidBeginEditing(hv::TextField& field) {
    // Filters by the text already in the bar, so returning to an earlier key offers its matches at
    // once.
    suggestions_->show(suggestions_->history().matching(field.text()));
    setSuggesting(true);
}

bool CoursewareSearchViewController::textFieldShouldReturn(hv::TextField&) {
    searchBarSearchButtonClicked();
    return false;
}

void CoursewareSearchViewController::filterContentForSearchText(const std::string& text) {
    suggestions_->show(suggestions_->history().matching(text));
}

void CoursewareSearchViewController::searchBarSearchButtonClicked() {
    searchString_ = searchBar_->text();
    auto& history = suggestions_->history();
    // A text already in the history is not added again. If writing a new one fails, that is logged
    // and the search still runs.
    if (!history.contains(searchString_)) {
        if (history.add(searchString_)) suggestions_->show(history.searches());
        else hv::Log::line("search history not written");
    }
    setSuggesting(false);
    search();
}

void CoursewareSearchViewController::search() {
    // Nothing to look for: the list stays as it is.
    if (searchString_.empty() || searchString_ == "null") return;
    // Page 1 at once: an answer still due for another key or order is dropped.
    list_->paging().headerRefreshing();
}

void CoursewareSearchViewController::segmentValueChange() {
    static constexpr const char* kOrders[] = {"1", "2", "3"};
    int index = segment_->selectedSegmentIndex();
    // Index 1 gives "2". An index outside 0 to 2 keeps the previous order, and the search is
    // repeated with it.
    if (index >= 0 && index <= 2) orderType_ = kOrders[index];
    search();
}

void CoursewareSearchViewController::historyPicked(const std::string& text) {
    // search() reads searchString_, not the bar, so both are set here. The text comes from the
    // history and needs no adding.
    searchString_ = text;
    searchBar_->setText(searchString_);
    setSuggesting(false);
    search();
}

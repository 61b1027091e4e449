/*
 * Runs the parcel search with two tables laid over the same area, of which one is visible at a
 * time: the history while the bar is edited, the results otherwise. A key reaches `searchKey_`
 * from the bar's text or from a picked history row, and the results list reads it from there when
 * it builds a request. viewDidLoad must therefore create both tables before it opens the keyboard,
 * because editing uses them at once.
 */
#include "campus/parcels/ParcelSearchViewController.h"

#include "campus/parcels/ParcelDetailViewController.h"
#include "campus/parcels/ParcelResultsView.h"
#include "core/MixUtil.h"
#include "core/Navigator.h"
#include "platform/core/Guarded.h"
#include "platform/core/Log.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace {
constexpr double kParcelSearchBarHeight = 44;

// Spaces and tabs off both ends.
std::string trimBlanks(const std::string& text) {
    // For " ab c " the first kept index is 1 and the last is 4, so substr(1, 4) gives "ab c" with
    // the inner blank left alone. Text of blanks only must return early, as substr would throw
    // when started at npos.
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}
}  // namespace

ParcelSearchViewController::ParcelSearchViewController() { setHidesBottomBarWhenPushed(true); }

ParcelSearchViewController::~ParcelSearchViewController() = default;

std::string ParcelSearchViewController::historyPath() { return MixUtil::getDocumentDirectory() + "/" + kHistoryFile; }

// An escape that yields no value is sent as "", the same as an empty key.
std::string ParcelSearchViewController::condition(const std::string& searchKey) {
    // Escaped here; the query string's own encoding follows on the way out.
    return MixUtil::escape(searchKey).value_or("");
}

void ParcelSearchViewController::viewDidLoad() {
    setTitle("快遞查詢");
    view()->setBackgroundColor(hv::Color::white());
    const auto screen = hv::Screen::bounds().size;
    const double w = screen.width, h = screen.height;
    // On a screen 667 high this area starts at 44 and is 559 high (667 - 64 - 44).
    const hv::Rect below(0, kParcelSearchBarHeight, w, h - 64 - kParcelSearchBarHeight);

    searchBar_ = std::make_shared<hv::TextField>(hv::Rect(0, 0, w, kParcelSearchBarHeight));
    searchBar_->setPlaceholder("請輸入快遞單號、寄件人等");
    searchBar_->setDelegate(hv::sharedFrom(this));
    searchBar_->addTarget(hv::ControlEvent::EditingChanged, hv::guarded(this, [this](hv::Control&) {
        filterContentForSearchText(searchBar_->text());
    }));
    view()->addSubview(searchBar_);

    searchTableView_ = ParcelResultsView::make(below, weak_from_this());
    // Evaluated when the list asks for its parameters, not here, so `searchKey_` has to be set
    // before beginToRefresh.
    searchTableView_->list().params = [this] { return hv::Json{{"condition", condition(searchKey_)}}; };
    searchTableView_->selected = hv::guarded(this, [this](const Parcel& parcel) { openDetail(parcel); });
    view()->addSubview(searchTableView_);

    suggestions_ = SearchHistoryTable::make(below, SearchHistory(historyPath()));
    suggestions_->picked = hv::guarded(this, [this](const std::string& text) { historyPicked(text); });
    view()->addSubview(suggestions_->table());

    // The keyboard opens at once.
    searchBar_->becomeFirstResponder();
}

// False before viewDidLoad has made the history table.
bool ParcelSearchViewController::isSuggesting() const { return suggestions_ && !suggestions_->table()->isHidden(); }

void ParcelSearchViewController::setSuggesting(bool on) {
    suggestions_->table()->setHidden(!on);
    // The history stands in the results' place while the bar is edited.
    searchTableView_->setHidden(on);
    if (!on) searchBar_->resignFirstResponder();
}

// The rows are filtered by the text already in the bar before the table is shown, so returning to
// a filled bar doesn't flash the rows of an earlier filter.
void ParcelSearchViewController::textFieldDidBeginEditing(hv::TextField& field) {
    suggestions_->show(suggestions_->history().matching(field.text()));
    setSuggesting(true);
}

bool ParcelSearchViewController::textFieldShouldReturn(hv::TextField&) {
    searchBarSearchButtonClicked();
    return false;
}

void ParcelSearchViewController::filterContentForSearchText(const std::string& text) {
    suggestions_->show(suggestions_->history().matching(text));
}

void ParcelSearchViewController::searchBarSearchButtonClicked() {
    searchKey_ = trimBlanks(searchBar_->text());
    auto& history = suggestions_->history();
    // An empty key is kept too, once, like any other text.
    if (!history.contains(searchKey_)) {
        // A failed write is only logged: the search itself goes on.
        if (history.add(searchKey_)) suggestions_->show(history.searches());
        else hv::Log::line("parcel search history not written");
    }
    setSuggesting(false);
    // With an empty key no request is made, and the rows found before come back into view.
    if (!searchKey_.empty()) searchTableView_->beginToRefresh();
}

// Unlike a typed search, this one uses the text untrimmed and asks for page 1 even when it is
// empty.
void ParcelSearchViewController::historyPicked(const std::string& text) {
    // A picked text neither moves nor is kept again.
    searchKey_ = text;
    searchBar_->setText(searchKey_);
    setSuggesting(false);
    searchTableView_->beginToRefresh();
}

void ParcelSearchViewController::openDetail(const Parcel& parcel) {
    ParcelDetailViewController::open(*this, detailsCon_, parcel);
}

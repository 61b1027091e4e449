#include "learning/catalogue/CoursewareSearchViewController.h"

#include "core/ServerRequest.h"
#include "platform/core/Guarded.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"
#include "ui/bars/FlatSegmentedControl.h"

namespace {
constexpr double kSearchBarHeight = 44, kOrderBarHeight = 37;
}  // namespace

void CoursewareSearchViewController::viewDidLoad() {
    setTitle("搜索");
    view()->setBackgroundColor(hv::Color::white());
    history_.load();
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
    segment_->setFrame(hv::Rect(0, kSearchBarHeight + 1, w, 35));
    segment_->setFontSize(15);
    segment_->setSelectedSegmentIndex(0);
    segment_->setHidden(true);
    segment_->addTarget(hv::ControlEvent::ValueChanged, hv::guarded(this, [this](hv::Control&) { segmentValueChange(); }));
    view()->addSubview(segment_);

    results_ = std::make_shared<hv::TableView>(hv::Rect(0, kSearchBarHeight, w, h - 64 - kSearchBarHeight));
    view()->addSubview(results_);
    list_ = CoursewareList::make(ListModel::Host{results_, weak_from_this(), {}, {}},
                                 {.operation = kOperation, .line = [this] {
                                      return orderType_ == "1" ? CoursewareCell::Line::CreationTime
                                                               : CoursewareCell::Line::Clicks;
                                  }});
    list_->params = [this] { return hv::Json{{"searchKey", searchString_}, {"orderType", orderType_}}; };
    list_->paging().adjustRequest = [](ServerRequest& request) { request.learning().busy("查詢中，請稍候..."); };
    list_->changed = [this, w, h] {
        if (hasQuery_) return;
        hasQuery_ = true;
        segment_->setHidden(false);
        results_->setFrame(hv::Rect(0, kSearchBarHeight + kOrderBarHeight, w, h - 64 - kSearchBarHeight - kOrderBarHeight));
    };

    suggestions_ = std::make_shared<hv::TableView>(hv::Rect(0, kSearchBarHeight, w, h - 64 - kSearchBarHeight));
    suggestions_->setAccessibilityIdentifier("搜索歷史");
    suggestions_->setDataSource(hv::sharedFrom(this));
    suggestions_->setDelegate(hv::sharedFrom(this));
    suggestions_->setHidden(true);
    view()->addSubview(suggestions_);

    clearButton_ = hv::Button::buttonWithType(hv::Button::Type::System);
    clearButton_->setImage(hv::Image::named("his_clear"));
    clearButton_->setTitle("清空歷史紀錄");
    clearButton_->setFrame(hv::Rect(w / 4, 5, w / 2, 44));
    clearButton_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { btnClick(); }));
}

bool CoursewareSearchViewController::isSuggesting() const { return suggestions_ && !suggestions_->isHidden(); }

void CoursewareSearchViewController::setSuggesting(bool on) {
    suggestions_->setHidden(!on);
    // The history stands in the results' place while the bar is edited.
    results_->setHidden(on);
    segment_->setHidden(on || !hasQuery_);
    if (on) suggestions_->reloadData();
    else searchBar_->resignFirstResponder();
}

void CoursewareSearchViewController::textFieldDidBeginEditing(hv::TextField& field) {
    queryArr_ = history_.matching(field.text());
    setSuggesting(true);
}

bool CoursewareSearchViewController::textFieldShouldReturn(hv::TextField&) {
    searchBarSearchButtonClicked();
    return false;
}

void CoursewareSearchViewController::filterContentForSearchText(const std::string& text) {
    queryArr_ = history_.matching(text);
    if (isSuggesting()) suggestions_->reloadData();
}

void CoursewareSearchViewController::searchBarSearchButtonClicked() {
    searchString_ = searchBar_->text();
    if (!history_.contains(searchString_)) {
        if (history_.add(searchString_)) queryArr_ = history_.searches();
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
    if (index >= 0 && index <= 2) orderType_ = kOrders[index];
    search();
}

void CoursewareSearchViewController::btnClick() {
    if (!history_.clear()) return;
    queryArr_.clear();
    suggestions_->reloadData();
}

std::size_t CoursewareSearchViewController::numberOfRowsInSection(hv::TableView&, std::size_t section) {
    return section == 0 ? queryArr_.size() : 1;
}

hv::TableViewCellPtr CoursewareSearchViewController::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    if (path.section == 0) {
        auto cell = table.dequeueReusableCellWithIdentifier("queryStrCell");
        if (!cell) cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, "queryStrCell");
        cell->textLabel()->setText(path.row < queryArr_.size() ? queryArr_[path.row] : std::string());
        return cell;
    }
    auto cell = table.dequeueReusableCellWithIdentifier("SimpleBtnIdentifier");
    if (!cell) {
        cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, "SimpleBtnIdentifier");
        cell->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
    }
    clearButton_->removeFromSuperview();
    cell->contentView()->addSubview(clearButton_);
    return cell;
}

void CoursewareSearchViewController::didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    table.deselectRowAtIndexPath(path, false);
    if (path.section != 0 || path.row >= queryArr_.size()) return;
    searchString_ = queryArr_[path.row];
    searchBar_->setText(searchString_);
    setSuggesting(false);
    search();
}

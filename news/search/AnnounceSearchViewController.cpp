#include "news/search/AnnounceSearchViewController.h"

#include "core/MixUtil.h"
#include "core/Navigator.h"
#include "platform/core/Guarded.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"
#include "ui/lists/PagedList.h"

namespace {

// Spaces and tabs only; line breaks stay.
std::string trimSearchKey(const std::string& text) {
    auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

}  // namespace

void AnnounceSearchViewController::viewDidLoad() {
    setTitle("搜索");
    history_.load();
    queryArr_ = history_.searches();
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

    suggestions_ = std::make_shared<hv::TableView>(hv::Rect(0, 44, screen.width, screen.height - 64 - 44));
    suggestions_->setAccessibilityIdentifier("搜索歷史");
    suggestions_->setDataSource(hv::sharedFrom(this));
    suggestions_->setDelegate(hv::sharedFrom(this));
    suggestions_->setHidden(true);
    view()->addSubview(suggestions_);

    clearButton_ = hv::Button::buttonWithType(hv::Button::Type::System);
    clearButton_->setImage(hv::Image::named("his_clear"));
    clearButton_->setTitle("清空歷史紀錄");
    clearButton_->setFrame(hv::Rect(screen.width / 4, 5, screen.width / 2, 44));
    clearButton_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { btnClick(); }));
}

void AnnounceSearchViewController::viewDidAppear(bool animated) {
    hv::ViewController::viewDidAppear(animated);
    searchBar_->becomeFirstResponder();
}

bool AnnounceSearchViewController::isSuggesting() const { return suggestions_ && !suggestions_->isHidden(); }

void AnnounceSearchViewController::setSuggesting(bool on) {
    suggestions_->setHidden(!on);
    customTableView_->setHidden(on);
    if (on) suggestions_->reloadData();
    else searchBar_->resignFirstResponder();
}

void AnnounceSearchViewController::textFieldDidBeginEditing(hv::TextField& field) {
    queryArr_ = history_.matching(field.text());
    setSuggesting(true);
}

bool AnnounceSearchViewController::textFieldShouldReturn(hv::TextField&) {
    searchBarSearchButtonClicked();
    return false;
}

void AnnounceSearchViewController::shouldReloadTableForSearchString(const std::string& text) {
    queryArr_ = history_.matching(text);
    if (isSuggesting()) suggestions_->reloadData();
}

void AnnounceSearchViewController::searchBarSearchButtonClicked() {
    searchKey_ = trimSearchKey(searchBar_->text());
    bool known = std::find(history_.searches().begin(), history_.searches().end(), searchKey_) !=
                 history_.searches().end();
    if (!known || history_.searches().front() != searchKey_) {
        if (history_.add(searchKey_)) queryArr_ = history_.searches();
        else hv::Log::line("search history not written");
    }
    setSuggesting(false);
    if (!searchKey_.empty()) search(searchKey_);
}

void AnnounceSearchViewController::search(const std::string& key) {
    // The server takes the key in the escape form, which the query then encodes again.
    customTableView_->setSearchKey(MixUtil::escape(key).value_or(""));
    customTableView_->beginToRefresh();
}

void AnnounceSearchViewController::btnClick() {
    if (!history_.clear()) return;
    queryArr_.clear();
    suggestions_->reloadData();
}

std::size_t AnnounceSearchViewController::numberOfRowsInSection(hv::TableView&, std::size_t section) {
    return section == 0 ? queryArr_.size() : 1;
}

hv::TableViewCellPtr AnnounceSearchViewController::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    if (path.section == 0) {
        auto cell = table.dequeueReusableCellWithIdentifier("queryStrCell");
        if (!cell) cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, "queryStrCell");
        cell->textLabel()->setText(path.row < queryArr_.size() ? queryArr_[path.row] : std::string());
        return cell;
    }
    auto cell = table.dequeueReusableCellWithIdentifier("clearBtnCell");
    if (!cell) {
        cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, "clearBtnCell");
        cell->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
    }
    clearButton_->removeFromSuperview();
    cell->contentView()->addSubview(clearButton_);
    return cell;
}

void AnnounceSearchViewController::didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    table.deselectRowAtIndexPath(path, false);
    if (path.section != 0 || path.row >= queryArr_.size()) return;
    searchKey_ = queryArr_[path.row];
    searchBar_->setText(searchKey_);
    setSuggesting(false);
    search(searchKey_);
}

void AnnounceSearchViewController::announcementChosen(const HtmlDoc& doc) {
    Navigator::push(*this, kStoryboard, "DetailViewController", hv::Json{{"htmDoc", hv::recordToJson(doc)}});
}

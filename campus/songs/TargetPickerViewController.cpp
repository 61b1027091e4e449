/*
 * Searches a paged directory by keyword and lets rows be ticked. The search button stores the
 * keyword and starts a first page through list_, whose closures read keyword_, sendType_ and
 * searched_ from this object. Ticks live in selected_ as row texts, not as entries, so the cell
 * builder and toggle must derive the text in the same way. Confirming hands that vector to the
 * delegate and pops the screen.
 */
#include "campus/songs/TargetPickerViewController.h"

#include <algorithm>

#include "core/MixUtil.h"
#include "core/ServerRequest.h"
#include "platform/core/Guarded.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "ui/controls/PictureNames.h"

TargetPickerViewController::TargetPickerViewController() : hv::TableViewController(hv::TableView::Style::Plain) {
    setHidesBottomBarWhenPushed(true);
}

void TargetPickerViewController::viewDidLoad() {
    hv::TableViewController::viewDidLoad();
    setTitle(persons() ? "選擇人員" : "選擇部門");
    navigationItem().setRightBarButtonItem(hv::BarButtonItem::withTitle(
        "確認", hv::BarButtonItem::Style::Done, hv::guarded(this, [this](hv::BarButtonItem&) { confirmAndBack(); })));
    searchBar_ = hv::SearchBar::make(hv::Rect(0, 0, hv::Screen::mainSize().width, 44));
    searchBar_->setPlaceholder("請輸入關鍵字");
    searchBar_->showsCancelWhileEditing = false;
    searchBar_->setDelegate(std::weak_ptr<hv::SearchBarDelegate>(hv::sharedFrom(this)));
    tableView()->setTableHeaderView(searchBar_);

    ListModel::Options o{.path = kPath, .rowsKey = "employeeList", .emptyText = ""};
    o.paging.total = PagedList::Total::AnswerTotal;
    o.paging.endAfterAnswer = true;
    o.paging.loginOnFailure = false;
    list_ = RecordList<DirectoryEntry>::paged(*this, std::move(o));
    list_->paging().adjustRequest = [](ServerRequest& request) { request.withToken(true); };
    list_->params = [this] { return hv::Json{{"keyword", keyword_}, {"type", sendType_}}; };
    // Tests the press of the search button, not the keyword, so an empty keyword counts as a
    // search too.
    list_->paging().hasQuery = [this] { return searched_; };
    list_->arrived = [](std::vector<DirectoryEntry>& records, bool firstPage) {
        // Only an empty first page means nothing was found; an empty later page just ends the
        // list.
        if (firstPage && records.empty()) MixUtil::showError(kNothingFound);
    };
    list_->cell = [this](hv::TableView& table, DirectoryEntry& entry) {
        // A reused cell still shows its former row, so everything below is set for both the ticked
        // and the unticked case.
        auto cell = table.dequeueReusableCellWithIdentifier("123");
        if (!cell) cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, "123");
        const std::string text = entry.rowText(persons());
        cell->textLabel()->setText(text);
        cell->textLabel()->setFont(hv::Font::systemFontOfSize(14));
        const bool on = ticked(text);
        cell->imageView()->setImage(hv::Image::named(on ? "OK" : "No"));
        cell->imageView()->setAccessibilityIdentifier(on ? "1" : "0");
        cell->imageView()->setAccessibilityLabel(PictureNames::tickBox(on));
        cell->setAccessoryType(on ? hv::TableViewCell::AccessoryType::Checkmark : hv::TableViewCell::AccessoryType::None);
        return cell;
    };
    list_->onSelect([this](const DirectoryEntry& entry) { toggle(entry); });
    // The footer shows once there is something to load more of.
    if (auto footer = list_->paging().footer()) footer->setHidden(true);
}

void TargetPickerViewController::searchBarSearchButtonClicked(hv::SearchBar& bar) {
    // A new search: the rows and the ticks of the one before go.
    selected_.clear();
    // The old rows go along with their ticks, so no row on screen can be toggled into the new
    // selection.
    list_->clear();
    keyword_ = bar.text();
    // Must be set before headerRefreshing below, because the list asks hasQuery whether there is
    // anything to load.
    searched_ = true;
    bar.resignFirstResponder();
    if (auto footer = list_->paging().footer()) footer->setHidden(false);
    list_->paging().headerRefreshing();
}

// Compares by text, so entries with the same row text are ticked and unticked together.
bool TargetPickerViewController::ticked(const std::string& text) const {
    return std::find(selected_.begin(), selected_.end(), text) != selected_.end();
}

void TargetPickerViewController::toggle(const DirectoryEntry& entry) {
    const std::string text = entry.rowText(persons());
    // Removal keeps the order of the rest, and a row ticked again goes to the end: A, B, C with A
    // unticked and ticked again gives B, C, A.
    if (ticked(text)) selected_.erase(std::remove(selected_.begin(), selected_.end(), text), selected_.end());
    else selected_.push_back(text);
    // The tick marks are drawn only by the cell builder, so the rows have to be built again.
    tableView()->reloadData();
}

void TargetPickerViewController::confirmAndBack() {
    // An empty selection is handed over as well. If the form is already gone, the weak pointer
    // locks to null and the screen just pops.
    if (auto delegate = delegate_.lock()) delegate->jumpWithRow(selected_);
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

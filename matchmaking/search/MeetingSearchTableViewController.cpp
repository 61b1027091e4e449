/*
 * Gathers the conditions of a member search and opens the results with them. The cells and the
 * button are built once, while each appearance resets the conditions and starts a chain of
 * requests for heights, regions and degrees, where each answer fills one cell and triggers the
 * next request. Choices reach conditions_ through the delegate call as they are made; the search
 * reads that record and not the fields, and only the keyword is fetched from its bar at the last
 * moment.
 */
#include "matchmaking/search/MeetingSearchTableViewController.h"

#include "core/CodeTables.h"
#include "core/RegionTree.h"
#include "core/ServerRequest.h"
#include "matchmaking/MeetingBoard.h"
#include "matchmaking/search/MeetingSeaResultTableViewController.h"
#include "platform/core/Guarded.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "ui/fields/FormTextField.h"

namespace {
constexpr const char* kConditionTitles[] = {"性別：", "年齡：", "身高：", "籍貫：", "學歷："};
constexpr double kConditionRow = 44, kSearchRow = 55;
}  // namespace

void MeetingSearchTableViewController::viewDidLoad() {
    hv::TableViewController::viewDidLoad();
    setTitle("搜索");
    const double width = hv::Screen::mainSize().width;
    // The search bar and the cells get weak pointers made from this one, so they do not keep the
    // screen that owns them alive. It requires the controller to be held by a shared pointer
    // already.
    auto self = std::dynamic_pointer_cast<MeetingSearchTableViewController>(shared_from_this());
    searchBar_ = hv::SearchBar::make(hv::Rect(0, 0, width, 44));
    searchBar_->setPlaceholder("搜索");
    searchBar_->setCancelTitle("取消", 14);
    searchBar_->setDelegate(std::weak_ptr<hv::SearchBarDelegate>(self));
    tableView()->setTableHeaderView(searchBar_);
    tableView()->setAllowsSelection(false);
    tableView()->setSeparatorStyle(hv::TableView::SeparatorStyle::None);
    // The index serves as the cell's row number, its title's position and its
    // MeetingConditionSeaCell::Row value, so all three orders must agree; the answers below find
    // their cell through it.
    for (std::size_t row = 0; row < cells_.size(); ++row)
        cells_[row] = MeetingConditionSeaCell::make(row, kConditionTitles[row],
                                                    std::weak_ptr<MeetingConditionSeaCellDelegate>(self));
    searchRow_ = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, "searchRow");
    searchRow_->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
    searchBtn_ = hv::Button::buttonWithType(hv::Button::Type::Custom);
    searchBtn_->setFrame(hv::Rect(8, 10, width - 16, 35));
    searchBtn_->setTitle(std::string("尋找"));
    searchBtn_->titleLabel()->setFont(hv::Font::systemFontOfSize(16));
    searchBtn_->setCornerRadius(10);
    searchBtn_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { searchBtnClick(); }));
    searchRow_->contentView()->addSubview(searchBtn_);
}

void MeetingSearchTableViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    // Coming back from the results starts an empty search.
    conditions_ = MemberSearchConditions{};
    searchBar_->setText("");
    // Ages need no request, so this row can be used while the others still wait for their lists.
    cells_[MeetingConditionSeaCell::kAge]->ageArray = MemberSearchConditions::ages();
    // Clearing a cell reports nothing to the delegate, which is why conditions_ is reset
    // separately above.
    clearFields();
    // The cells keep the lists from an earlier appearance until the new answers replace them.
    CodeTables::shared().get(kHeightTable, "HEIGHT", this, &MeetingSearchTableViewController::heightsArrived);
}

void MeetingSearchTableViewController::clearFields() {
    for (const auto& cell : cells_) cell->clear();
}

// The lists come one after another; a failure ends the chain and says nothing.
void MeetingSearchTableViewController::heightsArrived(const std::vector<TableColumnDesc>& entries) {
    cells_[MeetingConditionSeaCell::kHeight]->heightArray = entries;
    // Regions are asked for only once the heights are there, and the degrees only after the
    // regions, so a failure here leaves both later lists as they were.
    RegionTree::ask()
        .send(this, &MeetingSearchTableViewController::regionsArrived)
        .orElse([](const hv::HttpError&) {});
}

void MeetingSearchTableViewController::regionsArrived(const hv::Json& answer) {
    cells_[MeetingConditionSeaCell::kPlace]->regions = RegionTree(answer);
    queryDegrees();
}

void MeetingSearchTableViewController::queryDegrees() {
    CodeTables::shared().getAt(MeetingBoard::kDatingCodesPath, kDegreeTable, "DEGRESS", this,
                               &MeetingSearchTableViewController::degreesArrived);
}

void MeetingSearchTableViewController::degreesArrived(const std::vector<TableColumnDesc>& entries) {
    cells_[MeetingConditionSeaCell::kEducation]->degressArray = entries;
    clearFields();
}

void MeetingSearchTableViewController::chooseWithIndex(std::size_t row, const std::optional<std::string>& min,
                                                       const std::optional<std::string>& max) {
    // An absent bound stays absent, so clearing the age or height row removes both of its limits.
    auto number = [](const std::optional<std::string>& text) {
        return text ? MemberSearchConditions::wholeNumber(*text) : std::nullopt;
    };
    // Each report touches its own row's condition alone. A cleared row arrives with two absent
    // bounds, giving empty texts or absent numbers, and the other choices stay.
    switch (row) {
        // Sex, like education below, is a single value that the cell passes as max; min is not
        // looked at.
        case MeetingConditionSeaCell::kSex: conditions_.sex = max.value_or(""); break;
        case MeetingConditionSeaCell::kAge:
            conditions_.minAge = number(min);
            conditions_.maxAge = number(max);
            break;
        case MeetingConditionSeaCell::kHeight:
            conditions_.minHeit = number(min);
            conditions_.maxHeit = number(max);
            break;
        // The pair is a province and a city here, not a lower and an upper limit.
        case MeetingConditionSeaCell::kPlace:
            conditions_.province = min.value_or("");
            conditions_.city = max.value_or("");
            break;
        case MeetingConditionSeaCell::kEducation: conditions_.degree = max.value_or(""); break;
        default: break;
    }
}

void MeetingSearchTableViewController::searchBtnClick() {
    // Closes the keyboard or picker before the next screen is pushed.
    view()->endEditing(true);
    // Typing in the bar does not update conditions_, so the keyword has to be copied here. The
    // results screen takes its own copy of the whole record, and the reset on coming back does not
    // reach it.
    conditions_.keyword = searchBar_->text();
    MeetingSeaResultTableViewController::open(*this, conditions_);
}

void MeetingSearchTableViewController::searchBarSearchButtonClicked(hv::SearchBar&) {
    view()->endEditing(true);
    searchBtnClick();
}

// Cancelling drops the keyword only; the choices in the condition rows remain.
void MeetingSearchTableViewController::searchBarCancelButtonClicked(hv::SearchBar& bar) {
    bar.setText("");
    view()->endEditing(true);
}

hv::TableViewCellPtr MeetingSearchTableViewController::cellForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    // The cells are kept by the screen and not taken from a reuse queue, so their texts, pickers
    // and lists survive scrolling. Any row after them is the one with the button.
    if (path.row < cells_.size()) return cells_[path.row];
    return searchRow_;
}

std::optional<double> MeetingSearchTableViewController::heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    // Must divide the rows just as cellForRowAtIndexPath does. The button starts at 10 and is 35
    // high, which leaves 10 below it in a row of 55.
    return path.row < cells_.size() ? kConditionRow : kSearchRow;
}

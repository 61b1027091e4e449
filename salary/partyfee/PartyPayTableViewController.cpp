#include "salary/partyfee/PartyPayTableViewController.h"

#include "core/NetworkCheck.h"
#include "core/records/User.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "salary/partyfee/PartyPayCell.h"
#include "ui/lists/PagedList.h"
#include "ui/placeholders/NoDataCell.h"

PartyPayTableViewController::PartyPayTableViewController() : hv::TableViewController(hv::TableView::Style::Plain) {
    setHidesBottomBarWhenPushed(true);
}

PartyPayTableViewController::~PartyPayTableViewController() = default;

void PartyPayTableViewController::viewDidLoad() {
    setTitle("黨費查詢");
    tableView()->setContentInset(hv::EdgeInsets{-15, 0, 0, 0});

    PagedList::Options o;
    o.path = kPath;
    o.rowsKey = "partyPaymentList";
    o.total = PagedList::Total::AnswerTotal;
    o.endAfterAnswer = true;
    o.noNetworkMessage = "無可用的網絡連結！";
    paged_ = std::make_shared<PagedList>(o, weak_from_this());
    // The employee number is read fresh before each page: the login may change.
    paged_->willRequest = [this] {
        hv::Json extra = hv::Json::object();
        extra["empNo"] = User::stored().value_or(User{}).userNo;
        paged_->setExtraParams(std::move(extra));
    };
    paged_->onRows = [this](const hv::Json& rows, bool firstPage) {
        auto page = hv::recordsFromJson<PartyPayment>(rows);
        if (firstPage) partyPayArray_ = std::move(page);
        else partyPayArray_.insert(partyPayArray_.end(), page.begin(), page.end());
    };
    paged_->loadedCount = [this] { return partyPayArray_.size(); };
    paged_->onLoaded = [this] { showPayments(); };
    paged_->setupRefresh(tableView());
}

void PartyPayTableViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    // Each visit starts again from page 1; without network the payments shown stay
    // (the pull-down only says there is no network).
    if (NetworkCheck::isOnline()) {
        partyPayArray_.clear();
        showPayments();
    }
    paged_->beginRefreshing();
}

void PartyPayTableViewController::showPayments() {
    // The empty-list row fills the screen and stays put.
    tableView()->setScrollEnabled(!partyPayArray_.empty());
    tableView()->reloadData();
}

std::size_t PartyPayTableViewController::numberOfRowsInSection(hv::TableView&, std::size_t) {
    return partyPayArray_.empty() ? 1 : partyPayArray_.size();
}

std::string PartyPayTableViewController::titleForHeaderInSection(hv::TableView&, std::size_t) {
    if (partyPayArray_.empty()) return {};
    const std::string month = PartyPayCell::gmtText(partyPayArray_.front().duesDate, "yyyy年MM月");
    return "您好，您的黨費已繳至" + month + "，近期繳費明細如下:";
}

std::optional<double> PartyPayTableViewController::heightForHeaderInSection(hv::TableView&, std::size_t) {
    if (partyPayArray_.empty()) return 1;
    return std::nullopt;  // the table's standard header height
}

std::optional<double> PartyPayTableViewController::heightForRowAtIndexPath(hv::TableView&, hv::IndexPath) {
    return partyPayArray_.empty() ? hv::Screen::mainSize().height - 64 : PartyPayCell::kHeight;
}

hv::TableViewCellPtr PartyPayTableViewController::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    if (partyPayArray_.empty()) {
        auto cell = NoDataCell::noDataCellWithTableView(table);
        cell->noDataStrLabel()->setText("暫無繳費記錄");
        return cell;
    }
    auto cell = PartyPayCell::partyPayCellWithTableView(table);
    cell->setPartyPayment(partyPayArray_.at(path.row));
    return cell;
}

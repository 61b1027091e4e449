#include "salary/partyfee/PartyPayTableViewController.h"

#include "core/ServerDate.h"
#include "core/NetworkCheck.h"
#include "core/records/User.h"
#include "platform/ui/Screen.h"
#include "salary/partyfee/PartyPayCell.h"

PartyPayTableViewController::PartyPayTableViewController() : hv::TableViewController(hv::TableView::Style::Plain) {
    setHidesBottomBarWhenPushed(true);
}

PartyPayTableViewController::~PartyPayTableViewController() = default;

void PartyPayTableViewController::viewDidLoad() {
    setTitle("黨費查詢");
    tableView()->setContentInset(hv::EdgeInsets{-15, 0, 0, 0});
    tableView()->setAllowsSelection(false);  // payments to read: a tap opens nothing

    ListModel::Options o{.path = kPath,
                         .rowsKey = "partyPaymentList",
                         .emptyText = "暫無繳費記錄",
                         // The empty-list row fills the screen.
                         .emptyRowHeight = hv::Screen::mainSize().height - 64};
    o.paging.total = PagedList::Total::AnswerTotal;
    o.paging.endAfterAnswer = true;
    o.paging.noNetworkMessage = "無可用的網絡連結！";
    list_ = RecordList<PartyPayment>::paged(*this, std::move(o));
    // The employee number is read fresh before each page: the login may change.
    list_->params = [] { return hv::Json{{"empNo", User::stored().value_or(User{}).userNo}}; };
    list_->cell = [](hv::TableView& table, const PartyPayment& payment) {
        auto cell = PartyPayCell::partyPayCellWithTableView(table);
        cell->setPartyPayment(payment);
        return cell;
    };
    list_->height = [](const PartyPayment&) { return PartyPayCell::kHeight; };
    // The empty-list row stays put.
    list_->changed = [this] { tableView()->setScrollEnabled(!list_->empty()); };
}

void PartyPayTableViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    // Each visit starts again from page 1; without network the payments shown stay
    // (the pull-down only says there is no network).
    if (NetworkCheck::isOnline()) list_->clear();
    list_->refresh();
}

std::string PartyPayTableViewController::titleForHeaderInSection(hv::TableView&, std::size_t) {
    if (list_->empty()) return {};
    const std::string month = ServerDate::reformat(list_->rows().front().duesDate, "yyyy年MM月");
    return "您好，您的黨費已繳至" + month + "，近期繳費明細如下:";
}

std::optional<double> PartyPayTableViewController::heightForHeaderInSection(hv::TableView&, std::size_t) {
    if (list_->empty()) return 1;
    return std::nullopt;  // the table's standard header height
}

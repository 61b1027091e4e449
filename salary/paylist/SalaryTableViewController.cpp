/*
 * Shows three sections: the net pay, which this controller fetches and draws itself, and the
 * allowances and cash gifts, which two RecordList objects set up in viewDidLoad handle for
 * sections 1 and 2. Each appearance starts three requests through queryAll; the salary answer is
 * boiled down to one line of text in monthlySalary_ before the table reloads. A tap pushes a
 * detail screen: an allowance or a gift is handed over as a record, while the salary screen is
 * pushed without data.
 */
#include "salary/paylist/SalaryTableViewController.h"

#include <iomanip>
#include <ostream>

#include "core/CampusCalendar.h"
#include "core/MixUtil.h"
#include "core/ServerRequest.h"
#include "core/Navigator.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "salary/paylist/AllowanceTableViewController.h"
#include "salary/paylist/BonusTableViewController.h"
#include "salary/paylist/PayListTexts.h"
#include "salary/paylist/SalaryBonusCell.h"
#include "salary/records/EmpSalaryDetails.h"

namespace {
constexpr const char* kPayListStoryboard = "Service";
const hv::Color kPayListDarkGray{1.0 / 3, 1.0 / 3, 1.0 / 3, 1};

// An allowance's or a gift's row: its kind and its state, coloured by the state.
std::shared_ptr<SalaryBonusCell> stateCell(hv::TableView& table, const std::string& kind, const std::string& state) {
    auto cell = SalaryBonusCell::SalaryDetailCellWithTableView(table);
    cell->keyLabel()->setText(kind + " (" + PayListTexts::stateText(state) + ")");
    cell->keyLabel()->setTextColor(PayListTexts::stateColor(state));
    return cell;
}
}  // namespace

// The fill character stays set on a stream, so the old one is put back; the width applies to the
// month alone and needs no reset.
std::ostream& operator<<(std::ostream& out, const SalaryTableViewController::PayMonth& month) {
    const char fill = out.fill('0');
    out << month.year << '-' << std::setw(2) << month.month;
    out.fill(fill);
    return out;
}

// Counts back one or two months and wraps into the year before: 5 January 2016 gives 1 - 2 = -1,
// then 11, so November 2015; 12 January gives 0, then 12, so December 2015. Adding 12 once is
// enough, because at most two months are taken off.
SalaryTableViewController::PayMonth SalaryTableViewController::latestPaidMonth(int year, int month, int day) {
    int back = day < 12 ? 2 : 1;
    int m = month - back;
    if (m < 1) {
        m += 12;
        --year;
    }
    return {year, m};
}

SalaryTableViewController::SalaryTableViewController() {
    setHidesBottomBarWhenPushed(true);
    setTitle("薪資津貼");
}

SalaryTableViewController::~SalaryTableViewController() = default;

void SalaryTableViewController::viewDidLoad() {
    // allowance() and bonus() read through these list pointers, so they may be called only after
    // the view has loaded.
    allowance_ = RecordList<EmpAllowance>::inSection(
        *this, 1, {.path = kAllowancePath, .rowsKey = "empAlloancelist", .emptyText = "您暫無津貼記錄", .get = true,
                   .busyText = kLoadingText, .coversOffline = false});
    allowance_->cell = [](hv::TableView& table, const EmpAllowance& a) -> hv::TableViewCellPtr {
        return stateCell(table, a.allowanceKind + "津貼", a.applyState);
    };
    allowance_->onSelect(this, &SalaryTableViewController::openAllowance);
    bonus_ = RecordList<EmpCashGift>::inSection(
        *this, 2, {.path = kCashGiftPath, .rowsKey = "empCashGiftlist", .emptyText = "您暫無禮金記錄", .get = true,
                   .busyText = kLoadingText, .coversOffline = false});
    bonus_->cell = [](hv::TableView& table, const EmpCashGift& g) -> hv::TableViewCellPtr {
        return stateCell(table, g.cashKind + "禮金", g.applyState);
    };
    bonus_->onSelect(this, &SalaryTableViewController::openGift);
}

void SalaryTableViewController::viewDidAppear(bool animated) {
    hv::TableViewController::viewDidAppear(animated);
    queryAll();
}

void SalaryTableViewController::queryAll() {
    auto today = CampusCalendar::today();
    PayMonth paid = latestPaidMonth(today.year, today.month, today.day);
    std::string year = std::to_string(paid.year), month = std::to_string(paid.month);

    // Every failure is reported (each through the one handler); the three share one
    // overlay, which hides when the last of them has ended.
    ServerRequest::get(kSalaryPath)
        .query("year", year)
        .query("month", month)
        .busy(kLoadingText)
        .loginOnExpiry()
        .send(this, [this, year, month](const hv::Json& answer) {
            const hv::Json* salary = hv::jsonFind(answer, "salary");
            // A missing salary, one that is not an object and an empty object all count as no
            // payslip.
            if (salary && salary->is_object() && !salary->empty()) {
                auto details = hv::recordFromJson<EmpSalaryDetails>(*salary);
                // A record without net pay still gives a line, with no figure in front of "元".
                monthlySalary_ = year + "年" + month + "月 (" + details.realPaySalary.value_or("") + "元)";
            } else {
                monthlySalary_ = "暫無數據";
            }
            tableView()->reloadData();
        });
    allowance_->refresh();
    bonus_->refresh();
}

std::string SalaryTableViewController::titleForHeaderInSection(hv::TableView&, std::size_t section) {
    static const char* const titles[] = {"薪資", "津貼", "禮金"};
    return section < 3 ? titles[section] : "";
}

hv::TableViewCellPtr SalaryTableViewController::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath) {
    auto cell = SalaryBonusCell::SalaryDetailCellWithTableView(table);
    // The text is unset until the first answer, so the loading words stand in. If a later request
    // fails, the line from the last answer stays.
    cell->keyLabel()->setText(monthlySalary_.value_or("加載中。。。"));
    cell->keyLabel()->setTextColor(kPayListDarkGray);
    return cell;
}

void SalaryTableViewController::didSelectRowAtIndexPath(hv::TableView&, hv::IndexPath) {
    if (!navigationController()) return;
    salaryView = Navigator::push(*this, Navigator::boardOf(*this, kPayListStoryboard), "SalaryDetails");
}

void SalaryTableViewController::openAllowance(const EmpAllowance& record) {
    if (!navigationController()) return;
    // The lambda holds `record` by reference, so it is good only during this call.
    allowanceView = Navigator::push<AllowanceTableViewController>(
        *this, Navigator::boardOf(*this, kPayListStoryboard), AllowanceTableViewController::kIdentifier,
        [&](auto& allowance) { allowance.setAllowanceModel(record); });
}

void SalaryTableViewController::openGift(const EmpCashGift& record) {
    if (!navigationController()) return;
    bonusView = Navigator::push<BonusTableViewController>(
        *this, Navigator::boardOf(*this, kPayListStoryboard), BonusTableViewController::kIdentifier,
        [&](auto& bonus) { bonus.setBonusModel(record); });
}

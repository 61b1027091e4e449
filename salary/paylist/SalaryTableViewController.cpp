#include "salary/paylist/SalaryTableViewController.h"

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
#include "ui/placeholders/NoDataCell.h"

namespace {
constexpr const char* kPayListStoryboard = "Service";
const hv::Color kPayListDarkGray{1.0 / 3, 1.0 / 3, 1.0 / 3, 1};
}  // namespace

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

void SalaryTableViewController::viewDidAppear(bool animated) {
    hv::TableViewController::viewDidAppear(animated);
    queryAll();
}

void SalaryTableViewController::queryAll() {
    auto today = MixUtil::convertDateComponentsFromDate(hv::Date::now());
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
            if (salary && salary->is_object() && !salary->empty()) {
                auto details = hv::recordFromJson<EmpSalaryDetails>(*salary);
                monthlySalary_ = year + "年" + month + "月 (" + details.realPaySalary.value_or("") + "元)";
            } else {
                monthlySalary_ = "暫無數據";
            }
            tableView()->reloadData();
        });
    ServerRequest::get(kAllowancePath).busy(kLoadingText).loginOnExpiry().send(this, [this](const hv::Json& answer) {
        allowance_ = hv::recordsAt<EmpAllowance>(answer, "empAlloancelist");
        tableView()->reloadData();
    });
    ServerRequest::get(kCashGiftPath).busy(kLoadingText).loginOnExpiry().send(this, [this](const hv::Json& answer) {
        bonus_ = hv::recordsAt<EmpCashGift>(answer, "empCashGiftlist");
        tableView()->reloadData();
    });
}

std::size_t SalaryTableViewController::numberOfRowsInSection(hv::TableView&, std::size_t section) {
    if (section == 1) return allowance_.empty() ? 1 : allowance_.size();
    if (section == 2) return bonus_.empty() ? 1 : bonus_.size();
    return 1;
}

std::string SalaryTableViewController::titleForHeaderInSection(hv::TableView&, std::size_t section) {
    static const char* const titles[] = {"薪資", "津貼", "禮金"};
    return section < 3 ? titles[section] : "";
}

hv::TableViewCellPtr SalaryTableViewController::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    bool emptySection = (path.section == 1 && allowance_.empty()) || (path.section == 2 && bonus_.empty());
    if (emptySection) {
        auto cell = NoDataCell::noDataCellWithTableView(table);
        cell->noDataStrLabel()->setText(path.section == 1 ? "您暫無津貼記錄" : "您暫無禮金記錄");
        cell->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
        return cell;
    }
    auto cell = SalaryBonusCell::SalaryDetailCellWithTableView(table);
    auto& label = *cell->keyLabel();
    if (path.section == 0) {
        label.setText(monthlySalary_.value_or("加載中。。。"));
        label.setTextColor(kPayListDarkGray);
    } else if (path.section == 1) {
        const auto& a = allowance_[path.row];
        label.setText(a.allowanceKind + "津貼 (" + PayListTexts::stateText(a.applyState) + ")");
        label.setTextColor(PayListTexts::stateColor(a.applyState));
    } else {
        const auto& g = bonus_[path.row];
        label.setText(g.cashKind + "禮金 (" + PayListTexts::stateText(g.applyState) + ")");
        label.setTextColor(PayListTexts::stateColor(g.applyState));
    }
    return cell;
}

void SalaryTableViewController::didSelectRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    if ((path.section == 1 && allowance_.empty()) || (path.section == 2 && bonus_.empty())) return;
    if (!navigationController()) return;
    const std::string board = Navigator::boardOf(*this, kPayListStoryboard);
    if (path.section == 0) {
        salaryView = Navigator::push(*this, board, "SalaryDetails");
    } else if (path.section == 1) {
        allowanceView = Navigator::push<AllowanceTableViewController>(
            *this, board, AllowanceTableViewController::kIdentifier,
            [&](auto& allowance) { allowance.setAllowanceModel(allowance_[path.row]); });
    } else {
        bonusView = Navigator::push<BonusTableViewController>(
            *this, board, BonusTableViewController::kIdentifier,
            [&](auto& bonus) { bonus.setBonusModel(bonus_[path.row]); });
    }
}

/*
 * Shows the details behind one payslip item, with type choosing the request, the rows and the
 * total. Types 1 to 6 keep their records in a RecordList that is given the cell callback, while 7
 * and 8 keep their own arrays and use the table methods here. Each appearance makes the list if
 * there is none and then queries; applyAnswer routes the answer to the list or to the arrays. The
 * footer total is computed from whatever is held at that moment.
 */
#include "salary/details/SalaryFineTableViewController.h"

#include <cstdio>

#include "core/Money.h"
#include "core/ServerRequest.h"
#include "core/records/User.h"
#include "core/ServerDate.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "salary/details/SalaryFineAmounts.h"
#include "salary/details/SalaryFineCell.h"
#include "ui/placeholders/NoDataCell.h"

namespace {

constexpr double kTotalHeight = 50;
constexpr double kThin = 0.1;
// The order has to match the prices array in cellForRowAtIndexPath, and the count has to match the
// 4 rows that numberOfRowsInSection returns for type 7.
const char* const kDormitoryTitles[] = {"水費", "電費", "物業費", "住宿費"};

// The format must take exactly one double. Text beyond 63 bytes is cut off by snprintf.
std::string formatted(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A list's rows as the kind's cells, filled by `fill`.
template <class Record, class Row>
void showAsFineCells(RecordList<Record, Row>& list, int type, void (SalaryFineCell::*fill)(const Row&)) {
    // Type and setter are captured by value, so the callback keeps the kind the list was made for.
    list.cell = [type, fill](hv::TableView& table, const Row& row) -> hv::TableViewCellPtr {
        auto cell = SalaryFineCell::salaryFineCellWithTableView(table);
        // Has to come before the fill, since setAttendanceRecords words the amount by the cell's
        // type.
        cell->type = type;
        ((*cell).*fill)(row);
        return cell;
    };
}

}  // namespace

SalaryFineTableViewController::SalaryFineTableViewController() { setHidesBottomBarWhenPushed(true); }

void SalaryFineTableViewController::viewDidLoad() {
    tableView()->setAllowsSelection(false);  // details to read: a tap opens nothing
    tableView()->registerCellFactory(SalaryFineCell::kIdentifier, [] { return std::make_shared<SalaryFineCell>(); });
}

// Creates at most one list, for types 1 to 6; rowsKey names the array in the answer that holds its
// records. Types 7 and 8 fall to the default and leave all four pointers null, which is how
// records() tells them apart.
void SalaryFineTableViewController::makeList() {
    ListModel::Options o{.emptyText = kEmptyText, .handed = true};
    switch (type) {
        case 1:
            o.rowsKey = "wagesPluses";
            o.emptyRowHeight = 50;
            amounts_ = RecordList<PayItemAmount, PayItemAmountHeight>::handed(*this, std::move(o));
            // Each record is measured once as it becomes a row, so the height callback below only
            // returns a stored number.
            amounts_->toRow = [](PayItemAmount&& record) {
                PayItemAmountHeight row;
                row.setWarePlus(std::move(record));
                return row;
            };
            amounts_->height = [](const PayItemAmountHeight& row) { return row.cellHeight; };
            showAsFineCells(*amounts_, type, &SalaryFineCell::setWarePlusHeight);
            break;
        case 2:
            o.rowsKey = "omsList90DayList";
            overtime_ = RecordList<OvertimeRecord>::handed(*this, std::move(o));
            showAsFineCells(*overtime_, type, &SalaryFineCell::setOmsList90Days);
            break;
        case 3:
            o.rowsKey = "lavDetailList";
            leave_ = RecordList<LeaveRecord>::handed(*this, std::move(o));
            showAsFineCells(*leave_, type, &SalaryFineCell::setLavDetail);
            break;
        // Absence, late/early and card-exception details share one record type and one answer key;
        // they differ in request path, wording and total.
        case 4:
        case 5:
        case 6:
            o.rowsKey = "atteemploymentList";
            attendance_ = RecordList<AttendanceRecord>::handed(*this, std::move(o));
            showAsFineCells(*attendance_, type, &SalaryFineCell::setAttendanceRecords);
            break;
        default: break;
    }
}

// Returns the one list that exists, or null for the kinds without one. The order of the tests does
// not matter, because makeList runs only while all four are null.
ListModel* SalaryFineTableViewController::records() const {
    if (amounts_) return amounts_.get();
    if (overtime_) return overtime_.get();
    if (leave_) return leave_.get();
    return attendance_.get();
}

const std::vector<PayItemAmountHeight>& SalaryFineTableViewController::wagesPlusArray() const {
    // Gives the returned reference something lasting to point at when the screen is not showing
    // type 1.
    static const std::vector<PayItemAmountHeight> none;
    return amounts_ ? amounts_->rows() : none;
}

// The list is made once, for the type held at the first appearance, so type must not change
// afterwards: totalText picks its list by type and would follow a null pointer. The query is sent
// again on every appearance.
void SalaryFineTableViewController::viewWillAppear(bool) {
    // The kind is known by now (set by the opener before the screen shows).
    if (!records()) makeList();
    tableView()->setContentInset({0, 0, 0, 0});
    queryWagesPlus();
}

void SalaryFineTableViewController::queryWagesPlus() {
    auto user = User::stored();
    // With no stored user the number is an empty string, and the request is still sent.
    const std::string empNo = user ? user->userNo : std::string();
    std::string path;
    hv::Json body;
    switch (type) {
        case 1:
            path = kWagesPlusPath;
            body = {{"month", currentYearAndMonth}, {"condition", mainCategoryNo}};
            break;
        case 2: path = kOverWorksPath; break;
        case 3: path = kLeavesPath; break;
        case 4: path = kNoWorksPath; break;
        case 5: path = kDelayAndLeavePath; break;
        case 6: path = kCardExceptionPath; break;
        case 7: path = kDormitoryPath; break;
        case 8: {
            path = kMealCardPath;
            // The meal-card request takes a date range instead of year and month: 2024 and 2
            // become "2024/02/01" to "2024/02/29".
            auto days = SalaryFineAmounts::monthDays(year, month);
            body = {{"startDateStr", days.first}, {"endDateStr", days.last}};
            break;
        }
        // An unknown type sends nothing, so the screen stays on its empty row.
        default: return;
    }
    // Types 2 to 7 share this body, and only overtime and leave add typeNo. Types 1 and 8 set
    // their own in the switch, so widening this range would overwrite them.
    if (type >= 2 && type <= 7) {
        body = {{"empNo", empNo}, {"year", year}, {"month", month}};
        if (type == 2 || type == 3) body["typeNo"] = typeNo;
    }
    ServerRequest::post(path)
        .params(std::move(body))
        .busy("查詢中，請稍候...")
        .loginOnExpiry()
        .send(this, &SalaryFineTableViewController::applyAnswer);
}

void SalaryFineTableViewController::applyAnswer(const hv::Json& answer) {
    // A kind with a list hands it the whole answer and is done; the reload at the end serves only
    // types 7 and 8.
    if (auto* list = records()) {
        list->show(answer);
        return;
    }
    switch (type) {
        case 7: dormitoryArray = hv::recordsAt<Dormitory>(answer, "dormitorieList"); break;
        case 8: {
            foodArray = hv::recordsAt<EcardPurchasesByDay>(answer, "days");
            // Cleared first because the query repeats on every appearance; otherwise old purchases
            // would pile up. Entry i must belong to foodArray[i], since sections index both
            // vectors.
            foodRecords.clear();
            for (const auto& day : foodArray) foodRecords.push_back(day.purchases());
            const hv::Json* total = hv::jsonFind(answer, "cardPosCostFact");
            cardPosCostFact = total ? *total : hv::Json();
            break;
        }
        default: break;
    }
    tableView()->reloadData();
}

// The table methods and totalText ask this before they touch any record, which keeps front() and
// at() away from empty arrays. An unknown type counts as empty.
bool SalaryFineTableViewController::listEmpty() const {
    if (auto* list = records()) return list->empty();
    switch (type) {
        case 7: return dormitoryArray.empty();
        case 8: return foodArray.empty();
        default: return true;
    }
}

std::size_t SalaryFineTableViewController::numberOfSectionsInTableView(hv::TableView&) {
    // One section per day for meal-card purchases. An empty answer still needs one section to hold
    // the no-data row.
    return type == 8 && !foodArray.empty() ? foodArray.size() : 1;
}

std::size_t SalaryFineTableViewController::numberOfRowsInSection(hv::TableView&, std::size_t section) {
    // The single row of an empty list is the no-data cell. Past this line, anything other than
    // type 7 is read as meal-card purchases.
    if (listEmpty()) return 1;
    return type == 7 ? 4 : foodRecords.at(section).size();
}

hv::TableViewCellPtr SalaryFineTableViewController::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    if (listEmpty()) {
        auto empty = NoDataCell::noDataCellWithTableView(table);
        empty->noDataStrLabel()->setText(kEmptyText);
        return empty;
    }
    auto cell = SalaryFineCell::salaryFineCellWithTableView(table);
    cell->type = type;
    if (type == 7) {
        // Only the first record's charges are shown.
        const auto& dorm = dormitoryArray.front();
        const float prices[] = {dorm.waterPrice, dorm.electriPrice, dorm.managePrice, dorm.stayPrice};
        cell->dormitoryWithTitle(kDormitoryTitles[path.row], prices[path.row]);
    } else {
        cell->setEcardPos(foodRecords.at(path.section).at(path.row));
    }
    return cell;
}

std::string SalaryFineTableViewController::titleForHeaderInSection(hv::TableView&, std::size_t section) {
    if (type != 8 || foodArray.empty()) return {};
    return ServerDate(foodArray.at(section).day).dayTitle();
}

std::optional<double> SalaryFineTableViewController::heightForHeaderInSection(hv::TableView&, std::size_t) {
    // Type 8 gets room for the day title; the other kinds have no title and get only a sliver.
    return type == 8 ? 30 : kThin;
}

// An empty result means no footer for that section, and both footer methods rely on it. Rows must
// exist before any case runs, so the empty check comes first.
std::string SalaryFineTableViewController::totalText(std::size_t section) const {
    if (listEmpty()) return {};
    double sum = 0;
    switch (type) {
        case 1: {
            Money total;
            for (const auto& row : amounts_->rows()) total += Money::fromValue(row.warePlus().plusAmount.value_or(0));
            return "總計:" + total.text("元");
        }
        case 2:
            for (const auto& r : overtime_->rows()) sum += SalaryFineAmounts::number(r.wkTimeNum2);
            return formatted("總計:%.1fH", sum);
        case 3:
            for (const auto& r : leave_->rows()) sum += SalaryFineAmounts::number(r.lavHour);
            return formatted("總計:%.1fH", sum);
        case 4:
            for (const auto& r : attendance_->rows()) sum += SalaryFineAmounts::number(r.sumQq);
            // Hours are added up and converted once, so 1.5 and 0.25 give 1.75 * 60 = "105.0分鐘".
            // Fractions of a minute that absenceMinutes drops from a row are kept in this sum.
            return formatted("總計:%.1f分鐘", sum * 60);
        case 5:
            for (const auto& r : attendance_->rows()) sum += SalaryFineAmounts::lateOrEarlyMinutes(r);
            return formatted("總計:%.1f分鐘", sum);
        case 6:
            for (const auto& r : attendance_->rows()) sum += SalaryFineAmounts::number(r.exceptionCount);
            return formatted("總計:%.0f次", sum);
        case 7: {
            // Uses the same first record that the four rows show, so the total matches what is on
            // screen.
            const auto& d = dormitoryArray.front();
            Money total;
            for (float price : {d.waterPrice, d.electriPrice, d.managePrice, d.stayPrice}) total += Money::fromValue(price);
            return "總計:" + total.text("元");
        }
        case 8:
            // The total covers the whole month, so only the last day's section carries it: with 3
            // days that is section 2. The figure comes from the answer and is not added up from
            // the purchases.
            if (section + 1 != foodArray.size()) return {};
            return "總計:" + hv::jsonAsText(cardPosCostFact) + "元";
        default: return {};
    }
}

std::optional<double> SalaryFineTableViewController::heightForFooterInSection(hv::TableView&, std::size_t section) {
    // Decided by the same text that viewForFooterInSection draws, so a footer gets its full height
    // exactly when there is a total to show.
    return totalText(section).empty() ? kThin : kTotalHeight;
}

hv::ViewPtr SalaryFineTableViewController::viewForFooterInSection(hv::TableView&, std::size_t section) {
    const double width = hv::Screen::mainSize().width;
    auto footer = std::make_shared<hv::View>();
    footer->setFrame(hv::Rect(0, 0, width, kTotalHeight));
    std::string total = totalText(section);
    // A section without a total gets a bare view with no label.
    if (total.empty()) return footer;
    auto label = std::make_shared<hv::Label>(hv::Rect(8, 0, width - 16, kTotalHeight));
    label->setTextAlignment(hv::TextAlignment::Right);
    label->setTextColor(hv::Color::red());
    label->setText(std::move(total));
    footer->addSubview(label);
    return footer;
}

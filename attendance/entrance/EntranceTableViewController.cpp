#include "attendance/entrance/EntranceTableViewController.h"

#include <chrono>
#include <cstdio>

#include "core/ServerRequest.h"
#include "attendance/entrance/EntranceCell.h"
#include "platform/ui/Label.h"
#include "ui/placeholders/NoDataCell.h"

std::string EntranceTableViewController::dayFrom(const std::string& day, int days) {
    int y = 0;
    unsigned m = 0, d = 0;
    char rest = 0;
    if (std::sscanf(day.c_str(), "%4d-%2u-%2u%c", &y, &m, &d, &rest) != 3 || day.size() != 10) return {};
    std::chrono::year_month_day ymd{std::chrono::year(y), std::chrono::month(m), std::chrono::day(d)};
    if (!ymd.ok()) return {};
    std::chrono::year_month_day moved{std::chrono::sys_days(ymd) + std::chrono::days(days)};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(moved.year()), unsigned(moved.month()), unsigned(moved.day()));
    return text;
}

void EntranceTableViewController::viewDidLoad() { setTitle("最近門禁信息"); }

void EntranceTableViewController::viewWillAppear(bool) { queryMenJinInfos(); }

void EntranceTableViewController::queryMenJinInfos() {
    // This look-up speaks without the usual "x-requested-with" header and skips the
    // network test; the token still goes along.
    ServerRequest::post(kPath)
        .params(hv::Json{{"strDate", exceptDate_}})
        .plain()
        .withToken(true)
        .busy(kBusyText)
        .loginOnExpiry()
        .send(this, [this](const hv::Json& answer) {
            allInfoArray_ = {hv::recordsAt<EntranceRecord>(answer, "beforeMenJinRecords"),
                             hv::recordsAt<EntranceRecord>(answer, "todayMenJinRecords"),
                             hv::recordsAt<EntranceRecord>(answer, "afterMenJinRecords")};
            tableView()->reloadData();
        });
}

bool EntranceTableViewController::hasRecords() const {
    for (const auto& day : allInfoArray_)
        if (!day.empty()) return true;
    return false;
}

bool EntranceTableViewController::sectionHasRecords(std::size_t section) const {
    return section < allInfoArray_.size() && !allInfoArray_[section].empty();
}

std::size_t EntranceTableViewController::numberOfSectionsInTableView(hv::TableView&) {
    return hasRecords() ? allInfoArray_.size() : 1;
}

std::size_t EntranceTableViewController::numberOfRowsInSection(hv::TableView&, std::size_t section) {
    return hasRecords() ? allInfoArray_[section].size() : 1;
}

std::string EntranceTableViewController::titleForHeaderInSection(hv::TableView&, std::size_t section) {
    if (!sectionHasRecords(section)) return {};
    return section == 1 ? exceptDate_ : dayFrom(exceptDate_, section == 0 ? -1 : 1);
}

std::optional<double> EntranceTableViewController::heightForHeaderInSection(hv::TableView&, std::size_t section) {
    return sectionHasRecords(section) ? 40 : 0.1;
}

hv::TableViewCellPtr EntranceTableViewController::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    if (!hasRecords()) {
        auto cell = NoDataCell::noDataCellWithTableView(table);
        cell->noDataStrLabel()->setText("暫無門禁紀錄");
        return cell;
    }
    auto cell = EntranceCell::entranceCellWithTableView(table);
    cell->setMenJinRecord(allInfoArray_[path.section][path.row]);
    return cell;
}

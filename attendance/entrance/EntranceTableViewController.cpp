/*
 * Fetches the card readings around one exception day and shows them as three grouped sections.
 * Each time the screen appears it posts that day; the answer's three arrays are flattened into
 * rows tagged -1, 0 or 1. The list uses the tag as the section key, and the title callback turns
 * it back into a date. The exception day has to be set before the screen appears, since both the
 * request and the titles read it.
 */
#include "attendance/entrance/EntranceTableViewController.h"

#include <chrono>
#include <cstdio>

#include "core/ServerRequest.h"
#include "attendance/entrance/EntranceCell.h"

std::string EntranceTableViewController::dayFrom(const std::string& day, int days) {
    int y = 0;
    unsigned m = 0, d = 0;
    char rest = 0;
    // The trailing %c must find nothing, which rejects extra text; the length test rejects short
    // forms such as "2024-1-5", which sscanf alone would read.
    if (std::sscanf(day.c_str(), "%4d-%2u-%2u%c", &y, &m, &d, &rest) != 3 || day.size() != 10) return {};
    std::chrono::year_month_day ymd{std::chrono::year(y), std::chrono::month(m), std::chrono::day(d)};
    if (!ymd.ok()) return {};
    // Counting in sys_days carries over months and leap years: "2024-03-01" with -1 gives
    // "2024-02-29".
    std::chrono::year_month_day moved{std::chrono::sys_days(ymd) + std::chrono::days(days)};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(moved.year()), unsigned(moved.month()), unsigned(moved.day()));
    return text;
}

void EntranceTableViewController::viewDidLoad() {
    setTitle("最近門禁信息");
    reads_ = RecordList<DayRead>::handed(*this, {.emptyText = "暫無門禁紀錄", .layout = ListModel::Layout::Grouped,
                                                 .groupKeys = {"-1", "0", "1"}});
    reads_->key = [](const DayRead& r) { return std::to_string(r.day); };
    reads_->title = [this](const DayRead& r) { return r.day == 0 ? exceptDate_ : dayFrom(exceptDate_, r.day); };
    reads_->cell = [](hv::TableView& table, const DayRead& r) -> hv::TableViewCellPtr {
        auto cell = EntranceCell::entranceCellWithTableView(table);
        cell->setMenJinRecord(r.read);
        return cell;
    };
}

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
            std::vector<DayRead> rows;
            // The tag rises after each array, even an empty one, so a day without reads does not
            // shift the next day's rows.
            int day = -1;
            for (const char* key : {"beforeMenJinRecords", "todayMenJinRecords", "afterMenJinRecords"}) {
                for (auto& read : hv::recordsAt<EntranceRecord>(answer, key)) rows.push_back({day, std::move(read)});
                ++day;
            }
            reads_->setRows(std::move(rows));
        });
}

std::optional<double> EntranceTableViewController::heightForHeaderInSection(hv::TableView&, std::size_t section) {
    return reads_->at({section, 0}) ? 40 : 0.1;
}

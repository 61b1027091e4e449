/*
 * Lists the gift conditions from a JSON file as lines grouped under headings. load flattens the
 * file's sections into Condition records, and viewDidLoad hands them to a RecordList that reads
 * heading and text through its callbacks.
 */
#include "union/cashgift/CashGiftConditionsViewController.h"

#include "platform/core/Log.h"
#include "platform/foundation/Json.h"
#include "platform/ui/TableView.h"
#include "union/UnionDataFile.h"

CashGiftConditionsViewController::CashGiftConditionsViewController()
    : hv::TableViewController(hv::TableView::Style::Plain) {}

std::vector<CashGiftConditionsViewController::Condition> CashGiftConditionsViewController::load() {
    auto json = UnionDataFile::read(kDataFile);
    // A file that was not found, a root that is no object and an absent "sections" all end as
    // null, so one test covers them.
    const hv::Json* sections = json && json->is_object() ? hv::jsonFind(*json, "sections") : nullptr;
    if (!sections || !sections->is_array()) {
        HV_LOG("Cash-gift conditions: no readable data file");
        return {};
    }
    std::vector<Condition> lines;
    for (const auto& section : *sections) {
        const hv::Json* rows = section.is_object() ? hv::jsonFind(section, "rows") : nullptr;
        if (!rows || !rows->is_array()) continue;
        // Each line carries its section's title: three texts under one title give three records
        // with the same heading.
        for (const auto& row : *rows)
            if (row.is_string()) lines.push_back({hv::jsonText(section, "title"), row.get<std::string>()});
    }
    return lines;
}

void CashGiftConditionsViewController::viewDidLoad() {
    hv::TableViewController::viewDidLoad();
    setTitle("禮金申請的條件及核給金額");
    tableView()->setAllowsSelection(false);  // to read: a tap opens nothing
    list_ = RecordList<Condition>::handed(*this, {.emptyText = "暫無數據", .layout = ListModel::Layout::Grouped});
    list_->key = [](const Condition& c) { return c.heading; };
    list_->title = [](const Condition& c) { return c.heading; };
    list_->text = [](const Condition& c) { return c.text; };
    list_->setRows(load());
}

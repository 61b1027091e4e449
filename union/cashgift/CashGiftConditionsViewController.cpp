#include "union/cashgift/CashGiftConditionsViewController.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/Json.h"
#include "platform/ui/TableView.h"
#include "union/UnionDataFile.h"

namespace {

std::vector<std::filesystem::path> conditionFiles() {
    return UnionDataFile::candidates(CashGiftConditionsViewController::kDataFile);
}

}  // namespace

CashGiftConditionsViewController::CashGiftConditionsViewController()
    : hv::TableViewController(hv::TableView::Style::Plain) {}

std::vector<CashGiftConditionsViewController::Condition> CashGiftConditionsViewController::load() {
    for (const auto& path : conditionFiles()) {
        std::ifstream in(path);
        if (!in) continue;
        std::stringstream text;
        text << in.rdbuf();
        auto json = hv::parseJson(text.str());
        const hv::Json* sections = json && json->is_object() ? hv::jsonFind(*json, "sections") : nullptr;
        if (!sections || !sections->is_array()) {
            HV_LOG("Cash-gift conditions: unreadable " + path.string());
            continue;
        }
        std::vector<Condition> lines;
        for (const auto& section : *sections) {
            const hv::Json* rows = section.is_object() ? hv::jsonFind(section, "rows") : nullptr;
            if (!rows || !rows->is_array()) continue;
            for (const auto& row : *rows)
                if (row.is_string()) lines.push_back({hv::jsonText(section, "title"), row.get<std::string>()});
        }
        return lines;
    }
    HV_LOG("Cash-gift conditions: no data file found");
    return {};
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

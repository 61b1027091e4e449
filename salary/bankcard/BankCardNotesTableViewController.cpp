/*
 * Shows a read-only table with a general notice in the first row and one row per bank below it.
 * When the view loads, the candidate paths are tried in order, and the first file that parses to a
 * JSON object supplies both the notice and the bank rows. Both are kept in members, and the cells
 * are built from them on request, so the file is read once per view load.
 */
#include "salary/bankcard/BankCardNotesTableViewController.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/Json.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace {

// The app's resources ($HV_RESOURCES, else "Resources" in the app home), then the copy
// that ships with the build.
std::vector<std::filesystem::path> bndCandidates() {
    std::vector<std::filesystem::path> out;
    const char* file = BankCardNotesTableViewController::kDataFile;
    // Setting HV_RESOURCES puts a candidate in front of the home folder and does not replace it,
    // so a file missing there is still looked for in the later places. An empty variable counts as
    // unset.
    if (const char* env = std::getenv("HV_RESOURCES"); env && *env) out.emplace_back(std::filesystem::path(env) / file);
    out.emplace_back(std::filesystem::path(hv::Folders::home()) / "Resources" / file);
#ifdef HV_SALARY_DATA
    out.emplace_back(std::filesystem::path(HV_SALARY_DATA) / file);
#endif
    return out;
}

}  // namespace

BankCardNotesTableViewController::BankCardNotesTableViewController()
    : hv::TableViewController(hv::TableView::Style::Plain) {}

std::vector<BankCardNotesTableViewController::BankNote> BankCardNotesTableViewController::loadNotes(std::string* notice) {
    for (const auto& path : bndCandidates()) {
        std::ifstream in(path);
        if (!in) continue;
        std::stringstream text;
        text << in.rdbuf();
        auto json = hv::parseJson(text.str());
        // An unparsable file, or one whose top level is not an object, is logged and passed over,
        // so a later candidate can still supply the notes.
        if (!json || !json->is_object()) {
            HV_LOG("BnakNeedDataTableViewController: unreadable " + path.string());
            continue;
        }
        std::vector<BankNote> notes;
        // A missing or non-array "banks" leaves the rows empty, yet this file is still the one
        // used: the search goes on only past files that cannot be opened or parsed.
        if (const hv::Json* banks = hv::jsonFind(*json, "banks"); banks && banks->is_array())
            for (const auto& b : *banks)
                if (b.is_object())
                    notes.push_back({hv::jsonText(b, "bankName"), hv::jsonText(b, "pointName"), hv::jsonText(b, "bankAdd"),
                                     hv::jsonText(b, "bankTel"), hv::jsonText(b, "bankSerTel"), hv::jsonText(b, "pwd")});
        // Written only on success, so the caller's string keeps its old content when no file is
        // usable.
        if (notice) *notice = hv::jsonText(*json, "notice");
        return notes;
    }
    HV_LOG("BnakNeedDataTableViewController: no bank-card notes found");
    return {};
}

void BankCardNotesTableViewController::viewDidLoad() {
    hv::TableViewController::viewDidLoad();
    setTitle("銀行卡變更申請注意事項");
    tableView()->setAllowsSelection(false);  // notes to read: a tap opens nothing
    notes_ = loadNotes(&notice_);
}

hv::TableViewCellPtr BankCardNotesTableViewController::cellForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    double w = hv::Screen::mainSize().width;
    auto cell = std::make_shared<hv::TableViewCell>();
    cell->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
    if (path.row == 0) {
        auto label = std::make_shared<hv::Label>(hv::Rect(15, 10, w - 30, 225));
        label->setNumberOfLines(0);
        label->setText(notice_);
        cell->contentView()->addSubview(label);
        return cell;
    }
    // Row 0 is the notice, so table row 1 is notes_[0]. This offset and the extra row in
    // numberOfRowsInSection have to change together.
    const BankNote& n = notes_.at(path.row - 1);
    std::vector<std::pair<const char*, std::string>> lines{
        {"銀行:", n.bankName},       {"網點名稱:", n.pointName}, {"網點地址:", n.bankAdd},
        {"網點電話:", n.bankTel},   {"客服熱線:", n.bankSerTel}, {"初始密碼:", n.pwd}};
    // Six lines of 40 starting at 10 end at 250, which fits the 259 that heightForRowAtIndexPath
    // returns. Another line would need a taller row.
    double y = 10;
    for (const auto& [caption, value] : lines) {
        auto left = std::make_shared<hv::Label>(hv::Rect(15, y, 90, 40));
        left->setText(caption);
        auto right = std::make_shared<hv::Label>(hv::Rect(105, y, w - 120, 40));
        right->setNumberOfLines(0);
        right->setText(value);
        cell->contentView()->addSubview(left);
        cell->contentView()->addSubview(right);
        y += 40;
    }
    return cell;
}

/*
 * Shows a read-only table of leave classes and the documents they require, drawn from one constant
 * array that supplies both the row count and the cell texts, so a new entry there needs no other
 * change here.
 */
#include "forms/leave/LeaveAttachmentNeedsTableViewController.h"

#include <array>
#include <utility>

#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace {
// Class, then what it needs.
constexpr std::array<std::pair<const char*, const char*>, 12> kNeedDataRows{{
    {"病假", "醫院開具的病假證明或診斷書、病歷"},
    {"產檢假", "醫院產檢記錄或孕檢單"},
    {"產假", "出生證明或醫院出院小結"},
    {"生育獎勵假", "出生證明及準生證"},
    {"難產", "醫院難產證明"},
    {"多胞胎生育", "出生證明（多胞胎）"},
    {"看護假", "配偶生育證明及結婚證"},
    {"婚假", "結婚證"},
    {"喪假", "死亡證明及親屬關係證明"},
    {"小產假", "醫院小產證明"},
    {"節育假", "醫院節育手術證明"},
    {"年休假、事假、彈性調班、上年度剩餘年假", "無需附件"},
}};
}  // namespace

LeaveAttachmentNeedsTableViewController::LeaveAttachmentNeedsTableViewController() : hv::TableViewController(hv::TableView::Style::Plain) {}

void LeaveAttachmentNeedsTableViewController::viewDidLoad() {
    hv::TableViewController::viewDidLoad();
    setTitle("各假別所需附件說明");
}

// The section is ignored, so the count is the same whichever section is asked about.
std::size_t LeaveAttachmentNeedsTableViewController::numberOfRowsInSection(hv::TableView&, std::size_t) {
    return kNeedDataRows.size();
}

// A new cell is built on each call. at() throws for a row past the array, which the count above
// rules out for rows the table asks for.
hv::TableViewCellPtr LeaveAttachmentNeedsTableViewController::cellForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    auto cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Subtitle);
    cell->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
    const auto& [leaveClass, needs] = kNeedDataRows.at(path.row);
    cell->textLabel()->setText(leaveClass);
    cell->detailTextLabel()->setText(needs);
    return cell;
}

/*
 * Shows the menu of change kinds and opens the form for the row tapped. The row count, the cell
 * texts and the tap all read PersonalApplyKind::menu() by row index, so its order is the order on
 * screen and the three must keep using the same list.
 */
#include "profile/lists/PersonalEditTypeTableViewController.h"

#include "core/MixUtil.h"
#include "core/Navigator.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "profile/lists/PersonalFormEntry.h"
#include "profile/model/PersonalApplyKind.h"

namespace {
constexpr const char* kTypeCell = "PersonalEditType";
}

PersonalEditTypeTableViewController::PersonalEditTypeTableViewController()
    : hv::TableViewController(hv::TableView::Style::Plain) {}

void PersonalEditTypeTableViewController::viewDidLoad() {
    hv::TableViewController::viewDidLoad();
    setTitle("選擇修改類型");
}

std::size_t PersonalEditTypeTableViewController::numberOfRowsInSection(hv::TableView&, std::size_t) {
    return PersonalApplyKind::menu().size();
}

hv::TableViewCellPtr PersonalEditTypeTableViewController::cellForRowAtIndexPath(hv::TableView& table,
                                                                               hv::IndexPath path) {
    auto cell = table.dequeueReusableCellWithIdentifier(kTypeCell);
    if (!cell) cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Subtitle, kTypeCell);
    const PersonalApplyKind& kind = PersonalApplyKind::menu().at(path.row);
    cell->textLabel()->setText(kind.menuName);
    cell->detailTextLabel()->setText(kind.menuFields);
    return cell;
}

void PersonalEditTypeTableViewController::didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    // Deselecting comes first so that a refused row does not stay highlighted.
    table.deselectRowAtIndexPath(path, true);
    const PersonalApplyKind& kind = PersonalApplyKind::menu().at(path.row);
    // Only code E is held back, and only with an application pending; the return comes before a
    // form is built.
    if (std::string(kind.code) == "E" && isMobileApply_) {
        MixUtil::showError("已有手機號在申請中");
        return;
    }
    auto form = Navigator::push<PersonalFormEntry>(*this, PersonalApplyKind::kStoryboard, kind.identifier,
                                                   [](PersonalFormEntry& entry) { entry.setHasTap(false); });
    // A push that gives nothing leaves lastForm_ as it was. The cast goes from the form interface
    // to the view controller behind it.
    if (form) lastForm_ = std::dynamic_pointer_cast<hv::ViewController>(form);
}

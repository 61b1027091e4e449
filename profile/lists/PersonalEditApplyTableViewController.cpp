/*
 * Sets up a RecordList that loads and shows the applications and calls back into this controller.
 * Each answer rebuilds allMobileInfo_, from which openTypeMenu tells the type menu whether a
 * mobile change is pending. A tapped row goes through openForm to the form of its kind, and a
 * swiped one is checked, deleted on the server and then taken out of the list. list_ is made in
 * viewDidLoad, so whatever uses it has to come after the view has loaded.
 */
#include "profile/lists/PersonalEditApplyTableViewController.h"

#include "core/Navigator.h"
#include "core/ServerRequest.h"
#include "platform/core/Guarded.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"
#include "profile/lists/PersonalEditCell.h"
#include "profile/lists/PersonalEditTypeTableViewController.h"
#include "profile/lists/PersonalFormEntry.h"
#include "profile/model/PersonalApplyKind.h"

PersonalEditApplyTableViewController::PersonalEditApplyTableViewController()
    : hv::TableViewController(hv::TableView::Style::Plain) {}

void PersonalEditApplyTableViewController::viewDidLoad() {
    hv::TableViewController::viewDidLoad();
    setTitle("個人信息修改申請");
    list_ = RecordList<PersonalInfoApply>::whole(*this, {.path = kListPath,
                                                         .rowsKey = "personApplyBs",
                                                         .emptyText = "暫無申請記錄",
                                                         .emptyRowHeight = 50,
                                                         .coversOffline = false,
                                                         .pullToRefresh = true,
                                                         .offlineMessage = true});
    list_->cell = [](hv::TableView& table, PersonalInfoApply& apply) {
        auto cell = PersonalEditCell::cellWithTableView(table);
        cell->fill(apply);
        return cell;
    };
    list_->height = [](const PersonalInfoApply&) { return PersonalEditCell::kHeight; };
    // The id is optional. It is what removeId goes by after a deletion.
    list_->id = [](const PersonalInfoApply& apply) { return apply.personalInfoApplyBId; };
    list_->arrived = [this](std::vector<PersonalInfoApply>& all, bool) {
        // Cleared first, so an application that is settled or gone since the last answer no longer
        // counts as pending. Of two rows of type "E", one open and one not, only the second is
        // kept.
        allMobileInfo_.clear();
        for (const auto& apply : all)
            if (apply.applyType == "E" && !PersonalApplyStatus::isOpen(apply.personalInfoApplStatus))
                allMobileInfo_.push_back(apply);
    };
    list_->onSelect(this, &PersonalEditApplyTableViewController::openForm);
    navigationItem().setRightBarButtonItem(hv::BarButtonItem::withTitle(
        "新增", hv::BarButtonItem::Style::Plain, hv::guarded(this, [this](hv::BarButtonItem&) { openTypeMenu(); })));
}

void PersonalEditApplyTableViewController::viewDidAppear(bool animated) {
    hv::TableViewController::viewDidAppear(animated);
    // Placed here rather than in viewDidLoad so that coming back from a form or the menu also
    // reaches the list.
    list_->appear();
}

void PersonalEditApplyTableViewController::openForm(const PersonalInfoApply& apply) {
    // A type without a known kind has no form to open, so the tap does nothing.
    const PersonalApplyKind* kind = PersonalApplyKind::find(apply.applyType);
    if (!kind) return;
    auto form = Navigator::push<PersonalFormEntry>(*this, PersonalApplyKind::kStoryboard, kind->identifier,
                                                   [&](PersonalFormEntry& entry) {
                                                       entry.setOnePersonalInfo(apply);
                                                       entry.setHasTap(false);
                                                   });
    // The form is held until another one is opened or this controller goes. When the push gives
    // nothing, the earlier form stays held.
    if (form) lastForm_ = std::dynamic_pointer_cast<hv::ViewController>(form);
}

void PersonalEditApplyTableViewController::openTypeMenu() {
    // Taken as a plain bool at the tap and copied into the lambda: the menu keeps this state even
    // if a later answer changes allMobileInfo_.
    const bool pending = !allMobileInfo_.empty();
    Navigator::push<PersonalEditTypeTableViewController>(
        *this, kStoryboard, PersonalEditTypeTableViewController::kIdentifier,
        [pending](PersonalEditTypeTableViewController& menu) { menu.setIsMobileApply(pending); });
}

bool PersonalEditApplyTableViewController::canEditRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    const PersonalInfoApply* apply = list_->at(path);
    // A row without an id cannot be named to the server, so it offers no swipe. An index for which
    // the list has no row is refused too.
    return apply && apply->personalInfoApplyBId && PersonalApplyStatus::isOpen(apply->personalInfoApplStatus);
}

void PersonalEditApplyTableViewController::commitEditingStyle(hv::TableView& table, hv::TableViewCellEditingStyle style,
                                                              hv::IndexPath path) {
    // Asked again because the row may have changed since the swipe began. The check also
    // guarantees that the row and its id exist, which the next line dereferences untested.
    if (style != hv::TableViewCellEditingStyle::Delete || !canEditRowAtIndexPath(table, path)) return;
    const long long id = *list_->at(path)->personalInfoApplyBId;
    // The row goes by its id: a reload may have moved it since the swipe.
    ServerRequest::post(kDeletePath)
        .params(hv::Json{{"personalInfoApplyBId", id}})
        .needsNetwork()
        .loginOnExpiry()
        .send(this, [this, id](const hv::Json&) { list_->removeId(id); });
}

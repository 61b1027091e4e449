/*
 * Lists the punch-card exceptions and opens the one shared form on the tapped record. The base
 * class creates the list and handles paging and deletion; this class supplies the request options,
 * the deletion rule, and the choice between two kinds of row. A tap hands the record to the form
 * first and then pushes it.
 */
#include "forms/lists/CardExceptTableViewController.h"

#include "core/Navigator.h"
#include "forms/lists/CardExceptCell.h"
#include "forms/lists/CardExceptFormEntry.h"
#include "forms/lists/CardExceptUndoCell.h"
#include "forms/model/FormStatusCode.h"
#include "platform/core/Log.h"
#include "platform/ui/NavigationController.h"

ListModel::Options CardExceptTableViewController::listOptions() const {
    // No empty text: an empty list is an empty table.
    ListModel::Options o{.path = "hr/CardExceptApply_queryCardExcepts.action", .rowsKey = "cardException"};
    o.paging.get = true;
    o.paging.requestedWith = false;
    o.paging.checkNetwork = false;
    o.paging.total = PagedList::Total::AnswerTotal;
    o.paging.titlePage = PagedList::TitlePage::NextToLoad;
    o.paging.endAfterAnswer = true;
    o.paging.noNetworkMessage = "無可用的網絡連結！";
    return o;
}

CardExceptTableViewController::Deletion CardExceptTableViewController::deletion() const {
    // The flags mean: no "x-requested-with" header, no network check before sending, and a re-read
    // of page 1 afterwards instead of removing the row locally.
    return {"hr/CardExceptApply_deleteCardExceptById.action", "cardExceptApplyBId", false, false, true};
}

bool CardExceptTableViewController::canDelete(const CardExceptApplication& record) const {
    // Besides an open or rejected status, the creator must be the employee of the exception, so an
    // application filled in by someone else cannot be swiped away.
    return FormStatusCode::isChangeable(record.cardExceptApplyStatus) && record.creater == record.empNo;
}

void CardExceptTableViewController::viewDidLoad() {
    // Has to run first: it creates `list_`, which the lines below write to.
    ApplicationListViewController::viewDidLoad();
    setTitle("刷卡異常記錄");
    exceptApplyTVCon_ = Navigator::make(kStoryboard, kFormIdentifier);
    // An exception with an application, else one still without.
    list_->cell = [](hv::TableView& table, const CardExceptApplication& record) -> hv::TableViewCellPtr {
        // The test is for the presence of a number, not for its content.
        if (record.cardExceptApplyNo) {
            auto cell = CardExceptCell::CardExceptCellWithTableView(table);
            cell->setCellDetail(record);
            return cell;
        }
        auto cell = CardExceptUndoCell::CardExceptUndoCellWithTableView(table);
        cell->setCellDetail(record);
        return cell;
    };
    // Uses the same test as the cell choice above. If the two differed, a six-line row could get
    // the height of the four-line one.
    list_->height = [](const CardExceptApplication& record) {
        return record.cardExceptApplyNo ? CardExceptCell::kHeight : CardExceptUndoCell::kHeight;
    };
    list_->onSelect(this, &CardExceptTableViewController::openForm);
}

void CardExceptTableViewController::openForm(const CardExceptApplication& record) {
    // Gives null when the screen was not made or does not implement the entry interface; the tap
    // is then logged and nothing opens.
    auto entry = std::dynamic_pointer_cast<CardExceptFormEntry>(exceptApplyTVCon_);
    if (!entry) {
        HV_LOG("CardExceptTableViewController: the form \"" + std::string(kFormIdentifier) + "\" is not built");
        return;
    }
    entry->setExcptInfo(record);
    // The same screen serves every tap, so the flag is cleared each time to make the form refill
    // itself from the new record.
    entry->setHasTap(false);
    if (auto* nav = navigationController()) nav->pushViewController(exceptApplyTVCon_, true);
}

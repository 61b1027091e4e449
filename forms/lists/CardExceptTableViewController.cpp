#include "forms/lists/CardExceptTableViewController.h"

#include "forms/lists/CardExceptCell.h"
#include "forms/lists/CardExceptFormEntry.h"
#include "forms/lists/CardExceptUndoCell.h"
#include "forms/model/FormStatusCode.h"
#include "platform/core/Log.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"

PagedList::Options CardExceptTableViewController::pagingOptions() const {
    PagedList::Options o;
    o.path = "hr/CardExceptApply_queryCardExcepts.action";
    o.rowsKey = "cardException";
    o.get = true;
    o.requestedWith = false;
    o.checkNetwork = false;
    o.total = PagedList::Total::AnswerTotal;
    o.titlePage = PagedList::TitlePage::NextToLoad;
    o.endAfterAnswer = true;
    o.noNetworkMessage = "無可用的網絡連結！";
    return o;
}

CardExceptTableViewController::Deletion CardExceptTableViewController::deletion() const {
    return {"hr/CardExceptApply_deleteCardExceptById.action", "cardExceptApplyBId", false, false, true};
}

bool CardExceptTableViewController::canDelete(const CardExceptApplication& record) const {
    return FormStatusCode::isChangeable(record.cardExceptApplyStatus) && record.creater == record.empNo;
}

void CardExceptTableViewController::viewDidLoad() {
    ApplicationListViewController::viewDidLoad();
    setTitle("刷卡異常記錄");
    exceptApplyTVCon_ =
        hv::Storyboard::storyboardWithName(kStoryboard)->instantiateViewControllerWithIdentifier(kFormIdentifier);
}

hv::TableViewCellPtr CardExceptTableViewController::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    const CardExceptApplication& record = records_.at(path.row);
    if (record.cardExceptApplyNo) {
        auto cell = CardExceptCell::CardExceptCellWithTableView(table);
        cell->setCellDetail(record);
        return cell;
    }
    auto cell = CardExceptUndoCell::CardExceptUndoCellWithTableView(table);
    cell->setCellDetail(record);
    return cell;
}

std::optional<double> CardExceptTableViewController::heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    if (path.row >= records_.size()) return std::nullopt;
    return records_[path.row].cardExceptApplyNo ? CardExceptCell::kHeight : CardExceptUndoCell::kHeight;
}

void CardExceptTableViewController::didSelectRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    if (path.row >= records_.size()) return;
    auto entry = std::dynamic_pointer_cast<CardExceptFormEntry>(exceptApplyTVCon_);
    if (!entry) {
        HV_LOG("CardExceptTableViewController: the form \"" + std::string(kFormIdentifier) + "\" is not built");
        return;
    }
    entry->setExcptInfo(records_[path.row]);
    entry->setHasTap(false);
    if (auto* nav = navigationController()) nav->pushViewController(exceptApplyTVCon_, true);
}

/*
 * Shows one cash gift as five caption and value rows. Loading the view creates the rows; every
 * appearance writes the held record into their labels and reloads the table, so a record set after
 * that shows only at the next appearance.
 */
#include "salary/paylist/BonusTableViewController.h"

#include "platform/ui/Label.h"
#include "salary/paylist/PayListTexts.h"

BonusTableViewController::BonusTableViewController() {
    setHidesBottomBarWhenPushed(true);
    setTitle("禮金詳情");
}

void BonusTableViewController::viewDidLoad() {
    bonusTypeLabel = addRow("禮金類型");
    moneyLabel = addRow("禮金金額");
    applyDateLabel = addRow("申請日期");
    stateLabel = addRow("狀態");
    expireDateLabel = addRow("生效日期");
}

void BonusTableViewController::viewWillAppear(bool animated) {
    StaticRowsTableViewController::viewWillAppear(animated);
    const auto& m = bonusModel;
    bonusTypeLabel->setText(m.cashKind);
    moneyLabel->setText(m.cashGiftAmount);
    applyDateLabel->setText(PayListTexts::dayText(m.applyDate));
    // The record holds a code here, so it is put into words before it is shown.
    stateLabel->setText(PayListTexts::stateText(m.applyState));
    expireDateLabel->setText(PayListTexts::dayText(m.effectiveDate));
    tableView()->reloadData();
}

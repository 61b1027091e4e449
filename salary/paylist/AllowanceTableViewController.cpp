/*
 * Fills a fixed seven-row screen from one allowance record. The rows and their value labels are
 * built when the view loads, and each appearance copies the record's texts into those labels, so
 * the record has to be set before the screen appears.
 */
#include "salary/paylist/AllowanceTableViewController.h"

#include "platform/ui/Label.h"
#include "salary/paylist/PayListTexts.h"

AllowanceTableViewController::AllowanceTableViewController() {
    setHidesBottomBarWhenPushed(true);
    setTitle("津貼詳情");
}

// The order of these calls is the order of the rows on the screen.
void AllowanceTableViewController::viewDidLoad() {
    alloTypeLabel = addRow("津貼類型");
    moneyLabel = addRow("津貼金額");
    examLabel = addRow("審核結果");
    applyDateLabel = addRow("申請日期");
    expireDateLabel = addRow("生效日期");
    cancelDateLabel = addRow("取消日期");
    cancelReaseonLabel = addRow("取消原因");
}

void AllowanceTableViewController::viewWillAppear(bool animated) {
    StaticRowsTableViewController::viewWillAppear(animated);
    const auto& m = allowanceModel;
    alloTypeLabel->setText(m.allowanceKind);
    moneyLabel->setText(m.allowMoney);
    examLabel->setText(m.examResults);
    applyDateLabel->setText(PayListTexts::dayText(m.recordDate));
    expireDateLabel->setText(PayListTexts::dayText(m.effectiveDate));
    cancelDateLabel->setText(PayListTexts::dayText(m.cancleDate));
    cancelReaseonLabel->setText(m.cnacleReason);
    tableView()->reloadData();
}

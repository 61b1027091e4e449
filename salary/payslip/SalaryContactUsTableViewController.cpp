/*
 * Serves the single contact row; the cell brings its own text, so the index path is ignored and
 * nothing is filled in here.
 */
#include "salary/payslip/SalaryContactUsTableViewController.h"

#include "platform/ui/TableView.h"
#include "salary/payslip/SalaryContactUsCell.h"

hv::TableViewCellPtr SalaryContactUsTableViewController::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath) {
    return SalaryContactUsCell::salaryContactUsCellWithTableView(table);
}

void SalaryContactUsTableViewController::viewDidLoad() {
    hv::TableViewController::viewDidLoad();
    tableView()->setAllowsSelection(false);  // the contacts to read: the row opens nothing
}

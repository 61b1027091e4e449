#include "salary/payslip/SalaryContactUsTableViewController.h"

#include "salary/payslip/SalaryContactUsCell.h"

hv::TableViewCellPtr SalaryContactUsTableViewController::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath) {
    return SalaryContactUsCell::salaryContactUsCellWithTableView(table);
}

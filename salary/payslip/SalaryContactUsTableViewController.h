/*
 * Declares a one-row table of fixed height: the 408 points are matched to the contact cell's
 * label.
 */
#pragma once
#include "platform/ui/TableViewController.h"

// The salary contact list: one row with the contacts.
class SalaryContactUsTableViewController : public hv::TableViewController {
public:
    // The payslip screen's pushToContUs spells out this same text to open the controller; change
    // both together.
    static constexpr const char* kIdentifier = "salaryConUsTVC";

    SalaryContactUsTableViewController() { setHidesBottomBarWhenPushed(true); }
    void viewDidLoad() override;
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t) override { return 1; }
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath) override { return 408; }
};

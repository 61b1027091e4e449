#pragma once
#include <memory>

#include "salary/paylist/EmpAllowance.h"
#include "salary/paylist/StaticRowsTableViewController.h"

// One allowance in detail; it shows the record it was given and sends nothing.
class AllowanceTableViewController : public StaticRowsTableViewController {
public:
    static constexpr const char* kIdentifier = "Allowance";

    AllowanceTableViewController();
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void setAllowanceModel(EmpAllowance model) { allowanceModel = std::move(model); }

    EmpAllowance allowanceModel;
    std::shared_ptr<hv::Label> alloTypeLabel, moneyLabel, applyDateLabel, expireDateLabel, cancelDateLabel,
        cancelReaseonLabel, examLabel;
};

#pragma once
#include <memory>

#include "salary/paylist/EmpCashGift.h"
#include "salary/paylist/StaticRowsTableViewController.h"

// One cash gift in detail; it shows the record it was given and sends nothing.
class BonusTableViewController : public StaticRowsTableViewController {
public:
    static constexpr const char* kIdentifier = "Bonus";

    BonusTableViewController();
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void setBonusModel(EmpCashGift model) { bonusModel = std::move(model); }

    EmpCashGift bonusModel;
    std::shared_ptr<hv::Label> bonusTypeLabel, moneyLabel, applyDateLabel, stateLabel, expireDateLabel;
};

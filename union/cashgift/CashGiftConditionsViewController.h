#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TableViewController.h"
#include "ui/lists/RecordList.h"

// The conditions of the cash gifts and the amounts granted ("giftNeedDataTVC"), read
// from "cash-gift-conditions.json" among the app's resources: site data, not code.
class CashGiftConditionsViewController : public hv::TableViewController {
public:
    static constexpr const char* kDataFile = "cash-gift-conditions.json";

    // One line under its heading.
    struct Condition {
        std::string heading, text;
    };

    CashGiftConditionsViewController();
    // The lines as the data file gives them; empty without a readable file.
    static std::vector<Condition> load();

    void viewDidLoad() override;

private:
    std::shared_ptr<RecordList<Condition>> list_;
};

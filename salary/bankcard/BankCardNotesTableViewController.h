#pragma once
#include <string>
#include <vector>

#include "platform/ui/TableViewController.h"

// The notes of the bank-card change: a notice and, per bank, its local branch, hotline
// and how a new card's initial PIN is obtained. The bank rows are site data read from
// "bank-card-notes.json" among the app's resources.
class BankCardNotesTableViewController : public hv::TableViewController {
public:
    static constexpr const char* kIdentifier = "bankNeedDataTVC";
    static constexpr const char* kDataFile = "bank-card-notes.json";

    struct BankNote {
        std::string bankName, pointName, bankAdd, bankTel, bankSerTel, pwd;
    };

    BankCardNotesTableViewController();
    // The notes as the data file gives them; empty without a readable file.
    static std::vector<BankNote> loadNotes(std::string* notice = nullptr);
    const std::vector<BankNote>& notes() const { return notes_; }

    void viewDidLoad() override;
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t) override { return 1 + notes_.size(); }
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) override {
        return path.row == 0 ? 245.0 : 259.0;
    }

private:
    std::vector<BankNote> notes_;
    std::string notice_;
};

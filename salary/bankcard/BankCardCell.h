#pragma once
#include <memory>

#include "platform/ui/TableViewCell.h"

namespace hv {
class Label;
class TableView;
}  // namespace hv

struct BankCardApplication;

// One bank-card change application in the list.
class BankCardCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "BankCardCell";
    static constexpr double kHeight = 153;

    // What the nib "BankCardCell" makes.
    static std::shared_ptr<BankCardCell> BankCardCellFromNib();
    // A reusable cell of the table, else a new one.
    static std::shared_ptr<BankCardCell> bankCardCellWithTableView(hv::TableView& tableView);

    const char* kind() const override { return "BankCardCell"; }
    void layoutSubviews() override;
    // Fills the five labels from the application.
    void showApply(const BankCardApplication& apply);

    std::shared_ptr<hv::Label> formNo, creater, changeDate, changedBankCard, formState;

    BankCardCell();

private:
    std::shared_ptr<hv::Label> formNoCaption_, createrCaption_, changeDateCaption_, cardCaption_, stateCaption_;
};

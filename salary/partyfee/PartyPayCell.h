#pragma once
#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"
#include "salary/partyfee/PartyPayment.h"

namespace hv {
class Label;
class TableView;
}  // namespace hv

// One party-fee payment: the quarter it is for, the amount and the payment date.
class PartyPayCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "PartyPayCell";
    static constexpr double kHeight = 96;

    static std::shared_ptr<PartyPayCell> partyPayCellWithTableView(hv::TableView& tableView);
    PartyPayCell();
    const char* kind() const override { return "PartyPayCell"; }
    void layoutSubviews() override;

    void setPartyPayment(const PartyPayment& payment);
    const PartyPayment& partyPayment() const { return partyPayment_; }

    std::shared_ptr<hv::Label> payQuarter, payMoney, payTime;

private:
    PartyPayment partyPayment_;
};

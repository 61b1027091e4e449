/*
 * Declares the page of a draw on sale as a variant of the common draw page. The overrides supply
 * what differs: the rows, their positions, the carousel's height and the texts. Buying starts at
 * paymentClick and may pass through a login, after which backAndSkip continues by the entry that
 * led there.
 */
#pragma once
#include <memory>

#include "mall/draw/DrawPageViewController.h"

namespace hv {
class ProgressView;
}

// A draw on sale: 進行中 name, period, how far its shares are sold, the shares needed
// and left, the employee's own, and the button that buys more (after a login).
class DrawDetailViewController : public DrawPageViewController {
public:
    static constexpr const char* kIdentifier = "treasureDetails";
    static constexpr const char* kNumbersEntry = "GT";
    // Marks a login begun from the buy button; it must differ from kNumbersEntry, or backAndSkip
    // would show the shares instead.
    static constexpr const char* kPaymentEntry = "Payment";
    static constexpr const char* kBuyTitle = "立即參與";

    void paymentClick();
    void backAndSkip(LoginViewController& login) override;

    const std::shared_ptr<hv::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<hv::Label>& treasureNo() const { return treasureNo_; }
    const std::shared_ptr<hv::Label>& totalLabel() const { return totalLabel_; }
    const std::shared_ptr<hv::Label>& lastNoLabel() const { return lastNoLabel_; }
    const std::shared_ptr<hv::ProgressView>& processView() const { return processView_; }

    std::optional<double> heightForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;

protected:
    std::vector<std::vector<hv::TableViewCellPtr>> buildRows() override;
    double carouselHeight() const override;
    void showItem() override;
    hv::IndexPath numbersRow() const override { return {1, 0}; }
    // Section 3, because the rule row stands between the numbers and the participants in
    // buildRows.
    hv::IndexPath participantsRow() const override { return {3, 0}; }
    const char* numbersEntry() const override { return kNumbersEntry; }

private:
    void openPayment();

    // Null until buildRows has run.
    std::shared_ptr<hv::Label> nameLabel_, treasureNo_, totalLabel_, lastNoLabel_;
    std::shared_ptr<hv::ProgressView> processView_;
};

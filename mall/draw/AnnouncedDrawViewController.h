#pragma once
#include <memory>

#include "mall/draw/DrawPageViewController.h"

// An announced draw: 已揭曉 name, period, the draw time, the employee's own shares,
// the participants and the way to the winning number's calculation. It sells nothing.
class AnnouncedDrawViewController : public DrawPageViewController {
public:
    static constexpr const char* kIdentifier = "publishingDetails";
    static constexpr const char* kNumbersEntry = "GP";
    static constexpr const char* kCalculateTitle = "計算詳情";

    void calculate();
    void backAndSkip(LoginViewController& login) override;

    const std::shared_ptr<hv::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<hv::Label>& treasureNo() const { return treasureNo_; }
    const std::shared_ptr<hv::Label>& timeLabel() const { return timeLabel_; }

    std::optional<double> heightForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;

protected:
    std::vector<std::vector<hv::TableViewCellPtr>> buildRows() override;
    double carouselHeight() const override;
    void showItem() override;
    hv::IndexPath numbersRow() const override { return {1, 0}; }
    hv::IndexPath participantsRow() const override { return {2, 0}; }
    const char* numbersEntry() const override { return kNumbersEntry; }

private:
    std::shared_ptr<hv::Label> nameLabel_, treasureNo_, timeLabel_;
};

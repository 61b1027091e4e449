#pragma once
#include <memory>

#include "platform/foundation/Json.h"
#include "platform/ui/TableViewCell.h"

namespace hv {
class ImageView;
class Label;
class TableView;
}  // namespace hv

// One purchase of shares: portrait, employee number, time of payment and shares
// ("參與了%@人次"). It reads the purchase by key, so a mapped record and a raw answer
// object fill it alike.
class ParticipantCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "joinPerson";
    static constexpr double kHeight = 56;

    ParticipantCell();
    static std::shared_ptr<ParticipantCell> participantCellWithTableView(hv::TableView& table);
    void setBonusOrderInfo(const hv::Json& purchase);

    const std::shared_ptr<hv::Label>& empNoLabel() const { return empNoLabel_; }
    const std::shared_ptr<hv::Label>& payDate() const { return payDate_; }
    const std::shared_ptr<hv::Label>& payTimes() const { return payTimes_; }
    const std::shared_ptr<hv::ImageView>& headImage() const { return headImage_; }

private:
    std::shared_ptr<hv::ImageView> headImage_;
    std::shared_ptr<hv::Label> empNoLabel_, payDate_, payTimes_;
};

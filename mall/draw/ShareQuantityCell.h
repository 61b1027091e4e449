#pragma once
#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace hv {
class ImageView;
class Label;
class TableView;
}  // namespace hv
class StepperField;

// Told the quantity each time the row's number changes.
class ShareQuantityDelegate {
public:
    virtual ~ShareQuantityDelegate() = default;
    virtual void showInfo(long long quantity) = 0;
};

// The draw's picture, name, period and shares left, and how many shares to buy: a
// number from 1 to the shares left between a minus and a plus button. A typed number
// outside that is refused with a message and the row keeps its last number.
class ShareQuantityCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "Purchasecell";
    static constexpr double kHeight = 100;

    static std::shared_ptr<ShareQuantityCell> make();
    ShareQuantityCell();
    static std::shared_ptr<ShareQuantityCell> purchaseCellWithTableView(hv::TableView& table);

    void setDelegate(std::weak_ptr<ShareQuantityDelegate> delegate) { delegate_ = std::move(delegate); }
    // The most shares one may buy now; none left turns both buttons off.
    void setSharesLeft(long long left);
    long long quantity() const;

    const std::shared_ptr<hv::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<hv::Label>& detail() const { return detail_; }
    const std::shared_ptr<hv::Label>& partLabel() const { return partLabel_; }
    const std::shared_ptr<hv::ImageView>& image() const { return image_; }
    const std::shared_ptr<StepperField>& stepper() const { return stepper_; }

private:
    void changed(long long quantity);
    void refused(const std::string& typed);
    void updateButtons();

    long long left_ = 0;
    std::weak_ptr<ShareQuantityDelegate> delegate_;
    std::shared_ptr<hv::ImageView> image_;
    std::shared_ptr<hv::Label> nameLabel_, detail_, partLabel_;
    std::shared_ptr<StepperField> stepper_;
};

#pragma once
#include <memory>

#include "mall/records/OrderInfo.h"
#include "platform/ui/ViewController.h"

namespace hv {
class Label;
}
class QrCodeView;

// An order's consumption code as text and as a QR code, with the order's name, number,
// quantity and total (quantity x unit price), written again each time the page shows.
class CouponCodeViewController : public hv::ViewController {
public:
    static constexpr const char* kStoryboard = "Mine";
    static constexpr const char* kIdentifier = "checkTVC";
    static constexpr double kCodeSide = 200;

    void setOrder(OrderInfo order) { order_ = std::move(order); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    const std::shared_ptr<QrCodeView>& qrCodeImg() const { return qrCodeImg_; }

private:
    OrderInfo order_;
    std::shared_ptr<hv::Label> paymentNoLB_, shopNameLabel_, orderIDLabel_, numLabel_, totalPriceLabel_;
    std::shared_ptr<QrCodeView> qrCodeImg_;
};

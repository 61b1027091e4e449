#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/ViewController.h"

namespace hv {
class Label;
}
class QrCodeView;

// The payment number of an order just placed, as "消費碼：..." and as a QR code, drawn
// again from the stored number each time the page shows; without a number the page
// shows neither.
class PaymentCodeViewController : public hv::ViewController {
public:
    static constexpr const char* kStoryboard = "Business";
    static constexpr const char* kIdentifier = "PayInfoViewController";
    static constexpr const char* kTitle = "付款碼";
    static constexpr double kCodeSide = 200;

    void setPaymentNo(std::optional<std::string> paymentNo) { paymentNo_ = std::move(paymentNo); }
    const std::optional<std::string>& paymentNo() const { return paymentNo_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    const std::shared_ptr<hv::Label>& paymentNoLabel() const { return paymentNoLB_; }
    const std::shared_ptr<QrCodeView>& qrCodeImg() const { return qrCodeImg_; }

private:
    std::optional<std::string> paymentNo_;
    std::shared_ptr<hv::Label> paymentNoLB_;
    std::shared_ptr<QrCodeView> qrCodeImg_;
};

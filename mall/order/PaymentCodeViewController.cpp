/*
 * Builds the label and the code view once on load and fills both from the stored number at each
 * appearance, so a number set while the page is hidden shows the next time.
 */
#include "mall/order/PaymentCodeViewController.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "ui/codes/QrCodeView.h"

void PaymentCodeViewController::viewDidLoad() {
    setTitle(kTitle);
    const double w = hv::Screen::mainSize().width;
    view()->setBackgroundColor(hv::Color::white());
    paymentNoLB_ = std::make_shared<hv::Label>(hv::Rect(20, 40, w - 40, 30));
    paymentNoLB_->setFont(hv::Font::systemFontOfSize(17));
    paymentNoLB_->setTextAlignment(hv::TextAlignment::Center);
    // Centred by halving what the square leaves free: on a 320 wide screen x is (320 - 200) / 2 =
    // 60.
    qrCodeImg_ = std::make_shared<QrCodeView>(hv::Rect((w - kCodeSide) / 2, 90, kCodeSide, kCodeSide));
    view()->addSubview(paymentNoLB_);
    view()->addSubview(qrCodeImg_);
}

void PaymentCodeViewController::viewWillAppear(bool animated) {
    hv::ViewController::viewWillAppear(animated);
    const std::string number = paymentNo_.value_or("");
    paymentNoLB_->setAlpha(paymentNo_ ? 1 : 0);
    paymentNoLB_->setText("消費碼：" + number);
    qrCodeImg_->setCodeText(number);
}

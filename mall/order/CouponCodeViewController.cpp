/*
 * Lays out five labels and a square code view once in viewDidLoad, then fills them from the stored
 * order in viewWillAppear. setOrder only stores the order, so a page already showing keeps its old
 * texts until it appears again. The payment number feeds both the text line and the QR code, so
 * the two show the same code.
 */
#include "mall/order/CouponCodeViewController.h"

#include "core/Money.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "ui/codes/QrCodeView.h"

namespace {
std::shared_ptr<hv::Label> codePageLabel(hv::Rect frame, double size) {
    auto label = std::make_shared<hv::Label>(frame);
    label->setFont(hv::Font::systemFontOfSize(size));
    return label;
}
}  // namespace

void CouponCodeViewController::viewDidLoad() {
    hv::ViewController::viewDidLoad();
    setTitle("查看券碼");
    setHidesBottomBarWhenPushed(true);
    const double w = hv::Screen::mainSize().width;
    view()->setBackgroundColor(hv::Color::white());
    shopNameLabel_ = codePageLabel(hv::Rect(20, 15, w - 100, 21), 13);
    shopNameLabel_->setNumberOfLines(0);
    orderIDLabel_ = codePageLabel(hv::Rect(20, 44, w - 40, 21), 13);
    // Quantity and total share one line inside margins of 20. At a width of 320 each is 140 wide
    // and the total starts at 160.
    numLabel_ = codePageLabel(hv::Rect(20, 70, (w - 40) / 2, 21), 13);
    totalPriceLabel_ = codePageLabel(hv::Rect(20 + (w - 40) / 2, 70, (w - 40) / 2, 21), 13);
    paymentNoLB_ = codePageLabel(hv::Rect(20, 105, w - 40, 30), 17);
    paymentNoLB_->setTextAlignment(hv::TextAlignment::Center);
    // Centred across the page: at a width of 320 the left edge is (320 - 200) / 2 = 60.
    qrCodeImg_ = std::make_shared<QrCodeView>(hv::Rect((w - kCodeSide) / 2, 145, kCodeSide, kCodeSide));
    for (const hv::ViewPtr& v : std::initializer_list<hv::ViewPtr>{shopNameLabel_, orderIDLabel_, numLabel_,
                                                                   totalPriceLabel_, paymentNoLB_, qrCodeImg_})
        view()->addSubview(v);
}

void CouponCodeViewController::viewWillAppear(bool animated) {
    hv::ViewController::viewWillAppear(animated);
    paymentNoLB_->setText("消費碼:" + order_.paymentNo);
    shopNameLabel_->setText(order_.waresName);
    orderIDLabel_->setText("訂單號:" + order_.orderNo);
    numLabel_->setText("數量:" + order_.quantity);
    // Worked out in cents: a binary float times the quantity can land a cent short.
    const Money unit = Money::fromValue(order_.singlePrice.value_or(0));
    // A missing unit price counts as 0. At 19.9 a piece, three pieces come to 1990 x 3 = 5970
    // cents.
    totalPriceLabel_->setText("總價:" + (unit * order_.pieces()).text());
    qrCodeImg_->setCodeText(order_.paymentNo);
}

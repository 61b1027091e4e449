/*
 * Shows a ware's description page with a purchase bar fixed below it. viewDidLoad creates the
 * views with provisional frames, has viewDidLayoutSubviews place them, and then fills them from
 * the ware. The ware and shop therefore have to be set before the view loads, as a later ware
 * changes neither the description nor the labels. The buy button passes both records on to the
 * order confirmation.
 */
#include "mall/ware/GoodsDescriptionViewController.h"

#include <algorithm>

#include "core/Navigator.h"
#include "core/ServerDate.h"
#include "mall/goods/GoodsDescriptionLoader.h"
#include "mall/goods/ShopLabels.h"
#include "platform/core/Guarded.h"
#include "platform/foundation/Record.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WebView.h"

namespace {
constexpr const char* kDescribedOrderConfirmation = "BuyActionTabVC";
constexpr double kBarHeight = 60;
}  // namespace

void GoodsDescriptionViewController::viewDidLoad() {
    setTitle("圖文詳情");
    const double w = hv::Screen::mainSize().width;
    view()->setBackgroundColor(hv::Color::white());
    webView_ = std::make_shared<hv::WebView>(hv::Rect(0, 0, w, 0));
    // The loader is tied to the web view, so the web view has to exist first.
    description_ = GoodsDescriptionLoader::make(webView_);
    line_ = std::make_shared<hv::View>(hv::Rect(0, 0, w, 1));
    line_->setBackgroundColor(hv::Color::lightGray());
    // The line above takes 1 of the bar's 60, which leaves 59 for the bar's content.
    bottomView_ = std::make_shared<hv::View>(hv::Rect(0, 0, w, kBarHeight - 1));
    infoLab_ = shopLabel(hv::Rect(8, 6, 2 * w / 3 - 16, 24), 14, hv::Color::black());
    infoLab_->setTextAlignment(hv::TextAlignment::Center);
    detailLab_ = shopLabel(hv::Rect(8, 30, 2 * w / 3 - 16, 20), 12, hv::Color::gray());
    detailLab_->setTextAlignment(hv::TextAlignment::Center);
    btn_ = hv::Button::buttonWithType(hv::Button::Type::Custom);
    // The button fills the right third beside the labels; at 43 high in a bar of 59 it has 8 above
    // and below.
    btn_->setFrame(hv::Rect(2 * w / 3, 8, w / 3 - 8, kBarHeight - 17));
    btn_->setTitle(kBuyTitle);
    btn_->setTitleColor(hv::Color::white());
    btn_->setBackgroundColor(hv::Color::rgb(255, 102, 0));
    btn_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { buyAction(); }));
    for (const hv::ViewPtr& v : std::initializer_list<hv::ViewPtr>{infoLab_, detailLab_, btn_}) bottomView_->addSubview(v);
    for (const hv::ViewPtr& v : std::initializer_list<hv::ViewPtr>{webView_, line_, bottomView_}) view()->addSubview(v);
    // Called directly so that the frames are right before the description starts to load.
    viewDidLayoutSubviews();

    // Without a ware the views stay in place but empty, and buyAction stops at the same test.
    if (!ware_) return;
    if (ware_->descFileUrl.empty()) description_->showHtml(kNoDescription);
    else description_->load(ware_->descFileUrl);
    infoLab_->setText(ServerDate(ware_->validDateEnd).shown("yyyy年MM月dd日 HH:mm"));
    detailLab_->setText("請於截止日期結束之前購買");
}

void GoodsDescriptionViewController::viewDidLayoutSubviews() {
    // The bar keeps to the bottom of whatever room the page is given.
    const hv::Size room = view()->bounds().size;
    // In a room 600 high the page ends at 540, the line sits at 540 and the bar runs from 541 to
    // 600. A room lower than the bar gives 0 rather than a negative height for the web view.
    const double barTop = std::max(0.0, room.height - kBarHeight);
    webView_->setFrame(hv::Rect(0, 0, room.width, barTop));
    line_->setFrame(hv::Rect(0, barTop, room.width, 1));
    bottomView_->setFrame(hv::Rect(0, barTop + 1, room.width, kBarHeight - 1));
}

void GoodsDescriptionViewController::buyAction() {
    if (!ware_) return;
    // The order confirmation deals with a logged-out user itself.
    Navigator::push(*this, kStoryboard, kDescribedOrderConfirmation,
                    hv::Json{{"ware", hv::recordToJson(*ware_)}, {"shop", hv::recordToJson(shop_)}});
}

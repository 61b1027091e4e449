/*
 * Shows one group-buying item and takes a deposit order for it. viewDidLoad() lays the screen out
 * in fractions of the screen size; each viewWillAppear() refills the pictures and the description
 * from groupGoods_ and requests the figures and the attributes again. The deposit button opens the
 * chooser through show(), which asks for a login first. The chooser's confirmation comes back as
 * submitOrder(), and a placed order closes the panel and opens the payment screen. groupGoods_ has
 * to be filled before the screen appears, since the requests take their id from it.
 */
#include "mall/goods/GroupGoodsDetailViewController.h"

#include "core/AppDelegate.h"
#include "core/ErrorMessage.h"
#include "core/Money.h"
#include "core/Navigator.h"
#include "core/ServerDate.h"
#include "core/ServerRequest.h"
#include "core/records/ImgInfo.h"
#include "core/records/User.h"
#include "mall/front/ShopRow.h"
#include "mall/goods/GoodsDescriptionLoader.h"
#include "mall/goods/GroupGoodsFigures.h"
#include "platform/core/Guarded.h"
#include "platform/foundation/Record.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/WebView.h"
#include "ui/menus/TiltingPanelPresenter.h"

namespace {
constexpr const char* kItemPath = "grouponNau/Group_queryGroupItemInfo.action";
constexpr const char* kAttributePath = "grouponNau/Group_queryAttributeInfo.action";
constexpr const char* kOrderPath = "grouponAu/Group_insertNewOrder.action";
constexpr const char* kPaymentBoard = "Business";
constexpr const char* kPaymentScreen = "PayInfoViewController";

std::shared_ptr<hv::Label> detailLabel(hv::Rect frame, double size, hv::Color colour,
                                       hv::TextAlignment alignment = hv::TextAlignment::Center) {
    auto label = std::make_shared<hv::Label>(frame);
    label->setFont(hv::Font::systemFontOfSize(size));
    label->setTextColor(colour);
    label->setTextAlignment(alignment);
    return label;
}

std::shared_ptr<hv::View> ruleView(hv::Rect frame, hv::Color colour) {
    auto rule = std::make_shared<hv::View>(frame);
    rule->setBackgroundColor(colour);
    return rule;
}

// An absent value becomes a default-constructed Json, so a request keeps the key even when the
// goods have no id.
template <class T>
hv::Json valueOrNull(const std::optional<T>& value) {
    return value ? hv::Json(*value) : hv::Json();
}

// A ring around a figure: a clear view with a thin white border.
std::shared_ptr<hv::View> ringView(hv::Rect frame) {
    auto ring = std::make_shared<hv::View>(frame);
    ring->setBackgroundColor(hv::Color::clear());
    return ring;
}
}  // namespace

GroupGoodsDetailViewController::GroupGoodsDetailViewController() { setHidesBottomBarWhenPushed(true); }

void GroupGoodsDetailViewController::viewDidLoad() {
    const auto size = hv::Screen::mainSize();
    const double w = size.width, h = size.height;
    const hv::Color white = hv::Color::white(), grey = hv::Color::gray();

    // The scroll area ends where the bottom bar begins: for h = 640 both meet at 512, and the bar,
    // 64 high, ends at 576, which leaves 64 points of the screen height unused.
    mainScrollView_ = std::make_shared<hv::ScrollView>(hv::Rect(0, 0, w, h - 64 - h / 10));
    mainScrollView_->setBackgroundColor(hv::Color::rgb(60, 40, 80));
    mainScrollView_->setContentSize(hv::Size{w, h - 40});
    view()->addSubview(mainScrollView_);

    imageFrame_ = CarouselView::initWithFrame(hv::Rect(0, 0, w, h / 3 + 20),
                                              std::weak_ptr<CarouselViewDelegate>(hv::sharedFrom(this)), {}, true);
    mainScrollView_->addSubview(imageFrame_);

    bottomView_ = std::make_shared<hv::View>(hv::Rect(0, h - 64 - h / 10, w, h / 10));
    bottomView_->setBackgroundColor(hv::Color::rgb(0xc1, 0x8e, 0xea));
    // Two text lines share the bar between margins of 8: for h = 640 each is 24 high, at 8 and at
    // 32.
    const double half = (h / 10 - 16) / 2;
    expireDateLabel_ = detailLabel(hv::Rect(8, 8, 2 * w / 3 - 16, half), 15, white);
    auto hint = detailLabel(hv::Rect(8, half + 8, 2 * w / 3 - 16, half), 13, white);
    hint->setText("請於截止日期結束之前預定");
    auto deposit = hv::Button::buttonWithType(hv::Button::Type::Custom);
    deposit->setFrame(hv::Rect(2 * w / 3 + 8, 8, w / 3 - 18, h / 10 - 16));
    deposit->setTitle(kDepositTitle);
    deposit->setTitleColor(white);
    deposit->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { show(); }));
    for (const hv::ViewPtr& v :
         std::initializer_list<hv::ViewPtr>{expireDateLabel_, hint, ruleView(hv::Rect(2 * w / 3, 0, 2, h / 10), white), deposit})
        bottomView_->addSubview(v);
    view()->addSubview(bottomView_);

    goodsName_ = detailLabel(hv::Rect(8, h / 3 + 20, w - 76, 15), 15, white, hv::TextAlignment::Left);
    mainScrollView_->addSubview(goodsName_);
    buildRings(w, h);

    // The price block starts 12 points below the rings, which end at 25h/48 + 88, and is h/8 high,
    // so line3_ at 31h/48 + 100 closes it. For h = 480 the rings end at 338 and the block runs
    // from 350 to 410. A change to the ring heights in buildRings() has to be carried over here by
    // hand.
    const double top = 25 * h / 48 + 100, priceHeight = 0.6 * (h / 8 - 16), captionHeight = 0.4 * (h / 8 - 16);
    line3_ = ruleView(hv::Rect(w / 20, 31 * h / 48 + 100, 18 * w / 20, 2), grey);
    currentPriceLabel_ = detailLabel(hv::Rect(w / 20, top + 8, 9 * w / 20 - 2, priceHeight), 13, grey);
    targetPriceLabel_ = detailLabel(hv::Rect(w / 2, top + 8, 9 * w / 20 - 2, priceHeight), 13, grey);
    auto currentCaption = detailLabel(hv::Rect(w / 20, top + 16 + captionHeight, 9 * w / 20 - 2, captionHeight), 12, grey);
    currentCaption->setText("當前價格");
    auto targetCaption = detailLabel(hv::Rect(w / 2, top + 16 + captionHeight, 9 * w / 20 - 2, captionHeight), 12, grey);
    targetCaption->setText("目標價格");
    // Each price stands above its caption: it is named by it, so it reads with it.
    currentPriceLabel_->setAccessibilityLabel("當前價格");
    targetPriceLabel_->setAccessibilityLabel("目標價格");
    // From here the frames hang on each other: the title follows line3_ and the web view follows
    // the title. For h = 480 they start at 420 and 455, and the web view, 402 high, ends at 857.
    desclab_ = detailLabel(hv::Rect(0, line3_->frame().y() + 10, w, 30), 15, white);
    desclab_->setText("圖文詳情");
    webView_ = std::make_shared<hv::WebView>(hv::Rect(0, desclab_->frame().y() + 35, w, h - h / 10 - 30));
    description_ = GoodsDescriptionLoader::make(webView_);
    for (const hv::ViewPtr& v : std::initializer_list<hv::ViewPtr>{
             ruleView(hv::Rect(w / 20, top, 18 * w / 20, 2), grey), ruleView(hv::Rect(w / 2, top, 2, h / 8), grey), line3_,
             currentPriceLabel_, currentCaption, targetPriceLabel_, targetCaption, desclab_, webView_})
        mainScrollView_->addSubview(v);

    // The panel waits just below the screen's bottom edge. Its height must stay 2h/3, because the
    // chooser places its confirm button by that figure and not by its frame.
    popView_ = DepositChooserView::make(hv::Rect(0, h, w, 2 * h / 3));
    popView_->setDelegate(std::weak_ptr<DepositChooserDelegate>(hv::sharedFrom(this)));
    auto closer = hv::Button::buttonWithType(hv::Button::Type::Custom);
    closer->setFrame(hv::Rect(w - 58, 18, 50, 20));
    closer->setTitle("关闭");
    closer->setTitleColor(hv::Color::rgb(217, 110, 90));
    closer->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { close(); }));
    popView_->addSubview(closer);
    presenter_ = TiltingPanelPresenter::make(popView_);
}

// The middle ring stands h/16 higher than the outer two, and each label is centred in its ring.
// The container's height is the outer rings' end, 3h/16, plus a gap of 8 and a caption of 20. For
// h = 480 the outer rings run from 30 to 90 with captions from 98 to 118, while the middle ring
// runs from 0 to 60.
void GroupGoodsDetailViewController::buildRings(double w, double h) {
    auto rings = std::make_shared<hv::View>(hv::Rect(0, h / 3 + 60, w, 3 * h / 16 + 28));
    rings->setBackgroundColor(hv::Color::clear());
    const hv::Color light = hv::Color::lightGray(), grey = hv::Color::gray();
    personNum_ = detailLabel(hv::Rect(w / 6 - 30, h / 8 - 15, 60, 30), 15, light);
    percentage_ = detailLabel(hv::Rect(w / 2 - 30, h / 16 - 15, 60, 30), 15, light);
    expireTime_ = detailLabel(hv::Rect(5 * w / 6 - 30, h / 8 - 15, 60, 30), 15, light);
    // Each figure sits in its ring, apart from its caption below: it is named by what it
    // holds, so it reads with its caption.
    personNum_->setAccessibilityLabel("目標人數");
    percentage_->setAccessibilityLabel("達成率");
    expireTime_->setAccessibilityLabel("剩餘時間");
    struct Caption {
        hv::Rect frame;
        const char* text;
    };
    for (const Caption& c : {Caption{hv::Rect(0, 3 * h / 16 + 8, w / 3, 20), "目標人數"},
                             Caption{hv::Rect(w / 3, h / 8 + 8, w / 3, 20), "達成率"},
                             Caption{hv::Rect(2 * w / 3, 3 * h / 16 + 8, w / 3, 20), "剩餘時間"}}) {
        auto caption = detailLabel(c.frame, 13, grey);
        caption->setText(c.text);
        rings->addSubview(caption);
    }
    for (const hv::ViewPtr& v : std::initializer_list<hv::ViewPtr>{
             ringView(hv::Rect(0, h / 16, w / 3, h / 8)), ringView(hv::Rect(w / 3, 0, w / 3, h / 8)),
             ringView(hv::Rect(2 * w / 3, h / 16, w / 3, h / 8)), personNum_, percentage_, expireTime_})
        rings->addSubview(v);
    mainScrollView_->addSubview(rings);
}

// This runs on each appearance, so coming back from a pushed screen requests the figures and
// attributes again.
void GroupGoodsDetailViewController::viewWillAppear(bool animated) {
    hv::ViewController::viewWillAppear(animated);
    const auto size = hv::Screen::mainSize();
    // Goods whose pictures are not an array leave the carousel as it was.
    if (groupGoods_.imgInfos.is_array()) {
        std::vector<CarouselItem> items;
        for (const ImgInfo& picture : hv::recordsFromJson<ImgInfo>(groupGoods_.imgInfos))
            items.emplace_back("", picture.fullImgUrl(), picture.imgInfoId ? std::to_string(*picture.imgInfoId) : "");
        imageFrame_->setSubject(groupGoods_.goodsName);
        imageFrame_->changeImageViewsContent(std::move(items));
    }
    view()->setBackgroundColor(hv::Color::black());
    presenter_->attachMask(*view());
    queryData();
    queryAttribute();
    const bool described = !groupGoods_.descFileUrl.empty();
    desclab_->setHidden(!described);
    webView_->setHidden(!described);
    // Hiding the web view does not shrink the scrollable area, so the height is set for both
    // cases: for h = 480 it is 857 with a description and 440 without one, the same h - 40 that
    // viewDidLoad() starts with.
    mainScrollView_->setContentSize(
        hv::Size{size.width, described ? webView_->frame().y() + webView_->frame().height() : size.height - 40});
    if (described) description_->load(groupGoods_.descFileUrl);
}

void GroupGoodsDetailViewController::viewWillDisappear(bool animated) {
    hv::ViewController::viewWillDisappear(animated);
    // The chooser belongs to this screen, so it is closed whenever the screen goes away, also when
    // another one is pushed over it.
    close();
}

void GroupGoodsDetailViewController::queryData() {
    ServerRequest::post(kItemPath)
        .params(hv::Json{{"groupGoodsId", valueOrNull(groupGoods_.groupGoodsId)}})
        .loginOnExpiry()
        .send(this, &GroupGoodsDetailViewController::itemArrived);
}

// Sent independently of queryData(): neither handler relies on the other's answer having come
// first.
void GroupGoodsDetailViewController::queryAttribute() {
    ServerRequest::post(kAttributePath)
        .params(hv::Json{{"groupGoodsId", valueOrNull(groupGoods_.groupGoodsId)}})
        .loginOnExpiry()
        .send(this, &GroupGoodsDetailViewController::attributesArrived);
}

// Only the labels take the answer's figures. groupGoods_ is not replaced, so the name shown here
// and the deposit used by show() and submitOrder() remain those the screen was given. An answer
// without goods leaves the labels as they are.
void GroupGoodsDetailViewController::itemArrived(const hv::Json& answer) {
    const auto found = hv::recordsAt<GroupGoods>(answer, "groupGoods");
    if (found.empty()) return;
    const GroupGoods& item = found.front();
    goodsName_->setText(groupGoods_.goodsName);
    personNum_->setText(ShopRow::numberIn("%@人", item.targetPerson));
    percentage_->setText(GroupGoodsFigures::rateText(item));
    currentPriceLabel_->setText(ShopRow::numberIn("%@元", item.goodsOldPrice));
    targetPriceLabel_->setText(ShopRow::numberIn("%@元", item.targetPrice));
    const ServerDate deadline(item.goodsExpireDate);
    expireDateLabel_->setText(deadline.shown("yyyy年MM月dd日 HH:mm"));
    // The time left is worked out once per answer; nothing here counts it down while the screen
    // stays open.
    expireTime_->setText(GroupGoodsFigures::timeLeftText(deadline, ServerDate::now()));
}

// The attributes are nested in the first entry of "groupGoods". An answer without any keeps the
// list from an earlier answer, and an open chooser changes only when show() runs again.
void GroupGoodsDetailViewController::attributesArrived(const hv::Json& answer) {
    const hv::Json* goods = hv::jsonFind(answer, "groupGoods");
    if (!goods || !goods->is_array() || goods->empty()) return;
    auto attributes = hv::recordsAt<GroupAttribute>(goods->front(), "groupAttribute");
    if (!attributes.empty()) attributeArray_ = std::move(attributes);
}

// The order matters: setAttributeArray() only stores the list, and reload() then builds the groups
// from it and puts the quantity back to 1. The confirm button is switched on here because a placed
// order leaves it off.
void GroupGoodsDetailViewController::show() {
    if (!AppDelegate::shared().isLogined()) {
        loginGate_.open(*this, kLoginEntry);
        return;
    }
    popView_->setGroupGoods(groupGoods_);
    popView_->setAttributeArray(attributeArray_);
    popView_->reload();
    popView_->setConfirmEnabled(true);
    presenter_->show(*view());
}

void GroupGoodsDetailViewController::close() { presenter_->close(); }

// The gate remembers which entry opened the login; the login screen is left only when that was
// this screen's deposit button.
void GroupGoodsDetailViewController::backAndSkip(LoginViewController& login) {
    if (loginGate_.entry() == kLoginEntry) LoginGate::leave(login);
}

// The choices come from the chooser, but the quantity is not among them and is read from the panel
// here. Id, price, quantity and total go out as text.
void GroupGoodsDetailViewController::submitOrder(const std::vector<GroupOrderAttribute>& choices) {
    const long long quantity = popView_->quantity();
    // A missing or unreadable deposit counts as a default Money. The total is the deposit times
    // the quantity: a deposit of 50 with quantity 3 gives a singlePrice of 50 and a totalPrice of
    // 150.
    const Money deposit = Money::fromJson(valueOrNull(groupGoods_.downPayment)).value_or(Money());
    hv::Json order = hv::Json::object();
    order["sourceId"] = groupGoods_.groupGoodsId ? std::to_string(*groupGoods_.groupGoodsId) : std::string();
    order["waresName"] = groupGoods_.goodsName;
    order["specDesc"] = "";
    order["singlePrice"] = hv::jsonAsText(valueOrNull(groupGoods_.downPayment));
    order["quantity"] = std::to_string(quantity);
    order["totalPrice"] = (deposit * quantity).text();
    // Without a stored user or a phone number the key is left out rather than sent empty.
    if (auto user = User::stored(); user && !user->mobilePhone.empty()) order["mobilePhone"] = user->mobilePhone;
    hv::Json attributes = hv::Json::array();
    for (const GroupOrderAttribute& choice : choices) attributes.push_back(hv::recordToJson(choice));
    order["groupOrderAttr"] = std::move(attributes);
    // One tap, one order: the button comes back only if this one fails.
    popView_->setConfirmEnabled(false);
    auto sent = ServerRequest::post(kOrderPath)
                    .params(hv::Json{{"orderInfo", std::move(order)}})
                    .send(this, &GroupGoodsDetailViewController::orderPlaced)
                    .orElse(&GroupGoodsDetailViewController::orderFailed);
    // The button was switched off before sending, so a request that never went out has to switch
    // it on again here.
    if (!sent.sent()) popView_->setConfirmEnabled(true);
}

// An answer without "orderInfo" still opens the payment screen, with an empty payment number. The
// confirm button stays off until show() opens the panel again.
void GroupGoodsDetailViewController::orderPlaced(const hv::Json& answer) {
    std::string paymentNo;
    if (const hv::Json* order = hv::jsonFind(answer, "orderInfo")) paymentNo = hv::jsonText(*order, "paymentNo");
    close();
    Navigator::push(*this, kPaymentBoard, kPaymentScreen, hv::Json{{"paymentNo", paymentNo}});
}

// The panel stays open with its choices and quantity, so the buyer can confirm again without
// choosing anew.
void GroupGoodsDetailViewController::orderFailed(const hv::HttpError& error) {
    popView_->setConfirmEnabled(true);
    ErrorMessage::showError(error, false, this);
}

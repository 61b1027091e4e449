/*
 * Shows one deal as a table of fixed cells under a picture carousel. viewDidLoad creates the
 * cells, the carousel and the favourite toggle once; viewWillAppear fills them from wares_ each
 * time the page appears. A tap on the shop's name requests the shop and pushes its page from the
 * reply, with askingShop_ set for as long as the request runs. A tap on the telephone picture goes
 * to ShopTelephone.
 */
#include "mall/older/DealDetailViewController.h"

#include "core/ErrorMessage.h"
#include "core/MixUtil.h"
#include "core/Navigator.h"
#include "core/ServerDate.h"
#include "core/ServerRequest.h"
#include "core/records/ImgInfo.h"
#include "mall/front/ShopRow.h"
#include "mall/goods/ShopLabels.h"
#include "mall/goods/ShopTelephone.h"
#include "mall/older/FavoriteToggle.h"
#include "mall/older/GradeStars.h"
#include "mall/older/OlderMallTexts.h"
#include "platform/core/Guarded.h"
#include "platform/net/HttpError.h"
#include "platform/ui/AttributedText.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "ui/carousel/CarouselView.h"

namespace {
constexpr double kPricesRowHeight = 84;
constexpr double kValidityRowHeight = 56;
constexpr double kShopRowHeight = 70;
const hv::Color kAskingShop = MixUtil::colorFromHexRGB("ff8004");

// These cells are held in cells_ and handed out again instead of being recycled, so their labels
// can be members. Selection is off because taps are taken by the shop name and the telephone
// picture, not by rows.
hv::TableViewCellPtr staticCell() {
    auto cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, "");
    cell->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
    return cell;
}
}  // namespace

DealDetailViewController::DealDetailViewController() : hv::TableViewController(hv::TableView::Style::Plain) {}

void DealDetailViewController::viewDidLoad() {
    hv::TableViewController::viewDidLoad();
    setTitle("優惠詳情");
    // The toggle, the cells and the carousel must all exist before viewWillAppear, which uses them
    // without a null check.
    favorite_ = FavoriteToggle::on(*this, "B", "提交中。。。");
    buildCells();
    // The carousel takes a quarter of the screen's height plus 20 points: 220 on a screen 800
    // high.
    const auto screen = hv::Screen::mainSize();
    // The page hears nothing from the carousel: a tapped picture opens nothing.
    imageFrame_ = CarouselView::initWithFrame(hv::Rect(0, 0, screen.width, screen.height / 4 + 20), {}, {}, true);
    tableView()->setTableHeaderView(imageFrame_);
}

void DealDetailViewController::buildCells() {
    const double w = hv::Screen::mainSize().width;
    // The cells come first, since the labels below are added to their content views.
    for (auto& cell : cells_) cell = staticCell();

    waresNameLabel_ = shopLabel(hv::Rect(12, 8, w - 24, 22), 17, hv::Color::black());
    waresPrePriceLabel_ = shopLabel(hv::Rect(12, 36, 100, 22), 17, hv::Color::red());
    waresOldPriceLabel_ = shopLabel(hv::Rect(116, 38, 100, 18), 13, hv::Color::gray());
    starImage_ = std::make_shared<hv::View>(hv::Rect(12, 64, 60, 14));
    for (const auto& v : std::initializer_list<hv::ViewPtr>{waresNameLabel_, waresPrePriceLabel_, waresOldPriceLabel_,
                                                             starImage_})
        cells_[Prices]->contentView()->addSubview(v);

    // The two dates read on one line after their caption: 有效期 from … to ….
    auto validityCaption = shopLabel(hv::Rect(12, 18, 50, 20), 14, hv::Color::black());
    validityCaption->setText("有效期");
    validDateStartLabel_ = shopLabel(hv::Rect(66, 18, 112, 20), 14, hv::Color::gray());
    auto validityUntil = shopLabel(hv::Rect(180, 18, 18, 20), 14, hv::Color::gray());
    validityUntil->setText("至");
    validDateEndLabel_ = shopLabel(hv::Rect(200, 18, w - 212, 20), 14, hv::Color::gray());
    for (const auto& v : std::initializer_list<hv::ViewPtr>{validityCaption, validDateStartLabel_, validityUntil,
                                                             validDateEndLabel_})
        cells_[Validity]->contentView()->addSubview(v);

    auto ruleTitle = shopLabel(hv::Rect(12, 8, w - 24, 20), 15, hv::Color::black());
    ruleTitle->setText("使用規則");
    // The height of 20 is provisional; viewWillAppear replaces it once the rule text is known. The
    // label spans the full width because the text is measured against that same width.
    usageRuleLabel_ = shopLabel(hv::Rect(0, 40, w, 20), kRemarkFontSize, hv::Color::gray());
    // Zero lifts the line limit, so a long rule wraps instead of being cut.
    usageRuleLabel_->setNumberOfLines(0);
    cells_[UsageRule]->contentView()->addSubview(ruleTitle);
    cells_[UsageRule]->contentView()->addSubview(usageRuleLabel_);

    shopNameLabel_ = shopLabel(hv::Rect(12, 8, w - 70, 22), 16, hv::Color::black());
    // Labels and image views ignore touches by default, as in UIKit, so the tap recogniser needs
    // this switched on.
    shopNameLabel_->setUserInteractionEnabled(true);
    shopNameLabel_->addGestureRecognizer(std::make_shared<hv::TapGestureRecognizer>(
        hv::guarded(this, [this](hv::GestureRecognizer&) { shopNameTapped(); })));
    addressLabel_ = shopLabel(hv::Rect(12, 36, w - 70, 20), 13, hv::Color::gray());
    phoneImage_ = std::make_shared<hv::ImageView>(hv::Image::named("phone"));
    phoneImage_->setAccessibilityLabel("電話");
    phoneImage_->setFrame(hv::Rect(w - 44, 20, 30, 30));
    phoneImage_->setUserInteractionEnabled(true);
    phoneImage_->addGestureRecognizer(
        std::make_shared<hv::TapGestureRecognizer>(hv::guarded(this, [this](hv::GestureRecognizer&) { onClickImage(); })));
    for (const auto& v : std::initializer_list<hv::ViewPtr>{shopNameLabel_, addressLabel_, phoneImage_})
        cells_[Shop]->contentView()->addSubview(v);
}

void DealDetailViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    // Done on each appearance, as the page may come back after another one; outside a tab
    // controller there is no bar to hide.
    if (auto* tabs = tabBarController()) tabs->tabBar().setHidden(true);
    std::vector<CarouselItem> items;
    // A picture without an id is still shown, with an empty string in the id's place.
    for (const auto& img : hv::recordsFromJson<ImgInfo>(wares_.imgInfos))
        items.emplace_back("", img.fullMiddleImgUrl(), img.imgInfoId ? std::to_string(*img.imgInfoId) : std::string());
    // Without pictures the carousel keeps what it shows.
    imageFrame_->setSubject(wares_.waresName);
    if (!items.empty()) imageFrame_->changeImageViewsContent(std::move(items));

    waresNameLabel_->setText(wares_.waresName);
    waresPrePriceLabel_->setText(ShopRow::numberIn("%@元", wares_.waresPrefPrice));
    GradeStars::show(*starImage_, wares_.fiveStarGrade);
    hv::TextAttributes struck;
    struck.strikethrough = true;
    struck.color = hv::Color::lightGray();
    waresOldPriceLabel_->setAttributedText(hv::AttributedText(ShopRow::numberIn("%@元", wares_.waresOldPrice), struck));
    validDateStartLabel_->setText(ServerDate::reformat(wares_.validDateStart, "yyyy年MM月dd日"));
    validDateEndLabel_->setText(ServerDate::reformat(wares_.validDateEnd, "yyyy年MM月dd日"));
    shopNameLabel_->setText(wares_.shop.shopName);
    addressLabel_->setText(wares_.shop.addressProvince + wares_.shop.addressCity + wares_.shop.addressCounty +
                           wares_.shop.addressDetail);

    const double w = hv::Screen::mainSize().width;
    const double ruleHeight = remarkHeightOf(wares_.usageRule, w);
    usageRuleLabel_->setFrame(hv::Rect(usageRuleLabel_->frame().x(), usageRuleLabel_->frame().y(), w, ruleHeight));
    usageRuleLabel_->setText(wares_.usageRule);
    // The fraction is dropped here, and the row adds 80 points: 40 above the label and about 40
    // below. A text 53.7 high gives 53 and a row of 133, while the label ends at 93.7.
    usageRuleHeight_ = int(ruleHeight);
    // The reload comes after usageRuleHeight_ is set, because heightForRowAtIndexPath reads it.
    tableView()->reloadData();

    // The toggle gets this deal's id before check is called; keep this order.
    favorite_->setSourceId(wares_.shopWaresId);
    favorite_->check();
}

void DealDetailViewController::shopNameTapped() {
    // One shop page for one tap: a second tap while the shop is asked for does nothing.
    if (askingShop_) return;
    // A deal without a shop id still sends the "id" key, with an empty Json value.
    const hv::Json id = wares_.shopInfoId ? hv::Json(*wares_.shopInfoId) : hv::Json();
    auto reply = ServerRequest::post(kShopPath)
                     .params(hv::Json{{"id", id}})
                     .withToken(false)
                     .send(this, &DealDetailViewController::shopArrived)
                     .orElse(&DealDetailViewController::shopFailed);
    // The flag is set only once the request is really on its way. Set earlier, a request that was
    // not sent would leave it on, and the name would ignore later taps.
    if (!reply.sent()) return;
    askingShop_ = true;
    shopNameLabel_->setTextColor(kAskingShop);
}

void DealDetailViewController::shopArrived(const hv::Json& answer) {
    // Both this handler and shopFailed clear the flag and the colour; a path that left them set
    // would block the shop's name.
    askingShop_ = false;
    shopNameLabel_->setTextColor(hv::Color::black());
    const hv::Json* shop = hv::jsonFind(answer, "shop");
    // The page is pushed even if the answer holds no shop object; it then receives an empty object
    // without the "shop" key.
    hv::Json values = hv::Json::object();
    if (shop && shop->is_object()) values["shop"] = *shop;
    Navigator::push(*this, Navigator::boardOf(*this, kStoryboard), kShopPage, values);
}

void DealDetailViewController::shopFailed(const hv::HttpError& error) {
    askingShop_ = false;
    shopNameLabel_->setTextColor(hv::Color::black());
    // The page stays where it is after a failure, and the name can be tapped again.
    ErrorMessage::showError(error, false, this);
}

void DealDetailViewController::onClickImage() { ShopTelephone::offer(wares_.shop, view()); }

hv::TableViewCellPtr DealDetailViewController::cellForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    // The section picks the cell and the row is ignored. A section past the end gets the last cell
    // instead of reading beyond cells_.
    return cells_[std::min<std::size_t>(path.section, SectionCount - 1)];
}

std::optional<double> DealDetailViewController::heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    switch (path.section) {
        case Prices: return kPricesRowHeight;
        case Validity: return kValidityRowHeight;
        // The one row whose height depends on the deal; it is right only after viewWillAppear has
        // measured the rule text.
        case UsageRule: return usageRuleHeight_ + 80.0;
        default: return kShopRowHeight;
    }
}

std::optional<double> DealDetailViewController::heightForHeaderInSection(hv::TableView&, std::size_t section) {
    // Leaves a 15 point gap above the validity and rule sections; the others follow without one.
    return section == Validity || section == UsageRule ? 15.0 : 0.0;
}

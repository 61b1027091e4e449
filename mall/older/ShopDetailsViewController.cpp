/*
 * Runs the page of one shop as a table: the shop itself in section 0, its wares in section 1 and
 * the remark after them. viewDidLoad builds the favourite button, the carousel and the shop cell
 * once; viewWillAppear refills them from shop_ on every appearance and so relies on them existing.
 * Wares and pictures are decoded from lists carried inside the shop record. Tapping a ware opens
 * its page with the shop packed into the ware's record.
 */
#include "mall/older/ShopDetailsViewController.h"

#include "core/MixUtil.h"
#include "core/Navigator.h"
#include "core/records/ImgInfo.h"
#include "mall/goods/ShopLabels.h"
#include "mall/goods/ShopTelephone.h"
#include "mall/older/DealRow.h"
#include "mall/older/FavoriteToggle.h"
#include "mall/older/GradeStars.h"
#include "mall/older/OlderMallTexts.h"
#include "platform/core/Guarded.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "ui/carousel/CarouselView.h"
#include "ui/placeholders/NoDataCell.h"

ShopDetailsViewController::ShopDetailsViewController() : hv::TableViewController(hv::TableView::Style::Plain) {}

void ShopDetailsViewController::viewDidLoad() {
    hv::TableViewController::viewDidLoad();
    setTitle("商家詳情");
    favorite_ = FavoriteToggle::on(*this, "C");
    const auto screen = hv::Screen::mainSize();
    // The page hears nothing from the carousel: a tapped picture opens nothing.
    imageFrame_ = CarouselView::initWithFrame(hv::Rect(0, 0, screen.width, screen.height / 4 + 20), {}, {}, true);
    tableView()->setTableHeaderView(imageFrame_);
    tableView()->setTableFooterView(std::make_shared<hv::View>());
    shopCell_ = shopCell();
}

// Builds the cell of section 0 and keeps its views in members, so viewWillAppear can refill them
// without asking the table. Run it once only: a second call would point the members at the views
// of another cell.
hv::TableViewCellPtr ShopDetailsViewController::shopCell() {
    const double w = hv::Screen::mainSize().width;
    auto cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, "ShopDetailCellIdentifier");
    cell->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
    shopNameLabel_ = shopLabel(hv::Rect(12, 10, w - 24, 24), 17, hv::Color::black());
    starImage_ = std::make_shared<hv::View>(hv::Rect(12, 42, 60, 14));
    // The address stops short of the telephone icon: at a width of 320 it ends at x 262 and the
    // icon starts at 276.
    addressLabel_ = shopLabel(hv::Rect(12, 66, w - 70, 40), 14, hv::Color::gray());
    addressLabel_->setNumberOfLines(2);
    phoneImage_ = std::make_shared<hv::ImageView>(hv::Image::named("phone"));
    phoneImage_->setAccessibilityLabel("電話");
    phoneImage_->setFrame(hv::Rect(w - 44, 70, 30, 30));
    phoneImage_->setUserInteractionEnabled(true);
    phoneImage_->addGestureRecognizer(
        std::make_shared<hv::TapGestureRecognizer>(hv::guarded(this, [this](hv::GestureRecognizer&) { onClickImage(); })));
    for (const auto& v : std::initializer_list<hv::ViewPtr>{shopNameLabel_, starImage_, addressLabel_, phoneImage_})
        cell->contentView()->addSubview(v);
    return cell;
}

void ShopDetailsViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    // The page may be shown outside a tab bar controller, so the pointer is tested first.
    if (auto* tabs = tabBarController()) tabs->tabBar().setHidden(true);
    // Without a remark the last one measured stays (none at first).
    if (!shop_.remark.empty()) {
        remark_ = shop_.remark;
        // Measured here because heightForRowAtIndexPath only reads the result. The font size is
        // the one the remark cell sets, and the two have to stay equal for the text to fit.
        remarkHeight_ = remarkHeightOf(remark_, hv::Screen::mainSize().width);
    }
    wares_ = hv::recordsFromJson<ShopWares>(shop_.shopWaresLists);
    shopNameLabel_->setText(shop_.shopName);
    addressLabel_->setText(shop_.addressProvince + shop_.addressCity + shop_.addressCounty + shop_.addressDetail);
    GradeStars::show(*starImage_, shop_.fiveStarGrade);
    // Reloading has to follow the decoding of wares_ and the measuring of the remark, since row
    // counts, cells and heights are taken from them.
    tableView()->reloadData();
    std::vector<CarouselItem> items;
    // A picture without an id still gets its item, with an empty string in place of the id.
    for (const auto& img : hv::recordsFromJson<ImgInfo>(shop_.imgInfos))
        items.emplace_back("", img.fullMiddleImgUrl(), img.imgInfoId ? std::to_string(*img.imgInfoId) : std::string());
    imageFrame_->setSubject(shop_.shopName);
    imageFrame_->changeImageViewsContent(std::move(items));
    // The id goes in before the check, which sends it. Asking on each appearance also picks up a
    // favourite changed on another page.
    favorite_->setSourceId(shop_.shopInfoId);
    favorite_->check();
}

void ShopDetailsViewController::onClickImage() { ShopTelephone::offer(shop_, view()); }

std::size_t ShopDetailsViewController::numberOfRowsInSection(hv::TableView&, std::size_t section) {
    // Section 1 never drops to zero rows: three wares give three rows, and no wares give one row
    // for the "暫無優惠信息" message.
    return section == 1 ? std::max<std::size_t>(wares_.size(), 1) : 1;
}

hv::TableViewCellPtr ShopDetailsViewController::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    if (path.section == 0) return shopCell_;
    if (path.section == 1) {
        // With no wares, row 0 fails this test and falls through to the message cell.
        if (path.row < wares_.size()) {
            auto cell = DealRow::dealRowWithTableView(table);
            cell->fill(wares_[path.row], shop_.shopName);
            return cell;
        }
        auto empty = NoDataCell::noDataCellWithTableView(table);
        empty->noDataStrLabel()->setText("暫無優惠信息");
        return empty;
    }
    auto cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, "remarkIdentifier");
    cell->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
    cell->textLabel()->setNumberOfLines(0);
    cell->textLabel()->setFont(hv::Font::systemFontOfSize(kRemarkFontSize));
    cell->textLabel()->setText(remark_);
    return cell;
}

std::optional<double> ShopDetailsViewController::heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    if (path.section == 0) return kShopRowHeight;
    if (path.section == 1) return kWareRowHeight;
    // The 16 points are added to the measured text: a remark 48 high gets a row of 64.
    return remarkHeight_ + 16;
}

std::optional<double> ShopDetailsViewController::heightForHeaderInSection(hv::TableView&, std::size_t section) {
    return section == 0 ? 0.0 : kHeaderHeight;
}

std::string ShopDetailsViewController::titleForHeaderInSection(hv::TableView&, std::size_t section) {
    return section == 1 ? "優惠信息" : section == 2 ? "其他" : "";
}

void ShopDetailsViewController::didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    table.deselectRowAtIndexPath(path, true);
    // The second test catches a tap on the message row, which has no ware behind it; indexing
    // wares_ there would read past its end.
    if (path.section != 1 || path.row >= wares_.size()) return;
    // The shop is added to a copy, so the wares_ entry stays as decoded. The ware page makes no
    // ware query and depends on this record for the shop's name and address.
    ShopWares ware = wares_[path.row];
    ware.shop = shop_;
    // The key "wares" must match the one registerOlderMall gives for the ware page; under another
    // key the page would open with an empty record.
    Navigator::push(*this, Navigator::boardOf(*this, kStoryboard), kWarePage, hv::Json{{"wares", hv::recordToJson(ware)}});
}

/*
 * Shows one shop as a grouped table: a first section of fixed cells and a second with a single row
 * that holds a whole inner table of wares. viewDidLoad builds the cells, then hooks the telephone
 * tap, the carousel and the wares list onto them. Each appearance writes the labels from the shop
 * held and posts two independent requests. The wares answer resizes the inner table and its outer
 * row together, while the shop answer replaces shop_ and the pictures. Both heights come from
 * waresRowHeight, which keeps the inner table from being cut off.
 */
#include "mall/goods/ShopPageViewController.h"

#include "core/Navigator.h"
#include "core/ServerRequest.h"
#include "core/records/ImgInfo.h"
#include "mall/front/ShopRow.h"
#include "mall/goods/ShopLabels.h"
#include "mall/goods/ShopTelephone.h"
#include "mall/goods/WareRow.h"
#include "platform/core/Guarded.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "ui/carousel/CarouselView.h"
#include "ui/controls/StarRatingView.h"

namespace {
// The line height also serves as the height of the inner table's empty row, so a shop without
// wares takes up one ordinary line.
constexpr double kShopLineHeight = 44;
constexpr double kGradeLineHeight = 30;

hv::TableViewCellPtr shopPageCell() {
    auto cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, "");
    cell->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
    return cell;
}

}  // namespace

ShopPageViewController::ShopPageViewController() : hv::TableViewController(hv::TableView::Style::Grouped) {}

void ShopPageViewController::viewDidLoad() {
    hv::TableViewController::viewDidLoad();
    setTitle("商家詳情");
    // This has to come first: it creates the telephone icon, the picture frame and the inner table
    // that the rest of the method uses.
    buildCells();
    phoneImage_->setUserInteractionEnabled(true);
    phoneImage_->addGestureRecognizer(
        std::make_shared<hv::TapGestureRecognizer>(hv::guarded(this, [this](hv::GestureRecognizer&) { onClickImage(); })));
    const double w = hv::Screen::mainSize().width;
    // The screen hears nothing from the carousel: a tapped picture opens nothing.
    imageFrame_ = CarouselView::initWithFrame(hv::Rect(0, 0, w, hv::Screen::mainSize().height / 3), {}, {}, true);
    shopImgFrame_->addSubview(imageFrame_);

    ListModel::Options o{.rowsKey = "shopWaresList", .emptyText = "暫無記錄", .emptyRowHeight = kShopLineHeight};
    wares_ = RecordList<ShopWares>::handed(waresTableView_, std::move(o));
    wares_->cell = [](hv::TableView& table, ShopWares& ware) {
        auto cell = WareRow::wareRowWithTableView(table);
        cell->loadData(ware);
        return cell;
    };
    wares_->height = [](const ShopWares&) { return WareRow::kHeight; };
    wares_->onSelect(this, &ShopPageViewController::openWare);
    // The outer row holding the wares takes its new height with the list.
    wares_->changed = [this] {
        // The inner frame is set first; the empty update pair then lets the outer table take the
        // new row height without a reload of its cells.
        waresTableView_->setFrame(hv::Rect(0, 0, hv::Screen::mainSize().width, waresRowHeight()));
        tableView()->beginUpdates();
        tableView()->endUpdates();
    };
    // Run once by hand so that the inner table and its row agree on a height before any wares have
    // arrived.
    wares_->changed();
}

void ShopPageViewController::buildCells() {
    const double w = hv::Screen::mainSize().width;
    // These cells are built once and held for the life of the page instead of being reused, which
    // is why the labels inside them can be kept as members and written directly.
    for (auto& cell : cells_) cell = shopPageCell();

    shopImgFrame_ = std::make_shared<hv::View>(hv::Rect(0, 0, w, hv::Screen::mainSize().height / 3));
    cells_[Pictures]->contentView()->addSubview(shopImgFrame_);

    shopNameLabel_ = shopLabel(hv::Rect(12, 0, w - 24, kShopLineHeight), 17, hv::Color::black());
    cells_[Name]->contentView()->addSubview(shopNameLabel_);

    starView_ = std::make_shared<hv::View>(hv::Rect(12, 7, 75, 15));
    // The stars end at 12 + 75 = 87, so the grade text at 95 stands 8 points clear of them.
    starLabel_ = shopLabel(hv::Rect(95, 0, 80, kGradeLineHeight), 13, hv::Color::rgb(255, 102, 0));
    cells_[Grade]->contentView()->addSubview(starView_);
    cells_[Grade]->contentView()->addSubview(starLabel_);

    // The address ends at w - 58, which leaves 14 points before the telephone icon at w - 44.
    addressLabel_ = shopLabel(hv::Rect(12, 0, w - 70, kShopLineHeight), 14, hv::Color::gray());
    phoneImage_ = std::make_shared<hv::ImageView>(hv::Image::named("phone"));
    phoneImage_->setAccessibilityLabel("電話");
    phoneImage_->setFrame(hv::Rect(w - 44, 7, 30, 30));
    cells_[Address]->contentView()->addSubview(addressLabel_);
    cells_[Address]->contentView()->addSubview(phoneImage_);

    cells_[Coupons]->textLabel()->setText("領取優惠券");
    cells_[Coupons]->setAccessoryType(hv::TableViewCell::AccessoryType::DisclosureIndicator);
    // shopPageCell turns highlighting off; this row turns it back on because it is the one fixed
    // row whose selection opens something.
    cells_[Coupons]->setSelectionStyle(hv::TableViewCell::SelectionStyle::Default);

    waresCell_ = shopPageCell();
    waresTableView_ = std::make_shared<hv::TableView>(hv::Rect(0, 0, w, kShopLineHeight));
    waresTableView_->setTag(kWaresTableTag);
    // The inner table is as high as all its rows, so scrolling is left to the outer table.
    waresTableView_->setScrollEnabled(false);
    waresCell_->contentView()->addSubview(waresTableView_);
}

void ShopPageViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    // The held shop is written before the requests go out, so the page shows what it was handed
    // without waiting for the server.
    writeLabels();
    // Neither request waits for the other, and neither needs a login or the header
    // the app's own pages send.
    const hv::Json id = shop_.shopInfoId ? hv::Json(*shop_.shopInfoId) : hv::Json();
    ServerRequest::post(kWaresPath).params({{"shopInfoId", id}}).plain().send(this, &ShopPageViewController::waresArrived);
    ServerRequest::post(kShopPath).params({{"id", id}}).plain().send(this, &ShopPageViewController::shopArrived);
}

void ShopPageViewController::writeLabels() {
    shopNameLabel_->setText(shop_.shopName);
    addressLabel_->setText(shop_.addressCounty + shop_.addressDetail);
    starLabel_->setText(ShopRow::numberIn("%@分", shop_.fiveStarGrade));
    // Exactly one rating view, however often the page appears.
    for (const auto& old : std::vector<hv::ViewPtr>(starView_->subviews())) old->removeFromSuperview();
    auto stars = std::make_shared<StarRatingView>(hv::Rect(0, 0, 75, 15));
    stars->setTouchable(false);
    // A missing grade draws a score of 0.
    stars->setScore(shop_.fiveStarGrade.value_or(0));
    starView_->addSubview(stars);
}

void ShopPageViewController::waresArrived(const hv::Json& answer) { wares_->show(answer); }

void ShopPageViewController::shopArrived(const hv::Json& answer) {
    // The labels keep what they show until the page appears again. An answer without
    // the shop keeps the one held, so the next appearance still asks for it.
    const hv::Json* found = hv::jsonFind(answer, "shopInfo");
    if (!found || !found->is_object()) return;
    // The whole record is replaced, so a field absent from the answer does not keep its former
    // value. The coupons row hands on this newer shop from now on.
    shop_ = hv::recordFromJson<ShopInfo>(*found);
    std::vector<CarouselItem> items;
    for (const auto& img : hv::recordsFromJson<ImgInfo>(shop_.imgInfo))
        items.emplace_back("", img.fullImgUrl(), img.imgInfoId ? std::to_string(*img.imgInfoId) : std::string());
    imageFrame_->setSubject(shop_.shopName);
    // An answer without pictures leaves the carousel as it was instead of emptying it.
    if (!items.empty()) imageFrame_->changeImageViewsContent(std::move(items));
}

void ShopPageViewController::onClickImage() { ShopTelephone::offer(shop_, view()); }

void ShopPageViewController::openWare(const ShopWares& ware) {
    // The wares are selected in the inner table, so the outer table's didSelectRowAtIndexPath does
    // not clear them; it is done here before the ware's page opens.
    for (const auto& path : waresTableView_->indexPathsForSelectedRows()) waresTableView_->deselectRowAtIndexPath(path, true);
    ware_ = ware;
    Navigator::push(*this, Navigator::boardOf(*this, kStoryboard), kWarePage, hv::Json{{"ware", hv::recordToJson(ware)}});
}

double ShopPageViewController::waresRowHeight() const {
    // Three wares of 70 points each give 210, while an empty list gives 44.
    return wares_->empty() ? kShopLineHeight : WareRow::kHeight * double(wares_->count());
}

std::size_t ShopPageViewController::numberOfRowsInSection(hv::TableView&, std::size_t section) {
    // The second section has one row however many wares there are, because the inner table does
    // the counting.
    return section == 0 ? std::size_t(RowCount) : 1;
}

hv::TableViewCellPtr ShopPageViewController::cellForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    // The row number is used directly as the index into cells_, so the order of the Row enum is
    // also the order on screen.
    if (path.section == 0 && path.row < RowCount) return cells_[path.row];
    return waresCell_;
}

std::optional<double> ShopPageViewController::heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    // The picture row below repeats the height given to shopImgFrame_ and the carousel, a third of
    // the screen; the three must change together.
    if (path.section != 0) return waresRowHeight();
    if (path.row == Pictures) return hv::Screen::mainSize().height / 3;
    return path.row == Grade ? kGradeLineHeight : kShopLineHeight;
}

std::optional<double> ShopPageViewController::heightForHeaderInSection(hv::TableView&, std::size_t section) {
    return section == 0 ? 0.0 : kHeaderHeight;
}

std::string ShopPageViewController::titleForHeaderInSection(hv::TableView&, std::size_t section) {
    return section == 1 ? "優惠商品" : "";
}

void ShopPageViewController::didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    table.deselectRowAtIndexPath(path, true);
    // The other fixed rows are only deselected.
    if (path.section == 0 && path.row == Coupons)
        Navigator::push(*this, Navigator::boardOf(*this, kStoryboard), kCouponsPage,
                        hv::Json{{"shop", hv::recordToJson(shop_)}});
}

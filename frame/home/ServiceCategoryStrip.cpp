/*
 * Lays out the category tiles and fills each one on request. The page sets the links first;
 * collectionViewAct then passes them to the scroll view and the collection view it creates, whose
 * questions come back here through the page. A position in categories() is also the index by which
 * the page fetches the category's menu, so the list and the menus must keep the same order.
 */
#include "frame/home/ServiceCategoryStrip.h"

#include "ui/menus/ServiceTileCell.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

const std::array<ServiceCategoryStrip::Category, ServiceCategoryStrip::kCategoryCount>& ServiceCategoryStrip::categories() {
    static const std::array<Category, kCategoryCount> list{{
        {"薪資津貼", "link_salaryAllow"},
        {"員工便利", "link_lifeSe"},
        {"考勤出勤", "link_att1"},
        {"保險醫療", "link_medical"},
        {"加班請假", "link_overTime"},
        {"公共信息", "link_publicNotice"},
        {"獎懲訓練", "link_testP"},
        {"黨工團服務", "link_dang"},
    }};
    return list;
}

ServiceCategoryStrip::ServiceCategoryStrip(hv::Rect frame) : hv::ScrollView(frame) {}

void ServiceCategoryStrip::collectionViewAct() {
    const double w = hv::Screen::mainSize().width;
    const double h = frame().size.height;
    setPagingEnabled(true);
    setScrollDelegate(delegate);
    setShowsHorizontalScrollIndicator(false);

    hv::CollectionViewFlowLayout layout;
    layout.itemSize = {85, 76};
    // In a horizontal flow this is the gap between the two rows. A strip 185 high less two 76-high
    // tiles leaves 33; a third is 11, and less 8 gives 3.
    layout.minimumInteritemSpacing = (h - 152) / 3 - 8;
    layout.minimumLineSpacing = lineSpacing(w);
    layout.scrollDirection = hv::CollectionViewFlowLayout::ScrollDirection::Horizontal;
    layout.sectionInset = insetForSection();

    collectionView = std::make_shared<hv::CollectionView>(hv::Rect{0, 0, 2 * w, h}, layout);
    collectionView->setDelegate(delegate);
    collectionView->setDataSource(dataSource);
    collectionView->setBackgroundColor(hv::Color::white());
    collectionView->registerNib(ServiceTileCell::kNibName, ServiceTileCell::kNibName);
    collectionView->setPagingEnabled(true);
    collectionView->setScrollEnabled(true);
    collectionView->setBounces(true);  // always bounces horizontally
    addSubview(collectionView);
}

hv::CollectionViewCellPtr ServiceCategoryStrip::cellForItemAtIndexPath(hv::CollectionView& view, hv::IndexPath path) {
    auto cell = std::dynamic_pointer_cast<ServiceTileCell>(
        view.dequeueReusableCellWithReuseIdentifier(ServiceTileCell::kNibName, path));
    // This check must stay ahead of the array access: a null cell, or one for a position past the
    // list, goes back unfilled.
    if (!cell || path.item() >= kCategoryCount) return cell;
    const auto& category = categories()[path.item()];
    cell->nameLabel->setText(category.caption);
    cell->imgView->setImage(hv::Image::named(category.picture));
    cell->badgeLabel->setAlpha(0);
    return cell;
}

hv::EdgeInsets ServiceCategoryStrip::insetForSection() const {
    // At a width of 375 the spacing is 7, and 7 + 4 * 85 + 3 * 7 + 7 fills the 375 exactly.
    const double side = lineSpacing(hv::Screen::mainSize().width);
    return {10, side, 10, side};
}

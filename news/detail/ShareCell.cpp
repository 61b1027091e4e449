#include "news/detail/ShareCell.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "ui/menus/ServiceTileCell.h"

namespace {
struct ShareTarget {
    const char* label;
    const char* image;
};
constexpr ShareTarget kShareTargets[ShareCell::kItemCount] = {
    {"微信好友", "link_weChat"},
    {"朋友圈", "link_friendCircle"},
    {"新浪微博", "link_sina"},
    {"更多", "link_more1"},
};
}  // namespace

ShareCell::ShareCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    collectView_ = std::make_shared<hv::CollectionView>(hv::Rect(0, 0, hv::Screen::mainSize().width, 84));
    contentView()->addSubview(collectView_);
}

std::shared_ptr<ShareCell> ShareCell::shareCellWithTableView(hv::TableView& table) {
    if (auto reused = std::dynamic_pointer_cast<ShareCell>(table.dequeueReusableCellWithIdentifier(kIdentifier)))
        return reused;
    auto cell = std::make_shared<ShareCell>();
    cell->creatCollectionView();
    return cell;
}

void ShareCell::creatCollectionView() {
    if (!hv::NibRegistry::hasNib(ServiceTileCell::kNibName)) ServiceTileCell::registerNib();
    collectView_->registerNib(ServiceTileCell::kNibName, ServiceTileCell::kNibName);
    collectView_->setBackgroundColor(hv::Color::clear());
    auto self = std::static_pointer_cast<ShareCell>(shared_from_this());
    collectView_->setDataSource(std::weak_ptr<hv::CollectionViewDataSource>(self));
    collectView_->setDelegate(std::weak_ptr<hv::CollectionViewDelegate>(self));
    collectView_->setScrollEnabled(false);
    collectView_->reloadData();
}

double ShareCell::spacing() { return hv::Screen::mainSize().height == 736 ? 20 : 10; }

hv::CollectionViewCellPtr ShareCell::cellForItemAtIndexPath(hv::CollectionView& view, hv::IndexPath path) {
    auto cell = std::dynamic_pointer_cast<ServiceTileCell>(
        view.dequeueReusableCellWithReuseIdentifier(ServiceTileCell::kNibName, path));
    if (!cell) cell = std::make_shared<ServiceTileCell>();
    if (path.item() < kItemCount) {
        cell->nameLabel->setText(kShareTargets[path.item()].label);
        cell->imgView->setImage(hv::Image::named(kShareTargets[path.item()].image));
    }
    return cell;
}

void ShareCell::didSelectItemAtIndexPath(hv::CollectionView&, hv::IndexPath path) {
    if (auto d = delegate.lock()) d->collectionCellSelectWithIndex(path);
}

std::optional<hv::EdgeInsets> ShareCell::insetForSectionAtIndex(hv::CollectionView&, std::size_t) {
    double s = spacing();
    return hv::EdgeInsets{0, s, 8, s};
}

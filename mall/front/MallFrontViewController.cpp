/*
 * Runs the three-page mall front: viewDidLoad builds the segment bar, the three lists and the
 * pager, then starts the location updates. Bar and pager drive each other: a segment tap scrolls
 * the pager, and the pager's scroll callback selects the segment and starts the reload of the page
 * reached. Positions from the location service go into DevicePosition, where the shop list and its
 * rows read them. Taps on goods and draws come back through the lists' callbacks, which open the
 * detail pages.
 */
#include "mall/front/MallFrontViewController.h"

#include <cmath>

#include "core/Navigator.h"
#include "mall/draw/AnnouncedDrawCell.h"
#include "mall/draw/DrawPageViewController.h"
#include "mall/draw/OnSaleDrawCell.h"
#include "mall/front/DevicePosition.h"
#include "mall/front/GroupGoodsRow.h"
#include "mall/front/ShopListView.h"
#include "mall/records/BonusGoodsInfo.h"
#include "mall/records/GroupGoods.h"
#include "platform/core/Guarded.h"
#include "platform/core/Log.h"
#include "platform/services/LocationService.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "ui/bars/FlatSegmentedControl.h"

namespace {
// Tags of the two draw tabs. The cell callback and drawChosen compare with kOnSale and take any
// other tag as announced.
constexpr const char* kOnSale = "OnSell";
constexpr const char* kAnnounced = "Publish";
}  // namespace

// The pager exists only after viewDidLoad, the method that starts the updates, so a controller
// whose view never loaded does not stop updates it never began.
MallFrontViewController::~MallFrontViewController() {
    // The service serves one client; a front page gone stops its updates.
    if (mainScrollView_) hv::LocationService::shared().stopUpdating();
}

void MallFrontViewController::viewDidLoad() {
    const auto size = hv::Screen::mainSize();
    const double w = size.width, h = size.height;
    view()->setBackgroundColor(hv::Color::white());

    segment_ = std::make_shared<FlatSegmentedControl>(std::vector<std::string>{"優惠商家", "團購商品", "一元奪寶"});
    segment_->setFrame(hv::Rect(2, 2, w - 4, 25));
    segment_->setSelectedSegmentIndex(0);
    segment_->setHiddenButtomLine(true);
    segment_->setColorNormal(hv::Color::white());
    segment_->setColorSelected(hv::Color::red());
    segment_->addTarget(hv::ControlEvent::ValueChanged, hv::guarded(this, [this](hv::Control&) { pageChange(); }));
    navigationItem().setTitleView(segment_);
    // The tab's name; the bar shows the segments in its place.
    setTitle("優惠");

    // Weak, because this controller holds the lists: a strong reference back would close a cycle
    // and keep both alive.
    std::weak_ptr<hv::ViewController> owner = weak_from_this();
    specialView_ = ShopListView::make(hv::Rect(0, 0, w, h), owner);

    GroupGoodsLists::Setup goods;
    goods.tabs = {{"默認", "default", "grouponNau/Group_queryAllGroupItem.action"},
                  {"人氣商品", "hot", "grouponNau/Group_queryAllGroupItemOrderByQuantity.action"},
                  {"即將結束", "expire", "grouponNau/Group_queryWillFinishGroupItem.action"},
                  {"下期預告", "next", "grouponNau/Group_queryComingGroupItem.action"}};
    goods.rowsKey = "groupGoods";
    goods.emptyText = "暫無商品信息記錄";
    goods.emptyRowHeight = GroupGoodsRow::kHeight;
    goods.rowHeight = GroupGoodsRow::kHeight;
    goods.segmentFrame = hv::Rect(2, 2, w - 4, 30);
    // The table starts at 35, just below the tab strip, which ends at 32.
    goods.tableFrame = hv::Rect(0, 35, w, h - 140);
    goods.cell = [](hv::TableView& table, GroupGoods& record, const std::string&) -> hv::TableViewCellPtr {
        auto cell = GroupGoodsRow::groupGoodsRowWithTableView(table);
        cell->setGroupGoods(record);
        return cell;
    };
    goods.chosen = hv::guarded(this, [this](const GroupGoods& record, const std::string&) { goodsChosen(record); });
    groupView_ = GroupGoodsLists::make(hv::Rect(w, 0, w, h), owner, std::move(goods));

    DrawLists::Setup draws;
    // The second text of each tab comes back as `tag` in the callbacks below. Each tab also brings
    // its own row height, since the two lists use different cells.
    draws.tabs = {{"奪寶商品", kOnSale, "/grouponNau/BonusGoods_queryBonusGoodsInfo.action", OnSaleDrawCell::kHeight},
                  {"已經揭曉", kAnnounced, "/grouponNau/BonusGoods_queryAnnounceBonusGoods.action",
                   AnnouncedDrawCell::kHeight}};
    draws.rowsKey = "bonusGoodsInfo";
    draws.pageSize = 8;
    draws.segmentFrame = hv::Rect(0, 0, w, 35);
    draws.tableFrame = hv::Rect(0, 35, w, h - 150);
    draws.cell = [](hv::TableView& table, BonusGoodsInfo& item, const std::string& tag) -> hv::TableViewCellPtr {
        // Whether an item is announced is told by its list alone.
        if (tag != kOnSale) {
            auto cell = AnnouncedDrawCell::announcedDrawCellWithTableView(table);
            cell->setBonusGoodsInfo(item);
            return cell;
        }
        auto cell = OnSaleDrawCell::onSaleDrawCellWithTableView(table);
        cell->setBonusGoodsInfo(item);
        return cell;
    };
    draws.chosen = hv::guarded(this, [this](const BonusGoodsInfo& item, const std::string& tag) { drawChosen(item, tag); });
    treasureView_ = DrawLists::make(hv::Rect(2 * w, 0, w, h), owner, std::move(draws));

    mainScrollView_ = std::make_shared<hv::ScrollView>(hv::Rect(0, 0, w, h));
    for (const hv::ViewPtr& page : std::initializer_list<hv::ViewPtr>{specialView_, groupView_, treasureView_})
        mainScrollView_->addSubview(page);
    mainScrollView_->setPagingEnabled(true);
    // Three screens wide for the three pages; the zero height leaves nothing to scroll vertically.
    mainScrollView_->setContentSize(hv::Size{3 * w, 0});
    mainScrollView_->setBounces(false);
    mainScrollView_->setContentInset(hv::EdgeInsets{});
    // Set only now that the segment bar and the lists exist, since the scroll callback uses them
    // without a check.
    mainScrollView_->setScrollDelegate(hv::sharedFrom(this));
    view()->addSubview(mainScrollView_);

    startLocating();
}

void MallFrontViewController::viewDidAppear(bool) {
    // The pager reports no rest when the page first shows: the shops load here once.
    if (shopsLoaded_) return;
    // Later appearances, such as the return from a detail page, do not start the reload from here
    // again.
    shopsLoaded_ = true;
    specialView_->beginRefreshing();
}

void MallFrontViewController::pageChange() {
    const int index = segment_->selectedSegmentIndex();
    const double width = mainScrollView_->bounds().width();
    // An index below 0 counts as the first page and one above 1 as the third: at width 375, index
    // 2 scrolls to 750. No reload is started here; scrollViewDidScroll does that when the page is
    // reached.
    mainScrollView_->setContentOffset(hv::Point{width * (index <= 0 ? 0 : index == 1 ? 1 : 2), 0}, true);
}

void MallFrontViewController::scrollViewDidScroll(hv::ScrollView& scroll) {
    if (&scroll != mainScrollView_.get()) return;
    const double width = scroll.bounds().width();
    // A pager without width has no page positions, and the division below would give infinity or
    // NaN.
    if (width <= 0) return;
    // At width 375 an offset of 375 gives exactly 1, while 374.5 gives about 0.9987 and matches no
    // branch.
    const double page = scroll.contentOffset().x / width;
    // Only a page reached completely reloads; a position between pages changes nothing.
    if (page == 1) {
        segment_->setSelectedSegmentIndex(1);
        groupView_->beginToRefresh();
    } else if (page == 2) {
        segment_->setSelectedSegmentIndex(2);
        treasureView_->beginToRefresh();
    } else if (page == 0) {
        segment_->setSelectedSegmentIndex(0);
        specialView_->beginRefreshing();
    }
}

void MallFrontViewController::startLocating() {
    auto& service = hv::LocationService::shared();
    // With the service off nothing is started; the rows go on with the position stored earlier, if
    // there is one.
    if (!service.servicesEnabled()) {
        hv::Log::line("无法使用定位服务！");
        return;
    }
    hv::Log::line("开始执行定位服务");
    hv::LocationRequest request;
    request.desiredAccuracy = hv::LocationRequest::kBestAccuracy;
    request.distanceFilter = 10;
    request.pausesAutomatically = true;
    // A failure is only logged, so the last stored position stays in use.
    service.startUpdating(request, hv::guarded(this, [this](const std::vector<hv::GeoPosition>& p) { located(p); }),
                          [](const std::string& error) { hv::Log::line("定位失败: " + error); });
}

void MallFrontViewController::located(const std::vector<hv::GeoPosition>& positions) {
    // Calling back() on an empty vector is undefined, so an empty batch ends here; of a longer one
    // only the last entry is kept.
    if (positions.empty()) return;
    DevicePosition::store(positions.back());
}

void MallFrontViewController::goodsChosen(const GroupGoods& goods) {
    // The detail page gets the whole record as JSON under "groupGoods", not just a number to look
    // it up by.
    Navigator::push(*this, kDetailBoard, kGoodsDetail, hv::Json{{"groupGoods", hv::recordToJson(goods)}});
}

void MallFrontViewController::drawChosen(const BonusGoodsInfo& item, const std::string& tag) {
    // The draw pages come from this page's own board, once each; each tap hands over its item.
    auto& page = tag == kOnSale ? treasureCon_ : publishingCon_;
    // `page` is a reference to the member, so this assignment fills treasureCon_ or publishingCon_
    // for later taps; with a copy each tap would make another page.
    if (!page) page = Navigator::make<DrawPageViewController>(kStoryboard, tag == kOnSale ? kDrawDetail : kAnnouncedDetail);
    // When the page could not be made the member stays null, and the next tap tries again.
    if (!page) return;
    // The item goes in before the push, as a reused page still holds the one from the previous
    // tap.
    page->setBonusGoodsInfo(item);
    Navigator::pushAgain(*this, page);
}

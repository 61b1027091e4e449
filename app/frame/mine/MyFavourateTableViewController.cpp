#include "app/frame/mine/MyFavourateTableViewController.h"

#include "app/core/HtmlDocDetailEntry.h"

#include <algorithm>

#include "app/core/AppDelegate.h"
#include "app/core/ErrorMessage.h"
#include "app/frame/mine/FavoriteCell.h"
#include "app/core/records/ImgInfo.h"
#include "app/core/MixUtil.h"
#include "app/core/ServerRequest.h"
#include "platform/core/Log.h"
#include "platform/foundation/Format.h"
#include "platform/net/HttpError.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Storyboard.h"

namespace {
constexpr const char* kListPath = "au/personalsetupservice_queryUserFavoriteByEmpNo.action";
constexpr const char* kDeletePath = "au/personalsetupservice_deleteFavorite.action";
constexpr const char* kBatchDeletePath = "au/personalsetupservice_batchDeleteFavourite.action";

constexpr const char* kDocCell = "FavoriteDocCell";
constexpr const char* kWaresCell = "WaresCellIdentifier";
constexpr const char* kShopCell = "ShopCellIdentifier";
constexpr const char* kNoDataCell = "NoDataCell";

constexpr const char* kNoData[] = {"暫無公告收藏信息", "暫無商品收藏信息", "暫無店舖收藏信息"};
constexpr const char* kAnswerKeys[] = {"docs", "wares", "shops"};

// Segment 0 announcements, 1 wares, anything else shops.
int kindOf(int segment) { return segment == 0 ? 0 : segment == 1 ? 1 : 2; }

// "MM-dd HH:mm:ss" of the server's date text; empty when it does not read.
std::string shortTime(const std::string& serverDate) {
    return MixUtil::convertDateToString(MixUtil::convertStringToDate(serverDate), "MM-dd HH:mm:ss");
}

// The address of a picture, when its last path component names a file.
std::string pictureAddress(const std::string& url) {
    auto slash = url.rfind('/');
    std::string last = slash == std::string::npos ? url : url.substr(slash + 1);
    return last.find('.') == std::string::npos ? std::string() : url;
}

std::string coverAddress(const hv::Json& imgInfos) {
    auto cover = ImgInfo::coverOf(imgInfos);
    return cover ? cover->fullSmallImgUrl() : std::string();
}

std::string price(const std::optional<double>& value) { return value ? hv::format("¥%.2f", *value) : std::string(); }
}  // namespace

std::string MyFavourateTableViewController::typeCodeForSegment(int segment) {
    static const char* const kCodes[] = {"A", "B", "C"};
    return kCodes[kindOf(segment)];
}

MyFavourateTableViewController::MyFavourateTableViewController() : hv::TableViewController(hv::TableView::Style::Plain) {
    setTitle("我的收藏");
}

std::weak_ptr<MyFavourateTableViewController> MyFavourateTableViewController::weakSelf() {
    return std::static_pointer_cast<MyFavourateTableViewController>(shared_from_this());
}

void MyFavourateTableViewController::viewDidLoad() {
    if (auto* nav = navigationController()) nav->setToolbarHidden(true);
    auto table = tableView();
    table->registerCellFactory(kDocCell, [] { return std::make_shared<FavoriteCell>(kDocCell); });
    table->registerCellFactory(kWaresCell, [] { return std::make_shared<FavoriteCell>(kWaresCell); });
    table->registerCellFactory(kShopCell, [] { return std::make_shared<FavoriteCell>(kShopCell); });
    table->registerCellFactory(kNoDataCell, [] {
        auto cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, kNoDataCell);
        cell->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
        return cell;
    });
    // Choosing rows while editing toggles them; a swipe is refused then (see editingStyle).
    table->setAllowsMultipleSelectionDuringEditing(true);

    double width = hv::Screen::mainSize().width;
    auto header = std::make_shared<hv::View>(hv::Rect(0, 0, width, 35));
    segControl_ = std::make_shared<hv::SegmentedControl>(std::vector<std::string>{"公告", "團購", "商家"});
    segControl_->setFrame(hv::Rect(0, 0, width, 35));
    segControl_->setSelectedSegmentIndex(0);
    auto weak = weakSelf();
    segControl_->addTarget(hv::ControlEvent::ValueChanged, [weak](hv::Control&) {
        if (auto self = weak.lock()) self->controlPressed();
    });
    header->addSubview(segControl_);
    table->setTableHeaderView(header);

    editBtn_ = hv::BarButtonItem::withTitle("編輯");
    navigationItem().setRightBarButtonItem(editBtn_);
    chooseBtn_ = hv::BarButtonItem::withTitle("全選", hv::BarButtonItem::Style::Plain, [weak](hv::BarButtonItem&) {
        if (auto self = weak.lock()) self->allSelect();
    });
    deleteBtn_ = hv::BarButtonItem::withTitle("刪除", hv::BarButtonItem::Style::Plain, [weak](hv::BarButtonItem&) {
        if (auto self = weak.lock()) self->rightBtnPressedWithSure();
    });
    setToolbarItems({chooseBtn_, hv::BarButtonItem::withSystemItem(hv::BarButtonItem::SystemItem::FlexibleSpace),
                     deleteBtn_});
    leaveMultiSelect(true);

    hv::RefreshHeader::attach(table, [weak] {
        if (auto self = weak.lock()) self->controlPressed();
    });
}

void MyFavourateTableViewController::viewWillAppear(bool animated) {
    controlPressed();
    setExtraCellLineHidden(*tableView());
}

void MyFavourateTableViewController::setExtraCellLineHidden(hv::TableView& table) {
    auto footer = std::make_shared<hv::View>();
    footer->setBackgroundColor(hv::Color::clear());
    table.setTableFooterView(footer);
}

int MyFavourateTableViewController::currentSegment() const {
    return segControl_ ? kindOf(segControl_->selectedSegmentIndex()) : 0;
}

std::size_t MyFavourateTableViewController::currentCount() const {
    switch (currentSegment()) {
        case 0: return newestArray_.size();
        case 1: return waresDetails_.size();
        default: return shopDetails_.size();
    }
}

std::optional<long long> MyFavourateTableViewController::sourceIdAt(int segment, std::size_t row) const {
    switch (kindOf(segment)) {
        case 0: return row < newestArray_.size() ? newestArray_[row].htmlDocId : std::nullopt;
        case 1: return row < waresDetails_.size() ? waresDetails_[row].shopWaresId : std::nullopt;
        default: return row < shopDetails_.size() ? shopDetails_[row].shopInfoId : std::nullopt;
    }
}

std::vector<std::size_t> MyFavourateTableViewController::removeSourceIds(int segment, const std::vector<long long>& ids) {
    std::vector<std::size_t> rows;
    auto strip = [&](auto& list, auto idOf) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            auto id = idOf(list[i]);
            if (id && std::find(ids.begin(), ids.end(), *id) != ids.end()) rows.push_back(i);
        }
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) list.erase(list.begin() + long(*it));
    };
    switch (kindOf(segment)) {
        case 0: strip(newestArray_, [](const HtmlDoc& d) { return d.htmlDocId; }); break;
        case 1: strip(waresDetails_, [](const ShopWares& w) { return w.shopWaresId; }); break;
        default: strip(shopDetails_, [](const ShopInfo& s) { return s.shopInfoId; }); break;
    }
    return rows;
}

// ---- loading ----

void MyFavourateTableViewController::controlPressed() {
    // The table must not draw the newly chosen list against the old one's row count.
    if (isViewLoaded()) tableView()->reloadData();
    MixUtil::showMessage("努力加載中,請稍後...");
    auto weak = weakSelf();
    auto endRefreshing = [](MyFavourateTableViewController& self) {
        if (auto header = hv::RefreshHeader::of(*self.tableView())) header->endRefreshing();
    };
    ServerRequest::post(kListPath).send(
        [weak, endRefreshing](const hv::Json& answer) {
            MixUtil::hideHud();
            auto self = weak.lock();
            if (!self) return;
            self->fillFromAnswer(answer);
            self->tableView()->reloadData();
            endRefreshing(*self);
        },
        [weak, endRefreshing](const hv::HttpError& error) {
            MixUtil::hideHud();
            auto self = weak.lock();
            if (!self) return;
            endRefreshing(*self);
            ErrorMessage::showError(error, false, self.get());
        });
}

void MyFavourateTableViewController::fillFromAnswer(const hv::Json& answer) {
    // Only the list of the segment shown when the answer arrives is kept.
    int segment = currentSegment();
    const hv::Json* list = hv::jsonFind(answer, kAnswerKeys[segment]);
    hv::Json items = list ? *list : hv::Json::array();
    switch (segment) {
        case 0: newestArray_ = hv::recordsFromJson<HtmlDoc>(items); break;
        case 1: waresDetails_ = hv::recordsFromJson<ShopWares>(items); break;
        default: shopDetails_ = hv::recordsFromJson<ShopInfo>(items); break;
    }
}

// ---- table ----

std::size_t MyFavourateTableViewController::numberOfRowsInSection(hv::TableView& table, std::size_t) {
    std::size_t count = currentCount();
    table.setSeparatorStyle(count > 0 ? hv::TableView::SeparatorStyle::SingleLine : hv::TableView::SeparatorStyle::None);
    if (editBtn_) editBtn_->setEnabled(count > 0);
    return count > 0 ? count : 1;  // the placeholder row
}

std::optional<double> MyFavourateTableViewController::heightForRowAtIndexPath(hv::TableView&, hv::IndexPath) {
    return currentSegment() == 0 ? 77.0 : 80.0;
}

hv::TableViewCellPtr MyFavourateTableViewController::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    int segment = currentSegment();
    if (currentCount() == 0) {
        auto cell = table.dequeueReusableCellWithIdentifier(kNoDataCell);
        cell->textLabel()->setText(kNoData[segment]);
        return cell;
    }
    switch (segment) {
        case 0: {
            auto cell = std::static_pointer_cast<FavoriteCell>(table.dequeueReusableCellWithIdentifier(kDocCell));
            const HtmlDoc& doc = newestArray_.at(path.row);
            cell->showPicture(pictureAddress(doc.fullSmallImgUrl()));
            cell->titleLabel()->setText(doc.htmlTitle);
            cell->subtitleLabel()->setText(doc.roundup);
            cell->noteLabel()->setText(shortTime(doc.createDate));
            return cell;
        }
        case 1: {
            auto cell = std::static_pointer_cast<FavoriteCell>(table.dequeueReusableCellWithIdentifier(kWaresCell));
            const ShopWares& wares = waresDetails_.at(path.row);
            cell->showPicture(coverAddress(wares.imgInfos));
            cell->titleLabel()->setText(wares.waresName);
            cell->subtitleLabel()->setText(wares.shop.shopName);
            std::string prices = price(wares.waresPrefPrice);
            if (wares.waresOldPrice) prices += (prices.empty() ? "" : "  ") + std::string("原價") + price(wares.waresOldPrice);
            cell->noteLabel()->setText(prices);
            return cell;
        }
        default: {
            auto cell = std::static_pointer_cast<FavoriteCell>(table.dequeueReusableCellWithIdentifier(kShopCell));
            const ShopInfo& shop = shopDetails_.at(path.row);
            cell->showPicture(coverAddress(shop.imgInfos));
            cell->titleLabel()->setText(shop.shopName);
            cell->subtitleLabel()->setText(shop.addressProvince + shop.addressCity + shop.addressCounty +
                                           shop.addressDetail);
            // This list shows every shop at five stars, not the shop's own grade.
            cell->noteLabel()->setText("★★★★★");
            return cell;
        }
    }
}

void MyFavourateTableViewController::didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    if (table.isEditing()) {
        if (auto id = sourceIdAt(currentSegment(), path.row)) {
            tempArray_.push_back(path.row);
            tempObjArray_.push_back(*id);
        }
        chooseBtn_->setTitle(tempArray_.size() == currentCount() ? "取消全選" : "全選");
    } else if (currentCount() > 0) {
        openRow(path.row);
    }
    updateDeleteButton();
}

void MyFavourateTableViewController::didDeselectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    if (table.isEditing()) {
        auto it = std::find(tempArray_.begin(), tempArray_.end(), path.row);
        if (it != tempArray_.end()) {
            auto at = it - tempArray_.begin();
            tempArray_.erase(it);
            tempObjArray_.erase(tempObjArray_.begin() + at);
        }
        chooseBtn_->setTitle("全選");
    }
    updateDeleteButton();
}

hv::TableViewCellEditingStyle MyFavourateTableViewController::editingStyleForRowAtIndexPath(hv::TableView& table,
                                                                                           hv::IndexPath) {
    if (table.isEditing()) {
        // Multi-select: rows show selection circles and are not swiped away.
        setSegmentBarLocked(true);
        return hv::TableViewCellEditingStyle::Insert;
    }
    if (editBtn_ && editBtn_->isEnabled()) {
        setSegmentBarLocked(true);
        return hv::TableViewCellEditingStyle::Delete;
    }
    setSegmentBarLocked(false);
    return hv::TableViewCellEditingStyle::None;
}

bool MyFavourateTableViewController::canEditRowAtIndexPath(hv::TableView&, hv::IndexPath) { return currentCount() > 0; }

std::string MyFavourateTableViewController::titleForDeleteConfirmationButtonForRowAtIndexPath(hv::TableView&,
                                                                                              hv::IndexPath) {
    return "刪除";
}

void MyFavourateTableViewController::commitEditingStyle(hv::TableView& table, hv::TableViewCellEditingStyle style,
                                                        hv::IndexPath path) {
    setSegmentBarLocked(false);  // the swiped row closes
    if (style != hv::TableViewCellEditingStyle::Delete) return;
    if (AppDelegate::shared().netWorkStatus <= 0) {
        MixUtil::showError("網絡不給力");
        return;
    }
    int segment = currentSegment();
    auto id = sourceIdAt(segment, path.row);
    if (!id) return;
    auto weak = weakSelf();
    ServerRequest::post(kDeletePath)
        .params(hv::Json{{"type", typeCodeForSegment(segment)}, {"sourceId", *id}})
        .send(
            [weak, segment, id](const hv::Json&) {
                auto self = weak.lock();
                if (!self) return;
                self->removeSourceIds(segment, {*id});
                self->tableView()->reloadData();
            },
            [weak, segment](const hv::HttpError& error) {
                if (auto self = weak.lock()) ErrorMessage::showError(error, segment == 1, self.get());
            });
    // Closes the row's delete button at once; announcements wait for the answer.
    if (segment != 0) table.reloadData();
}

// ---- multi-select mode ----

void MyFavourateTableViewController::multipleDelete() {
    tempArray_.clear();
    tempObjArray_.clear();
    chooseBtn_->setTitle("全選");
    setEditing(true, true);
    editBtn_->setTitle("取消");
    auto weak = weakSelf();
    editBtn_->setAction([weak](hv::BarButtonItem&) {
        if (auto self = weak.lock()) self->cancelSelect();
    });
    deleteBtn_->setEnabled(false);
    setSegmentBarLocked(true);
    if (auto* nav = navigationController()) nav->setToolbarHidden(false, true);
}

void MyFavourateTableViewController::cancelSelect() { leaveMultiSelect(true); }

void MyFavourateTableViewController::leaveMultiSelect(bool resetChooseTitle) {
    editBtn_->setTitle("編輯");
    auto weak = weakSelf();
    editBtn_->setAction([weak](hv::BarButtonItem&) {
        if (auto self = weak.lock()) self->multipleDelete();
    });
    setSegmentBarLocked(false);
    if (auto* nav = navigationController()) nav->setToolbarHidden(true, true);
    setEditing(false, true);
    if (resetChooseTitle) chooseBtn_->setTitle("全選");
}

void MyFavourateTableViewController::allSelect() {
    auto table = tableView();
    std::size_t rows = currentCount();
    for (hv::IndexPath path : table->indexPathsForSelectedRows()) table->deselectRowAtIndexPath(path, false);
    bool allChosen = tempObjArray_.size() == rows;
    tempArray_.clear();
    tempObjArray_.clear();
    if (allChosen) {
        chooseBtn_->setTitle("全選");
        deleteBtn_->setEnabled(false);
        return;
    }
    for (std::size_t row = 0; row < rows; ++row) {
        auto id = sourceIdAt(currentSegment(), row);
        if (!id) continue;
        tempArray_.push_back(row);
        tempObjArray_.push_back(*id);
        table->selectRowAtIndexPath({0, row}, false, hv::TableViewScrollPosition::Bottom);
    }
    chooseBtn_->setTitle("取消全選");
    deleteBtn_->setEnabled(!tempArray_.empty());
}

void MyFavourateTableViewController::rightBtnPressedWithSure() {
    if (tempArray_.empty()) {
        auto alert = std::make_shared<hv::AlertView>("提示", "未选中任何收藏!", "确定",
                                                     std::vector<std::string>{"重新选择"}, nullptr);
        alert->show();
        return;
    }
    srcIds_.clear();
    for (long long id : tempObjArray_) srcIds_ += std::to_string(id) + ",";
    int segment = currentSegment();
    std::vector<long long> ids = tempObjArray_;
    auto weak = weakSelf();
    ServerRequest::post(kBatchDeletePath)
        .params(hv::Json{{"type", typeCodeForSegment(segment)}, {"srcIds", srcIds_}})
        .send(
            [weak, segment, ids](const hv::Json&) {
                auto self = weak.lock();
                if (!self) return;
                auto rows = self->removeSourceIds(segment, ids);
                auto table = self->tableView();
                if (self->currentSegment() != segment) {
                    // The user has moved to another kind meanwhile: that list's rows
                    // are not the ones removed, so nothing is animated.
                    table->reloadData();
                } else {
                    std::vector<hv::IndexPath> paths;
                    for (std::size_t row : rows) paths.push_back({0, row});
                    table->beginUpdates();
                    table->deleteRowsAtIndexPaths(paths);
                    if (!paths.empty() && self->currentCount() == 0) table->insertRowsAtIndexPaths({{0, 0}});
                    table->endUpdates();
                }
                self->tempArray_.clear();
                self->tempObjArray_.clear();
            },
            [weak](const hv::HttpError& error) {
                if (auto self = weak.lock()) ErrorMessage::showError(error, false, self.get());
            });
    leaveMultiSelect(false);
}

void MyFavourateTableViewController::updateDeleteButton() { deleteBtn_->setEnabled(!tempArray_.empty()); }

void MyFavourateTableViewController::setSegmentBarLocked(bool locked) {
    if (segControl_) segControl_->setUserInteractionEnabled(!locked);
}

// ---- opening a favourite ----

void MyFavourateTableViewController::openRow(std::size_t row) {
    auto* nav = navigationController();
    if (!nav) return;
    // The detail screens live in the announcement and mall tabs' storyboards.
    switch (currentSegment()) {
        case 0: {
            currentHtmlDoc_ = newestArray_.at(row);
            announceDetails_ =
                hv::Storyboard::storyboardWithName("Announcement")->instantiateViewControllerWithIdentifier("DetailViewController");
            if (auto entry = std::dynamic_pointer_cast<HtmlDocDetailEntry>(announceDetails_)) {
                entry->setHtmDoc(*currentHtmlDoc_);
                nav->pushViewController(announceDetails_, true);
            }
            break;
        }
        case 1:
            waresCon_ = hv::Storyboard::storyboardWithName("Groupon")->instantiateViewControllerWithIdentifier("grouponWares");
            if (waresCon_) nav->pushViewController(waresCon_, true);
            break;
        default:
            shopCon_ = hv::Storyboard::storyboardWithName("Groupon")->instantiateViewControllerWithIdentifier("grouponShopDetail");
            if (shopCon_) nav->pushViewController(shopCon_, true);
            break;
    }
}

#include "frame/mine/MyFavoritesTableViewController.h"

#include <algorithm>

#include "core/AppDelegate.h"
#include "core/ErrorMessage.h"
#include "core/Navigator.h"
#include "frame/mine/FavoriteCell.h"
#include "core/records/ImgInfo.h"
#include "core/MixUtil.h"
#include "core/Money.h"
#include "core/ServerDate.h"
#include "core/ServerRequest.h"
#include "platform/core/Guarded.h"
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

namespace {
constexpr const char* kListPath = "au/personalsetupservice_queryUserFavoriteByEmpNo.action";
constexpr const char* kDeletePath = "au/personalsetupservice_deleteFavorite.action";
constexpr const char* kBatchDeletePath = "au/personalsetupservice_batchDeleteFavourite.action";

constexpr const char* kDocCell = "FavoriteDocCell";
constexpr const char* kWaresCell = "WaresCellIdentifier";
constexpr const char* kShopCell = "ShopCellIdentifier";
constexpr const char* kNoDataCell = "NoDataCell";

// The three kinds of favourite, one per segment: the server's type code, the answer's
// list, the row's cell and height, the empty list's text and the detail screen.
struct FavoriteKind {
    const char* typeCode;
    const char* answerKey;
    const char* cellId;
    double rowHeight;
    const char* noData;
    const char* storyboard;
    const char* identifier;
    const char* property;  // the detail screen's name for the record
};
constexpr FavoriteKind kKinds[] = {
    {"A", "docs", kDocCell, 77.0, "暫無公告收藏信息", "Announcement", "DetailViewController", "htmDoc"},
    {"B", "wares", kWaresCell, 80.0, "暫無商品收藏信息", "Groupon", "grouponWares", "wares"},
    {"C", "shops", kShopCell, 80.0, "暫無店舖收藏信息", "Groupon", "grouponShopDetail", "shop"},
};

// Segment 0 announcements, 1 wares, anything else shops.
int kindOf(int segment) { return segment == 0 ? 0 : segment == 1 ? 1 : 2; }

std::optional<long long> sourceIdOf(const HtmlDoc& doc) { return doc.htmlDocId; }
std::optional<long long> sourceIdOf(const ShopWares& wares) { return wares.shopWaresId; }
std::optional<long long> sourceIdOf(const ShopInfo& shop) { return shop.shopInfoId; }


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

std::string price(const std::optional<double>& value) { return value ? "¥" + Money::fromValue(*value).text() : std::string(); }

void fillCell(FavoriteCell& cell, const HtmlDoc& doc) {
    cell.showPicture(pictureAddress(doc.fullSmallImgUrl()));
    cell.titleLabel()->setText(doc.htmlTitle);
    cell.subtitleLabel()->setText(doc.roundup);
    cell.noteLabel()->setText(ServerDate::reformat(doc.createDate, "MM-dd HH:mm:ss"));
}

void fillCell(FavoriteCell& cell, const ShopWares& wares) {
    cell.showPicture(coverAddress(wares.imgInfos));
    cell.titleLabel()->setText(wares.waresName);
    cell.subtitleLabel()->setText(wares.shop.shopName);
    std::string prices = price(wares.waresPrefPrice);
    if (wares.waresOldPrice) prices += (prices.empty() ? "" : "  ") + std::string("原價") + price(wares.waresOldPrice);
    cell.noteLabel()->setText(prices);
}

void fillCell(FavoriteCell& cell, const ShopInfo& shop) {
    cell.showPicture(coverAddress(shop.imgInfos));
    cell.titleLabel()->setText(shop.shopName);
    cell.subtitleLabel()->setText(shop.addressProvince + shop.addressCity + shop.addressCounty + shop.addressDetail);
    // This list shows every shop at five stars, not the shop's own grade.
    cell.noteLabel()->setText("★★★★★");
}
}  // namespace

template <class Self, class F>
decltype(auto) MyFavoritesTableViewController::withList(Self& self, int segment, F&& f) {
    switch (kindOf(segment)) {
        case 0: return f(self.newestArray_);
        case 1: return f(self.waresDetails_);
        default: return f(self.shopDetails_);
    }
}

std::string MyFavoritesTableViewController::typeCodeForSegment(int segment) {
    return kKinds[kindOf(segment)].typeCode;
}

MyFavoritesTableViewController::MyFavoritesTableViewController() : hv::TableViewController(hv::TableView::Style::Plain) {
    setTitle("我的收藏");
}

void MyFavoritesTableViewController::viewDidLoad() {
    if (auto* nav = navigationController()) nav->setToolbarHidden(true);
    auto table = tableView();
    for (const auto& kind : kKinds)
        table->registerCellFactory(kind.cellId, [id = kind.cellId] { return std::make_shared<FavoriteCell>(id); });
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
    segControl_->addTarget(hv::ControlEvent::ValueChanged, hv::guarded(this, [this](hv::Control&) {
        controlPressed();
    }));
    header->addSubview(segControl_);
    table->setTableHeaderView(header);

    editBtn_ = hv::BarButtonItem::withTitle("編輯");
    navigationItem().setRightBarButtonItem(editBtn_);
    chooseBtn_ = hv::BarButtonItem::withTitle("全選", hv::BarButtonItem::Style::Plain, hv::guarded(this, [this](hv::BarButtonItem&) {
        allSelect();
    }));
    deleteBtn_ = hv::BarButtonItem::withTitle("刪除", hv::BarButtonItem::Style::Plain, hv::guarded(this, [this](hv::BarButtonItem&) {
        rightBtnPressedWithSure();
    }));
    setToolbarItems({chooseBtn_, hv::BarButtonItem::withSystemItem(hv::BarButtonItem::SystemItem::FlexibleSpace),
                     deleteBtn_});
    leaveMultiSelect(true);

    hv::RefreshHeader::attach(table, hv::guarded(this, [this] {
        controlPressed();
    }));
}

void MyFavoritesTableViewController::viewWillAppear(bool animated) {
    controlPressed();
    setExtraCellLineHidden(*tableView());
}

void MyFavoritesTableViewController::setExtraCellLineHidden(hv::TableView& table) {
    auto footer = std::make_shared<hv::View>();
    footer->setBackgroundColor(hv::Color::clear());
    table.setTableFooterView(footer);
}

int MyFavoritesTableViewController::currentSegment() const {
    return segControl_ ? kindOf(segControl_->selectedSegmentIndex()) : 0;
}

std::size_t MyFavoritesTableViewController::currentCount() const {
    return withList(*this, currentSegment(), [](const auto& list) { return list.size(); });
}

std::optional<long long> MyFavoritesTableViewController::sourceIdAt(int segment, std::size_t row) const {
    return withList(*this, segment, [row](const auto& list) -> std::optional<long long> {
        return row < list.size() ? sourceIdOf(list[row]) : std::nullopt;
    });
}

std::vector<std::size_t> MyFavoritesTableViewController::removeSourceIds(int segment, const std::vector<long long>& ids) {
    std::vector<std::size_t> rows;
    withList(*this, segment, [&](auto& list) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            auto id = sourceIdOf(list[i]);
            if (id && std::find(ids.begin(), ids.end(), *id) != ids.end()) rows.push_back(i);
        }
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) list.erase(list.begin() + long(*it));
    });
    return rows;
}

// ---- loading ----

void MyFavoritesTableViewController::controlPressed() {
    // The table must not draw the newly chosen list against the old one's row count.
    if (isViewLoaded()) tableView()->reloadData();
    ServerRequest::post(kListPath)
        .busy("努力加載中,請稍後...")
        .send(this, &MyFavoritesTableViewController::listArrived)
        .orElse(&MyFavoritesTableViewController::listFailed);
}

void MyFavoritesTableViewController::listArrived(const hv::Json& answer) {
    fillFromAnswer(answer);
    tableView()->reloadData();
    endRefreshing();
}

void MyFavoritesTableViewController::listFailed(const hv::HttpError& error) {
    endRefreshing();
    ErrorMessage::showError(error, false, this);
}

void MyFavoritesTableViewController::endRefreshing() {
    if (auto header = hv::RefreshHeader::of(*tableView())) header->endRefreshing();
}

void MyFavoritesTableViewController::fillFromAnswer(const hv::Json& answer) {
    // Only the list of the segment shown when the answer arrives is kept.
    int segment = currentSegment();
    const hv::Json* found = hv::jsonFind(answer, kKinds[segment].answerKey);
    hv::Json items = found ? *found : hv::Json::array();
    withList(*this, segment, [&items](auto& list) {
        list = hv::recordsFromJson<typename std::decay_t<decltype(list)>::value_type>(items);
    });
}

// ---- table ----

std::size_t MyFavoritesTableViewController::numberOfRowsInSection(hv::TableView& table, std::size_t) {
    std::size_t count = currentCount();
    table.setSeparatorStyle(count > 0 ? hv::TableView::SeparatorStyle::SingleLine : hv::TableView::SeparatorStyle::None);
    if (editBtn_) editBtn_->setEnabled(count > 0);
    return count > 0 ? count : 1;  // the placeholder row
}

std::optional<double> MyFavoritesTableViewController::heightForRowAtIndexPath(hv::TableView&, hv::IndexPath) {
    return kKinds[currentSegment()].rowHeight;
}

hv::TableViewCellPtr MyFavoritesTableViewController::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    const FavoriteKind& kind = kKinds[currentSegment()];
    if (currentCount() == 0) {
        auto cell = table.dequeueReusableCellWithIdentifier(kNoDataCell);
        cell->textLabel()->setText(kind.noData);
        return cell;
    }
    auto cell = std::static_pointer_cast<FavoriteCell>(table.dequeueReusableCellWithIdentifier(kind.cellId));
    withList(*this, currentSegment(), [&](const auto& list) { fillCell(*cell, list.at(path.row)); });
    return cell;
}

void MyFavoritesTableViewController::didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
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

void MyFavoritesTableViewController::didDeselectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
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

hv::TableViewCellEditingStyle MyFavoritesTableViewController::editingStyleForRowAtIndexPath(hv::TableView& table,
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

bool MyFavoritesTableViewController::canEditRowAtIndexPath(hv::TableView&, hv::IndexPath) { return currentCount() > 0; }

std::string MyFavoritesTableViewController::titleForDeleteConfirmationButtonForRowAtIndexPath(hv::TableView&,
                                                                                              hv::IndexPath) {
    return "刪除";
}

void MyFavoritesTableViewController::commitEditingStyle(hv::TableView& table, hv::TableViewCellEditingStyle style,
                                                        hv::IndexPath path) {
    setSegmentBarLocked(false);  // the swiped row closes
    if (style != hv::TableViewCellEditingStyle::Delete) return;
    int segment = currentSegment();
    auto id = sourceIdAt(segment, path.row);
    if (!id) return;
    auto request = ServerRequest::post(kDeletePath);
    request.params(hv::Json{{"type", typeCodeForSegment(segment)}, {"sourceId", *id}}).needsNetwork();
    // Only the mall's wares ask for a login when the session has ended.
    if (segment == 1) request.loginOnExpiry();
    auto reply = request.send(this, [this, segment, id](const hv::Json&) {
        removeSourceIds(segment, {*id});
        tableView()->reloadData();
    });
    if (!reply.sent()) return;
    // Closes the row's delete button at once; announcements wait for the answer.
    if (segment != 0) table.reloadData();
}

// ---- multi-select mode ----

void MyFavoritesTableViewController::multipleDelete() {
    tempArray_.clear();
    tempObjArray_.clear();
    chooseBtn_->setTitle("全選");
    setEditing(true, true);
    editBtn_->setTitle("取消");
    editBtn_->setAction(hv::guarded(this, [this](hv::BarButtonItem&) {
        cancelSelect();
    }));
    deleteBtn_->setEnabled(false);
    setSegmentBarLocked(true);
    if (auto* nav = navigationController()) nav->setToolbarHidden(false, true);
}

void MyFavoritesTableViewController::cancelSelect() { leaveMultiSelect(true); }

void MyFavoritesTableViewController::leaveMultiSelect(bool resetChooseTitle) {
    editBtn_->setTitle("編輯");
    editBtn_->setAction(hv::guarded(this, [this](hv::BarButtonItem&) {
        multipleDelete();
    }));
    setSegmentBarLocked(false);
    if (auto* nav = navigationController()) nav->setToolbarHidden(true, true);
    setEditing(false, true);
    if (resetChooseTitle) chooseBtn_->setTitle("全選");
}

void MyFavoritesTableViewController::allSelect() {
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

void MyFavoritesTableViewController::rightBtnPressedWithSure() {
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
    ServerRequest::post(kBatchDeletePath)
        .params(hv::Json{{"type", typeCodeForSegment(segment)}, {"srcIds", srcIds_}})
        .send(this, [this, segment, ids](const hv::Json&) {
            auto rows = removeSourceIds(segment, ids);
            auto table = tableView();
            if (currentSegment() != segment) {
                // The user has moved to another kind meanwhile: that list's rows
                // are not the ones removed, so nothing is animated.
                table->reloadData();
            } else {
                std::vector<hv::IndexPath> paths;
                for (std::size_t row : rows) paths.push_back({0, row});
                table->beginUpdates();
                table->deleteRowsAtIndexPaths(paths);
                if (!paths.empty() && currentCount() == 0) table->insertRowsAtIndexPaths({{0, 0}});
                table->endUpdates();
            }
            tempArray_.clear();
            tempObjArray_.clear();
        });
    leaveMultiSelect(false);
}

void MyFavoritesTableViewController::updateDeleteButton() { deleteBtn_->setEnabled(!tempArray_.empty()); }

void MyFavoritesTableViewController::setSegmentBarLocked(bool locked) {
    if (segControl_) segControl_->setUserInteractionEnabled(!locked);
}

// ---- opening a favourite ----

void MyFavoritesTableViewController::openRow(std::size_t row) {
    if (!navigationController()) return;
    // The detail screens live in the announcement and mall tabs' storyboards.
    const FavoriteKind& kind = kKinds[kindOf(currentSegment())];
    if (currentSegment() == 0) currentHtmlDoc_ = newestArray_.at(row);
    // The screen receives the record at its creation.
    hv::Json values = withList(*this, currentSegment(),
                               [&](const auto& list) { return hv::Json{{kind.property, hv::recordToJson(list.at(row))}}; });
    detailScreen_ = Navigator::push(*this, kind.storyboard, kind.identifier, values);
}

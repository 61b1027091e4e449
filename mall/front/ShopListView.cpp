/*
 * Shows a paged list of shops under three drop-down filters. make creates the view, and setUp asks
 * for the two filter trees, then builds the menu, the table and the list model, whose request
 * parameters come from queryParams. Each tree's answer refills its pair of vectors and gives the
 * matching menu new entries. A menu choice arrives as positions, is looked up in those vectors,
 * and is stored as a number together with the device position before the list reloads from page 1.
 */
#include "mall/front/ShopListView.h"

#include <charconv>

#include "core/ErrorMessage.h"
#include "core/Navigator.h"
#include "core/NetworkCheck.h"
#include "core/ServerRequest.h"
#include "mall/front/DevicePosition.h"
#include "mall/front/ShopRow.h"
#include "platform/core/Log.h"
#include "platform/net/HttpError.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "ui/menus/RecordMenuEntry.h"

namespace {

// A position text of a menu's report; nothing when it is not a number.
std::optional<std::size_t> menuPosition(const std::vector<std::string>& values, std::size_t at) {
    // A report may be too short to have this place; chosenNumber takes that as no right-hand
    // choice.
    if (at >= values.size()) return std::nullopt;
    std::size_t n = 0;
    const auto& text = values[at];
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // The whole text must be a number in range: "12" gives 12, while "", "3a" and "-1" give
    // nothing.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return n;
}

// Refills one filter tree from its answer: the top nodes on the left, each one's
// raw children (`children`) on the right, position for position. An answer without
// the key leaves the tree as it was; false then.
template <class Node>
bool fillTree(const hv::Json& answer, const char* key, hv::Json Node::*children, std::vector<Node>& left,
              std::vector<std::vector<Node>>& right) {
    const hv::Json* nodes = hv::jsonFind(answer, key);
    if (!nodes) return false;
    left = hv::recordsFromJson<Node>(*nodes);
    // `right` needs one entry for each left node, empty ones included, because chosenNumber uses
    // the left position to index both vectors.
    right.clear();
    for (const auto& node : left) right.push_back(hv::recordsFromJson<Node>(node.*children));
    return true;
}

// Keeps the entries in the order of the vectors: the menu reports bare positions, which
// chosenNumber looks up in the same vectors.
template <class Node>
ConditionMenuItems menuOf(const std::vector<Node>& left, const std::vector<std::vector<Node>>& right) {
    ConditionMenuItems items;
    items.list = RecordMenuEntry<Node>::list(left);
    std::vector<ConditionMenuList> subs;
    for (const auto& children : right) subs.push_back(RecordMenuEntry<Node>::list(children));
    items.subLists = std::move(subs);
    return items;
}

// The number a two-level choice sends: the right-hand entry's, or the left-hand
// one's for a left entry without children or the right-hand "全部".
template <class Node>
std::optional<std::string> chosenNumber(const std::vector<std::string>& values, const std::vector<Node>& left,
                                        const std::vector<std::vector<Node>>& right,
                                        std::string (*numberOf)(const Node&)) {
    // Suppose left[2] has children and the first is "全部": {"2", "0"} gives the number of left[2],
    // and so does {"2"} alone. {"2", "1"} gives the second child's number. A position past the end
    // gives nothing, and the caller then keeps its earlier filter.
    auto l = menuPosition(values, 0);
    if (!l || *l >= left.size()) return std::nullopt;
    auto r = menuPosition(values, 1);
    if (!r) return numberOf(left[*l]);
    if (*l >= right.size() || *r >= right[*l].size()) return std::nullopt;
    const Node& child = right[*l][*r];
    return child.showName() == ConditionMenuEntry::kAll ? numberOf(left[*l]) : numberOf(child);
}

std::string categoryNumber(const GrouponCategory& c) { return c.categoryNo; }
std::string circleNumber(const BusinessCircle& c) { return c.circleNo; }

}  // namespace

ShopListView::ShopListView(hv::Rect frame) : hv::View(frame) {}

// Building takes two steps because setUp calls shared_from_this(), which throws until a shared_ptr
// owns the view. A view constructed directly has no menu, table or list.
std::shared_ptr<ShopListView> ShopListView::make(hv::Rect frame, std::weak_ptr<hv::ViewController> owner) {
    auto view = std::make_shared<ShopListView>(frame);
    view->setUp(std::move(owner));
    return view;
}

void ShopListView::setUp(std::weak_ptr<hv::ViewController> owner) {
    owner_ = owner;
    // The answers must arrive after setUp has finished, since their handlers use dropdownMenu_ and
    // tableView_, which are made further down.
    queryCircleData();
    queryCategoryData();

    const double w = frame().width(), h = hv::Screen::mainSize().height;
    // The sort entries are known at once; the other two menus start with empty trees and are
    // filled when the answers come.
    ConditionMenuItems sorts;
    sorts.list = RecordMenuEntry<ShopOrderCondition>::list(orderItems_);
    // The order matters: category is menu 0, circle 1 and sort 2, the numbers used by the answer
    // handlers and by dropdownSelectedLeftIndex.
    dropdownMenu_ = DropdownMenuController::initDropdownMenuWithFrame(
        hv::Rect(0, 0, w, kMenuHeight), {"全部分類", "全城", "默認排序"},
        {menuOf(lLeftItem_, lRightItem_), menuOf(cLeftItem_, cRightItem_), sorts});
    dropdownMenu_->setDelegate(std::static_pointer_cast<ShopListView>(shared_from_this()));

    tableView_ = std::make_shared<hv::TableView>(hv::Rect(0, kMenuHeight, w, h - 152));
    ListModel::Options o{.path = kShopsPath, .rowsKey = "shopInfoList", .emptyText = "暫無記錄", .emptyRowHeight = 44};
    o.paging.get = true;
    o.paging.requestedWith = false;
    o.paging.total = PagedList::Total::AnswerTotal;
    o.paging.titlePage = PagedList::TitlePage::NextToLoad;
    o.paging.endAfterAnswer = true;
    o.paging.noNetworkMessage = "無可用的網絡連結！";
    list_ = RecordList<ShopInfo>::paged(ListModel::Host{tableView_, std::move(owner), {}, {}}, std::move(o));
    // Neither the token nor "x-requested-with": the shop query is open to all.
    list_->paging().adjustRequest = [](ServerRequest& request) { request.withToken(false); };
    // Captures the bare pointer: the view holds list_ and list_ holds this function, so a shared
    // pointer here would close a cycle.
    list_->params = [this] { return queryParams(); };
    list_->cell = [](hv::TableView& table, ShopInfo& shop) {
        auto cell = ShopRow::shopRowWithTableView(table);
        cell->loadData(shop);
        return cell;
    };
    list_->height = [](const ShopInfo&) { return ShopRow::kHeight; };
    list_->onSelect([this](const ShopInfo& shop) { openShop(shop); });
    addSubview(tableView_);
    addSubview(dropdownMenu_->view());
}

hv::Json ShopListView::queryParams() const {
    // The circle is sent as "keyword" and the sort order as "message"; until something is chosen
    // all three values are "all". Below, "locationX" carries the latitude and "locationY" the
    // longitude.
    hv::Json params{{"category", category_}, {"keyword", circle_}, {"message", orderBy_}};
    // Left out until a filter choice reads a stored position.
    if (locationX_) params["locationX"] = *locationX_;
    if (locationY_) params["locationY"] = *locationY_;
    return params;
}

void ShopListView::headerRereshing() { list_->paging().headerRefreshing(); }
void ShopListView::beginRefreshing() { list_->paging().beginRefreshing(); }
void ShopListView::loadMoreData() { list_->loadMore(); }

void ShopListView::queryCategoryData() {
    ServerRequest::get(kCategoryPath)
        .plain()
        .send(this, &ShopListView::categoriesArrived)
        .orElse(&ShopListView::treeFailed);
}

void ShopListView::queryCircleData() {
    ServerRequest::get(kCirclePath).plain().send(this, &ShopListView::circlesArrived).orElse(&ShopListView::treeFailed);
}

void ShopListView::categoriesArrived(const hv::Json& answer) {
    // The menu changes only together with the vectors, so the positions it reports keep matching
    // them.
    if (fillTree(answer, "grouponCategory", &GrouponCategory::cateGoryList, lLeftItem_, lRightItem_))
        dropdownMenu_->setMenuItems(0, menuOf(lLeftItem_, lRightItem_));
}

void ShopListView::circlesArrived(const hv::Json& answer) {
    if (fillTree(answer, "circles", &BusinessCircle::circles, cLeftItem_, cRightItem_))
        dropdownMenu_->setMenuItems(1, menuOf(cLeftItem_, cRightItem_));
}

void ShopListView::treeFailed(const hv::HttpError& error) {
    // The tree requests have no spinner of their own; this ends the one of the table's header, if
    // it has one.
    if (auto header = hv::RefreshHeader::of(*tableView_)) header->endRefreshing();
    auto owner = owner_.lock();
    ErrorMessage::showError(error, true, owner.get());
}

// `index` names the menu and `values` the positions in it. For the sort menu {"0", "1"} picks the
// second entry of orderItems_. A choice that cannot be resolved leaves the earlier value in force,
// but the reload below still runs.
void ShopListView::dropdownSelectedLeftIndex(const std::string& index, const std::vector<std::string>& values) {
    if (index == "0") {
        if (auto number = chosenNumber(values, lLeftItem_, lRightItem_, &categoryNumber)) category_ = *number;
        hv::Log::line("分類_category：" + category_);
    } else if (index == "1") {
        if (auto number = chosenNumber(values, cLeftItem_, cRightItem_, &circleNumber)) circle_ = *number;
        hv::Log::line("商圈_circle：" + circle_);
    } else {
        // The sort menu reports (0, position).
        if (auto at = menuPosition(values, 1); at && *at < orderItems_.size()) orderBy_ = orderItems_[*at].orderConditionNo;
        hv::Log::line("排序_orderBy：left:" + orderBy_);
    }
    // Held until the next choice, so later pages and pull-downs send the same position even while
    // the device moves.
    locationX_ = DevicePosition::latitudeText();
    locationY_ = DevicePosition::longitudeText();
    hv::Log::line("位置：_locationX:" + locationX_.value_or("") + "---------_locationY:" + locationY_.value_or(""));
    // Offline the choice sends nothing at all; the pull-down says why.
    if (NetworkCheck::isOnline()) {
        // category_ and circle_ hold numbers, not positions, so a tree that comes back in another
        // order does not change the filter in force.
        queryCircleData();
        queryCategoryData();
    }
    headerRereshing();
}

void ShopListView::openShop(const ShopInfo& shop) {
    // Clears the highlight first, so that the row is not still selected on return, even when the
    // owner is gone and nothing opens.
    for (const auto& path : tableView_->indexPathsForSelectedRows()) tableView_->deselectRowAtIndexPath(path, true);
    auto owner = owner_.lock();
    if (!owner) return;
    Navigator::push(*owner, "Business", "ShopInfoCon", hv::Json{{"shop", hv::recordToJson(shop)}});
}

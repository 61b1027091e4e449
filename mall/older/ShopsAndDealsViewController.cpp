/*
 * Runs two category-filtered, searchable lists side by side in one scroll view. The front answer
 * supplies the categories and, the first time, builds both panes; after that the lists fetch their
 * own pages. Before a page request a list calls queryOf, which reads the pane's category and term
 * and the shared sort code. Asking for page one also changes state: pulled keeps or drops the
 * search term and resizes the pane. Menu choices and returned search terms therefore just store
 * values and start a refresh, and the request picks them up. Nothing may touch a pane's menu,
 * table or list before built_ is set.
 */
#include "mall/older/ShopsAndDealsViewController.h"

#include "core/Navigator.h"
#include "core/NetworkCheck.h"
#include "core/ServerRequest.h"
#include "mall/older/CategorySortMenu.h"
#include "mall/older/DealRow.h"
#include "mall/older/MallSearchViewController.h"
#include "mall/older/ShopBriefRow.h"
#include "platform/core/Guarded.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "ui/bars/SearchBarButton.h"

namespace {
// The order matters twice: it is the row order of the sort column, and sortCode tells the names
// apart by index. Moving a name here without moving its code changes what the server is asked for.
const char* const kSortNames[] = {"智能排序", "好評優先", "價格優惠"};

// Both lists page under the same rules and differ just in the path they ask and the key their rows
// stand under.
ListModel::Options dealsOrShops(const char* path, const char* rowsKey) {
    ListModel::Options o{.path = path, .rowsKey = rowsKey};
    o.paging.noNetworkMessage = NetworkCheck::kMessageExclaimed;
    o.paging.loadMoreOfflineMessage = NetworkCheck::kMessage;
    o.paging.endAfterAnswer = true;
    o.paging.loginOnFailure = false;
    return o;
}
}  // namespace

// Matches on the displayed text, so row 1 of the sort column, "好評優先", gives "C" and row 2 gives
// "B". An unknown name gives an empty code.
std::string ShopsAndDealsViewController::sortCode(const std::string& name) {
    if (name == kSortNames[0]) return "A";
    if (name == kSortNames[1]) return "C";
    if (name == kSortNames[2]) return "B";
    return {};
}

void ShopsAndDealsViewController::viewDidLoad() {
    hv::ViewController::viewDidLoad();
    setTitle("團購");
    const auto size = hv::Screen::mainSize();
    // This frame is the measure for everything below: buildPane and showTermLine take their width
    // and height from it, and pageChange its scroll distance.
    scrollView_ = std::make_shared<hv::ScrollView>(hv::Rect(0, 0, size.width, size.height - 64 - 49));
    view()->addSubview(scrollView_);
    segControl_ = std::make_shared<hv::SegmentedControl>(std::vector<std::string>{"商家", "優惠"});
    segControl_->setFrame(hv::Rect(0, 0, 140, 30));
    segControl_->setSelectedSegmentIndex(0);
    segControl_->addTarget(hv::ControlEvent::ValueChanged, hv::guarded(this, [this](hv::Control&) { pageChange(); }));
    navigationItem().setRightBarButtonItem(
        SearchBarButton::make(hv::guarded(this, [this](hv::BarButtonItem&) { enterSearchPage(); })));
    // Comes last because frontArrived puts segControl_ in the title and builds the panes inside
    // scrollView_, so both must exist before an answer is handled.
    reloadView();
}

void ShopsAndDealsViewController::viewWillAppear(bool animated) {
    hv::ViewController::viewWillAppear(animated);
    if (auto* tabs = tabBarController()) tabs->tabBar().setHidden(false);
    // A term brought back from the search page is sent at once by its tab's pull-down.
    const Tab tab = selectedTab();
    // built_ is tested first, since the lists don't exist until the front answer has come. On the
    // way back from the keyword page, searchCondition has filled the pane of this same selected
    // tab, so the refresh carries the new term.
    if (built_ && !panes_[tab].condition.empty()) (tab == Deals ? deals_->paging() : shops_->paging()).beginRefreshing();
}

void ShopsAndDealsViewController::reloadView() {
    ServerRequest::post(kFrontPath)
        .params(hv::Json{{"page", 1}, {"pageSize", 10}})
        .withToken(false)
        .needsNetwork()
        .busy("努力加載中,請稍候...")
        .send(this, &ShopsAndDealsViewController::frontArrived);
}

// Anything but segment 1 counts as Shops, including the time before viewDidLoad has made the
// control.
ShopsAndDealsViewController::Tab ShopsAndDealsViewController::selectedTab() const {
    return segControl_ && segControl_->selectedSegmentIndex() == 1 ? Deals : Shops;
}

// Can run more than once, as reloadView is public. A later answer replaces the categories in the
// existing menus and leaves the panes, lists and chosen values alone.
void ShopsAndDealsViewController::frontArrived(const hv::Json& answer) {
    navigationItem().setTitleView(segControl_);
    citys_.clear();
    GrouponCategory all;
    all.categoryName = "全部分類";
    // The entry for all categories takes row 0, so the server's first category is row 1. Titles
    // and choices index citys_ with the menu's row, which keeps the two in step.
    citys_.push_back(all);
    if (const hv::Json* found = hv::jsonFind(answer, "categorys"); found && found->is_array())
        for (auto& category : hv::recordsFromJson<GrouponCategory>(*found)) citys_.push_back(std::move(category));
    // Must be filled, like citys_, before buildPane, which copies both into the menus.
    genders_.assign(std::begin(kSortNames), std::end(kSortNames));
    if (built_) {
        for (auto& pane : panes_) pane.menu->categoryParent = citys_;
        return;
    }
    built_ = true;
    buildPane(Shops);
    buildPane(Deals);
    const auto bounds = scrollView_->frame();
    // Two pages wide: with a frame of 320 the content is 640, Shops starts at x 0 and Deals at x
    // 320.
    scrollView_->setContentSize(hv::Size{bounds.width() * 2, bounds.height()});
    scrollView_->setPagingEnabled(true);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    // Each list asks for its own first page.
    shops_->paging().headerRefreshing();
    deals_->paging().headerRefreshing();
}

// Builds the views, menu and list of one tab. The tab's number serves as its page index, so
// multiplying it by the width gives the pane's left edge.
void ShopsAndDealsViewController::buildPane(Tab tab) {
    const auto bounds = scrollView_->frame();
    const double w = bounds.width(), h = bounds.height();
    Pane& pane = panes_[tab];
    pane.view = std::make_shared<hv::View>(hv::Rect(w * static_cast<int>(tab), 0, w, h));
    scrollView_->addSubview(pane.view);
    // Starts with no height and stays out of sight until showTermLine gives it some. It belongs to
    // the scroll view, not to pane.view, because the pane is moved down to make room for it.
    pane.termLine = std::make_shared<hv::Label>(hv::Rect(w * static_cast<int>(tab), 0, w, 0));
    pane.termLine->setBackgroundColor(hv::Color::black());
    pane.termLine->setTextColor(hv::Color::white());
    pane.termLine->setFont(hv::Font::systemFontOfSize(14));
    pane.termLine->setAlpha(tab == Shops ? 0.8 : 0.5);
    scrollView_->addSubview(pane.termLine);

    pane.menu = CategorySortMenu::make(hv::Point{0, 0}, kMenuHeight);
    pane.menu->categoryParent = citys_;
    pane.menu->categorySort = genders_;
    pane.menu->numberOfColumns = [] { return 2; };
    // Looks the menu up through panes_ on each call. Capturing the shared pointer here would make
    // the menu own itself through its own callback, and it would not be released.
    pane.menu->titleFor = [this, tab](const MenuPath& path) -> std::optional<std::string> {
        const auto& menu = *panes_[tab].menu;
        // Column 1 is the sort order. In the other column, tableTag 1 means the child list and the
        // remaining case the parent list. A row past the end has no title.
        if (path.column == 1) return path.row < genders_.size() ? std::optional(genders_[path.row]) : std::nullopt;
        if (path.tableTag == 1)
            return path.row < menu.categorySon.size() ? std::optional(menu.categorySon[path.row].categoryName)
                                                      : std::nullopt;
        if (path.row >= citys_.size()) return std::nullopt;
        // A parent with children has no title of its own: the menu stays open for a child.
        const auto& category = citys_[path.row];
        if (category.childs.is_array() && !category.childs.empty()) return std::nullopt;
        return category.categoryName;
    };
    pane.menu->didSelect = hv::guarded(this, [this, tab](const MenuPath& path) { menuChose(tab, path); });
    pane.menu->build();

    pane.table = std::make_shared<hv::TableView>(hv::Rect(0, kMenuHeight, w, h - kMenuHeight));
    pane.view->addSubview(pane.table);
    pane.view->addSubview(pane.menu);
    // Weak, because this controller owns the lists: a strong pointer back would keep both alive.
    auto owner = std::weak_ptr<hv::ViewController>(hv::sharedFrom(this));
    if (tab == Shops) {
        shops_ = RecordList<ShopInfo>::paged(ListModel::Host{pane.table, owner, {}, {}}, dealsOrShops(kShopsPath, "shops"));
        shops_->paging().adjustRequest = [](ServerRequest& request) { request.withToken(false); };
        // Not a plain read: for a first page queryOf also settles the search term, so calling it
        // outside a request would use the term up.
        shops_->params = [this] { return queryOf(Shops); };
        shops_->cell = [](hv::TableView& table, ShopInfo& shop) {
            auto cell = ShopBriefRow::shopRowWithTableView(table);
            cell->fill(shop, shop.fiveStarGrade);
            return cell;
        };
        shops_->height = [](const ShopInfo&) { return ShopBriefRow::kHeight; };
        shops_->onSelect([this](const ShopInfo& shop) {
            // The shop travels as JSON of the whole record, so the page opened needs no lookup by
            // number.
            Navigator::push(*this, Navigator::boardOf(*this, kStoryboard), "grouponShopDetail",
                            hv::Json{{"shop", hv::recordToJson(shop)}});
        });
    } else {
        deals_ = RecordList<ShopWares>::paged(ListModel::Host{pane.table, owner, {}, {}}, dealsOrShops(kWaresPath, "wares"));
        deals_->paging().adjustRequest = [](ServerRequest& request) { request.withToken(false); };
        deals_->params = [this] { return queryOf(Deals); };
        deals_->cell = [](hv::TableView& table, ShopWares& ware) {
            auto cell = DealRow::dealRowWithTableView(table);
            cell->fill(ware, ware.shop.shopName);
            return cell;
        };
        deals_->height = [](const ShopWares&) { return DealRow::kHeight; };
        deals_->onSelect([this](const ShopWares& ware) {
            Navigator::push(*this, Navigator::boardOf(*this, kStoryboard), "grouponWares",
                            hv::Json{{"wares", hv::recordToJson(ware)}});
        });
    }
}

hv::Json ShopsAndDealsViewController::queryOf(Tab tab) {
    auto& list = tab == Deals ? deals_->paging() : shops_->paging();
    // A first page is a pull-down: it settles which search term goes with it.
    if (list.askedPage() == 1) pulled(tab);
    // Taken after pulled has run, so a term dropped by this refresh is not sent. Later pages skip
    // pulled and repeat the term the first page went with.
    const Pane& pane = panes_[tab];
    // Both lists send the one sort order chosen on either bar.
    hv::Json query{{"categoryNo", pane.categoryNo}, {"sortManner", sortCode_}};
    if (!pane.condition.empty()) query["condition"] = pane.condition;
    return query;
}

void ShopsAndDealsViewController::pulled(Tab tab) {
    // Say "tea" has just come back: termIsNew is true, so the first pull keeps it, shows the line
    // and lowers the flag. The next pull finds the flag down, clears the term and folds the line
    // away. The flag is lowered last because the line's height depends on it.
    Pane& pane = panes_[tab];
    // A new term survives this pull-down and is dropped by the next.
    if (!pane.termIsNew) pane.condition.clear();
    showTermLine(tab, pane.termIsNew ? kTermLineHeight : 0);
    pane.termIsNew = false;
}

// Splits the page between the term line and the pane. With a page height of 500 and a line of 40,
// the pane starts at 40 and is 460 high, and its table gets 420 under the menu. With no line they
// are 500 and 460. The condition must be settled first, since the text is made from it.
void ShopsAndDealsViewController::showTermLine(Tab tab, double height) {
    Pane& pane = panes_[tab];
    const double w = scrollView_->frame().width(), h = scrollView_->frame().height();
    pane.termLine->setFrame(hv::Rect(w * static_cast<int>(tab), 0, w, height));
    const std::string term = pane.condition.empty() ? "空" : pane.condition;
    pane.termLine->setText(height > 0 ? "  當前搜索條件為:\"" + term + "\",下拉可清空搜索條件。" : "");
    pane.view->setFrame(hv::Rect(w * static_cast<int>(tab), height, w, h - height));
    pane.table->setFrame(hv::Rect(0, kMenuHeight, w, h - height - kMenuHeight));
}

void ShopsAndDealsViewController::menuChose(Tab tab, const MenuPath& path) {
    Pane& pane = panes_[tab];
    // Picking a parent loads its children into the menu. If there are some, the method stops here:
    // the old categoryNo stays and no request goes out until a child is picked.
    if (path.tableTag == 0) {
        if (path.row >= citys_.size()) return;
        const auto& category = citys_[path.row];
        pane.menu->categorySon =
            category.childs.is_array() ? hv::recordsFromJson<GrouponCategory>(category.childs) : std::vector<GrouponCategory>{};
        pane.menu->reloadChildren();
        if (!pane.menu->categorySon.empty()) return;
        pane.categoryNo = category.categoryNo;
    } else if (path.tableTag == 1) {
        if (path.row >= pane.menu->categorySon.size()) return;
        pane.categoryNo = pane.menu->categorySon[path.row].categoryNo;
    } else {
        // Held once for both tabs. Just this tab reloads now; the other list sends the new order
        // with its next request.
        sortCode_ = path.row < genders_.size() ? sortCode(genders_[path.row]) : std::string();
    }
    loadFirstPage(tab);
}

// Raises termIsNew again for a term already sent, because the refresh below passes through pulled,
// which would otherwise clear it. Without a network nothing is refreshed, but the choice stays
// stored and goes with the tab's next request.
void ShopsAndDealsViewController::loadFirstPage(Tab tab) {
    if (!NetworkCheck::isReachable("無可用的網絡連結！")) return;
    // A choice keeps the tab's term: only a pull-down by the person settles it.
    panes_[tab].termIsNew = !panes_[tab].condition.empty() || panes_[tab].termIsNew;
    (tab == Deals ? deals_->paging() : shops_->paging()).headerRefreshing();
}

void ShopsAndDealsViewController::pageChange() {
    const double w = scrollView_->frame().width();
    scrollView_->setContentOffset(hv::Point{selectedTab() == Deals ? w : 0, 0}, true);
}

void ShopsAndDealsViewController::enterSearchPage() {
    Navigator::push<MallSearchViewController>(*this, Navigator::boardOf(*this, kStoryboard),
                                              MallSearchViewController::kIdentifier,
                                              [this](MallSearchViewController& page) {
                                                  page.searchCondition = hv::guarded(this, [this](const std::string& term) {
                                                      searchCondition(term);
                                                  });
                                              });
}

// Stores the term for the tab selected now and sends nothing itself. An empty term also counts as
// new: viewWillAppear then starts no refresh, and the next pull shows the line with "空".
void ShopsAndDealsViewController::searchCondition(const std::string& term) {
    Pane& pane = panes_[selectedTab()];
    pane.condition = term;
    pane.termIsNew = true;
}

/*
 * Shows three kinds of record in one table, with a segmented control choosing which record list
 * holds it. One query that names no kind serves all segments, and each list reads its own key from
 * the answer. viewDidLoad has to build the lists and buttons before the other methods run, since
 * most of them use these pointers unchecked. Deleting goes by record id, singly from a swipe or
 * batched from the multi-select mode, and rows leave a list only when the server's answer arrives.
 * The edit button carries the mode: its title and action are swapped on entering and leaving.
 */
#include "frame/mine/MyFavoritesTableViewController.h"

#include "core/ErrorMessage.h"
#include "core/Navigator.h"
#include "core/ServerDate.h"
#include "core/ServerRequest.h"
#include "frame/mine/FavoriteCell.h"
#include "mall/older/DealRow.h"
#include "mall/older/ShopBriefRow.h"
#include "platform/core/Guarded.h"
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
// The position in this array is the segment number. The segment titles, the record type given to
// each favoriteList and openRecord call, and the tests on segments 0 and 1 in commitEditingStyle
// all rely on this order, so they must change together.
constexpr FavoriteKind kKinds[] = {
    {"A", "docs", "FavoriteDocCell", 77.0, "暫無公告收藏信息", "Announcement", "DetailViewController", "htmDoc"},
    {"B", "wares", "WaresCellIdentifier", 80.0, "暫無商品收藏信息", "Groupon", "grouponWares", "wares"},
    {"C", "shops", "ShopCellIdentifier", 80.0, "暫無店舖收藏信息", "Groupon", "grouponShopDetail", "shop"},
};

// Segment 0 announcements, 1 wares, anything else shops.
int kindOf(int segment) { return segment == 0 ? 0 : segment == 1 ? 1 : 2; }

// The address of a picture, when its last path component names a file.
std::string pictureAddress(const std::string& url) {
    // Only the part after the last slash is searched for a dot, so dots in a host or folder name
    // don't count. For example, "pics.d/a.png" is returned whole, while "pics.d/none" and
    // "pics.d/" both give an empty string.
    auto slash = url.rfind('/');
    std::string last = slash == std::string::npos ? url : url.substr(slash + 1);
    return last.find('.') == std::string::npos ? std::string() : url;
}

void fillCell(FavoriteCell& cell, const HtmlDoc& doc) {
    cell.showPicture(pictureAddress(doc.fullSmallImgUrl()));
    cell.titleLabel()->setText(doc.htmlTitle);
    cell.subtitleLabel()->setText(doc.roundup);
    cell.noteLabel()->setText(ServerDate::reformat(doc.createDate, "MM-dd HH:mm:ss"));
}

// The mall's rows: a ware as the older mall pages show it, a shop at five stars
// whatever its own grade.
hv::TableViewCellPtr cellFor(hv::TableView& table, const char* id, const HtmlDoc& doc) {
    // The cast yields null both when the table has no cell to reuse and when the cell is of
    // another class; either way a new one is made.
    auto cell = std::dynamic_pointer_cast<FavoriteCell>(table.dequeueReusableCellWithIdentifier(id));
    if (!cell) cell = std::make_shared<FavoriteCell>(id);
    fillCell(*cell, doc);
    return cell;
}

// The record type selects the overload, and the id is unused because DealRow gets its cell from
// the table itself. A new overload must stand above favoriteList, whose template looks these names
// up where it is defined.
hv::TableViewCellPtr cellFor(hv::TableView& table, const char*, const ShopWares& wares) {
    auto cell = DealRow::dealRowWithTableView(table);
    cell->fill(wares, wares.shop.shopName);
    return cell;
}

hv::TableViewCellPtr cellFor(hv::TableView& table, const char*, const ShopInfo& shop) {
    auto cell = ShopBriefRow::shopRowWithTableView(table);
    cell->fill(shop, 5.0);
    return cell;
}

// The optional result allows for a record without an id. commitEditingStyle sends no request when
// the list gives it none.
std::optional<long long> sourceIdOf(const HtmlDoc& doc) { return doc.htmlDocId; }
std::optional<long long> sourceIdOf(const ShopWares& wares) { return wares.shopWaresId; }
std::optional<long long> sourceIdOf(const ShopInfo& shop) { return shop.shopInfoId; }

// The list of one kind: its rows come from the screen's one query (handed over), its
// empty row reads the kind's text at the kind's height.
template <class Record>
std::shared_ptr<RecordList<Record>> favoriteList(hv::TableViewController& screen, int segment) {
    // Indexes the array directly, without kindOf, so segment must be 0, 1 or 2 and must belong to
    // the Record type.
    const FavoriteKind& kind = kKinds[segment];
    auto list = RecordList<Record>::handed(
        screen, {.rowsKey = kind.answerKey, .emptyText = kind.noData, .emptyRowHeight = kind.rowHeight});
    // The id pointer is copied into the closure and points to a string literal, so it stays valid
    // after this function returns.
    list->cell = [id = kind.cellId](hv::TableView& table, const Record& record) -> hv::TableViewCellPtr {
        return cellFor(table, id, record);
    };
    list->height = [height = kind.rowHeight](const Record&) { return std::optional<double>(height); };
    list->id = [](const Record& record) { return sourceIdOf(record); };
    return list;
}
}  // namespace

// Any index gives a code, because kindOf folds the unexpected ones into the last kind: 0 gives
// "A", 1 gives "B", and 2, 7 or -1 give "C".
std::string MyFavoritesTableViewController::typeCodeForSegment(int segment) {
    return kKinds[kindOf(segment)].typeCode;
}

MyFavoritesTableViewController::MyFavoritesTableViewController() : hv::TableViewController(hv::TableView::Style::Plain) {
    setTitle("我的收藏");
}

MyFavoritesTableViewController::~MyFavoritesTableViewController() = default;

// The order matters here: lists first, since listOf dereferences them, then the segment control
// and the buttons, and only then leaveMultiSelect, which uses the edit and choose buttons without
// a null check.
void MyFavoritesTableViewController::viewDidLoad() {
    if (auto* nav = navigationController()) nav->setToolbarHidden(true);
    auto table = tableView();
    // Choosing rows while editing toggles them; a swipe is refused then (see editingStyle).
    table->setAllowsMultipleSelectionDuringEditing(true);

    docs_ = favoriteList<HtmlDoc>(*this, 0);
    wares_ = favoriteList<ShopWares>(*this, 1);
    shops_ = favoriteList<ShopInfo>(*this, 2);
    docs_->onSelect([this](const HtmlDoc& doc) { openRecord(0, doc); });
    wares_->onSelect([this](const ShopWares& wares) { openRecord(1, wares); });
    shops_->onSelect([this](const ShopInfo& shop) { openRecord(2, shop); });
    // The callback ignores a list that does not hold the table, so a delete answered for a hidden
    // kind leaves the separators and the edit button alone. It captures a raw pointer because a
    // shared_ptr held inside the list's own callback would keep the list alive forever.
    for (ListModel* list : {static_cast<ListModel*>(docs_.get()), static_cast<ListModel*>(wares_.get()),
                            static_cast<ListModel*>(shops_.get())})
        list->changed = [this, list] {
            if (list->holdsTable()) rowsChanged();
        };

    double width = hv::Screen::mainSize().width;
    auto header = std::make_shared<hv::View>(hv::Rect(0, 0, width, 35));
    // The titles follow the order of kKinds. Starting on index 0 agrees with docs_ taking the
    // table further down.
    segControl_ = std::make_shared<hv::SegmentedControl>(std::vector<std::string>{"公告", "團購", "商家"});
    segControl_->setFrame(hv::Rect(0, 0, width, 35));
    segControl_->setSelectedSegmentIndex(0);
    segControl_->addTarget(hv::ControlEvent::ValueChanged, hv::guarded(this, [this](hv::Control&) {
        controlPressed();
    }));
    header->addSubview(segControl_);
    table->setTableHeaderView(header);

    // Created without an action; leaveMultiSelect installs the one that enters the multi-select
    // mode.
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
    // Doubles as the initial setup: it gives the edit button its title and action, hides the
    // toolbar and unlocks the segment bar.
    leaveMultiSelect(true);
    docs_->takeTable();
    rowsChanged();

    // A pull runs the same load as a segment change. Success and failure both pass through
    // endRefreshing, otherwise the header would keep spinning.
    hv::RefreshHeader::attach(table, hv::guarded(this, [this] {
        controlPressed();
    }));
}

void MyFavoritesTableViewController::viewWillAppear(bool) {
    controlPressed();
    setExtraCellLineHidden(*tableView());
}

void MyFavoritesTableViewController::setExtraCellLineHidden(hv::TableView& table) {
    auto footer = std::make_shared<hv::View>();
    footer->setBackgroundColor(hv::Color::clear());
    table.setTableFooterView(footer);
}

// Gives 0 until the segment control exists. An index of -1, the usual value for no selection,
// counts as shops.
int MyFavoritesTableViewController::currentSegment() const {
    return segControl_ ? kindOf(segControl_->selectedSegmentIndex()) : 0;
}

// Returns a reference to a list owned by this screen, valid only once viewDidLoad has created all
// three.
ListModel& MyFavoritesTableViewController::listOf(int segment) const {
    switch (kindOf(segment)) {
        case 0: return *docs_;
        case 1: return *wares_;
        default: return *shops_;
    }
}

void MyFavoritesTableViewController::rowsChanged() {
    // The button's enabled state is also read by editingStyleForRowAtIndexPath, so disabling it
    // for an empty list refuses the swipe as well.
    bool any = !listOf(currentSegment()).empty();
    tableView()->setSeparatorStyle(any ? hv::TableView::SeparatorStyle::SingleLine : hv::TableView::SeparatorStyle::None);
    if (editBtn_) editBtn_->setEnabled(any);
}

// ---- loading ----

void MyFavoritesTableViewController::controlPressed() {
    if (isViewLoaded()) {
        // The newly chosen kind's list takes the table at once, so the table never
        // draws it against the row count of the kind shown before.
        listOf(currentSegment()).takeTable();
        rowsChanged();
    }
    // No kind is sent, so the answer to a request made from one segment can fill another. If the
    // user moves from wares to shops before the first answer, both answers are shown by the shops
    // list, which picks its rows under "shops".
    ServerRequest::post(kListPath)
        .busy("努力加載中,請稍後...")
        .send(this, &MyFavoritesTableViewController::listArrived)
        .orElse(&MyFavoritesTableViewController::listFailed);
}

void MyFavoritesTableViewController::listArrived(const hv::Json& answer) {
    // Only the list of the segment shown when the answer arrives is kept.
    listOf(currentSegment()).show(answer);
    endRefreshing();
}

void MyFavoritesTableViewController::listFailed(const hv::HttpError& error) {
    endRefreshing();
    ErrorMessage::showError(error, false, this);
}

void MyFavoritesTableViewController::endRefreshing() {
    if (auto header = hv::RefreshHeader::of(*tableView())) header->endRefreshing();
}

// ---- rows ----

void MyFavoritesTableViewController::didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath) {
    // Reached while choosing rows (the list has chosen the row already).
    if (table.isEditing())
        chooseBtn_->setTitle(listOf(currentSegment()).allChosen() ? "取消全選" : "全選");
    updateDeleteButton();
}

void MyFavoritesTableViewController::didDeselectRowAtIndexPath(hv::TableView& table, hv::IndexPath) {
    // Letting go of one row means not all are chosen, so the title is reset without asking the
    // list.
    if (table.isEditing()) chooseBtn_->setTitle("全選");
    updateDeleteButton();
}

// Besides answering the style, this sets the segment lock: locked while a row can be edited,
// unlocked otherwise. commitEditingStyle and leaveMultiSelect release it again.
hv::TableViewCellEditingStyle MyFavoritesTableViewController::editingStyleForRowAtIndexPath(hv::TableView& table,
                                                                                           hv::IndexPath) {
    if (table.isEditing()) {
        // Multi-select: rows show selection circles and are not swiped away.
        setSegmentBarLocked(true);
        return hv::TableViewCellEditingStyle::Insert;
    }
    // An enabled edit button stands for a list that has rows, as rowsChanged keeps it.
    if (editBtn_ && editBtn_->isEnabled()) {
        setSegmentBarLocked(true);
        return hv::TableViewCellEditingStyle::Delete;
    }
    setSegmentBarLocked(false);
    return hv::TableViewCellEditingStyle::None;
}

std::string MyFavoritesTableViewController::titleForDeleteConfirmationButtonForRowAtIndexPath(hv::TableView&,
                                                                                              hv::IndexPath) {
    return "刪除";
}

void MyFavoritesTableViewController::commitEditingStyle(hv::TableView& table, hv::TableViewCellEditingStyle style,
                                                        hv::IndexPath path) {
    setSegmentBarLocked(false);  // the swiped row closes
    if (style != hv::TableViewCellEditingStyle::Delete) return;
    int segment = currentSegment();
    ListModel& list = listOf(segment);
    // A path that maps to no record, or a record without an id, ends here before any request is
    // built.
    auto index = list.indexAt(path);
    auto id = index ? list.idAt(*index) : std::nullopt;
    if (!id) return;
    auto request = ServerRequest::post(kDeletePath);
    request.params(hv::Json{{"type", typeCodeForSegment(segment)}, {"sourceId", *id}}).needsNetwork();
    // Only the mall's wares ask for a login when the session has ended.
    if (segment == 1) request.loginOnExpiry();
    // The handler keeps the segment and the id, not the path: by the time the answer comes, the
    // user may show another kind or the rows may have moved, and the id still finds the right
    // record.
    auto reply = request.send(this, [this, segment, id = *id](const hv::Json&) { listOf(segment).removeIds({id}); });
    // When the request did not go out, the table is not reloaded and the handler above has nothing
    // to wait for.
    if (!reply.sent()) return;
    // Closes the row's delete button at once; announcements wait for the answer.
    if (segment != 0) table.reloadData();
}

// ---- multi-select mode ----

void MyFavoritesTableViewController::multipleDelete() {
    // Old choices are dropped before editing starts, which is why the delete button can be
    // disabled below without consulting the list.
    listOf(currentSegment()).chooseNone();
    chooseBtn_->setTitle("全選");
    setEditing(true, true);
    editBtn_->setTitle("取消");
    // The same button now leaves the mode; leaveMultiSelect puts the entering action back.
    editBtn_->setAction(hv::guarded(this, [this](hv::BarButtonItem&) {
        cancelSelect();
    }));
    deleteBtn_->setEnabled(false);
    setSegmentBarLocked(true);
    if (auto* nav = navigationController()) nav->setToolbarHidden(false, true);
}

void MyFavoritesTableViewController::cancelSelect() { leaveMultiSelect(true); }

// Shared by the cancel button, the first setup and the batch delete. The batch delete passes false
// and keeps the choose button's title, which multipleDelete resets anyway on the next entry.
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
    ListModel& list = listOf(currentSegment());
    // Read before the clearing below, since chooseNone would make the answer useless for deciding
    // between choosing all and releasing all.
    bool allChosen = list.allChosen();
    // The table's selected rows and the list's chosen ids are separate records of the same choice.
    // They are cleared together here and set together in the loop below; changing only one would
    // make the circles disagree with what gets deleted.
    for (hv::IndexPath path : table->indexPathsForSelectedRows()) table->deselectRowAtIndexPath(path, false);
    list.chooseNone();
    if (allChosen) {
        chooseBtn_->setTitle("全選");
        deleteBtn_->setEnabled(false);
        return;
    }
    for (std::size_t index = 0; index < list.count(); ++index) {
        hv::IndexPath path = list.pathOf(index);
        list.choose(path);
        table->selectRowAtIndexPath(path, false, hv::TableViewScrollPosition::Bottom);
    }
    chooseBtn_->setTitle("取消全選");
    updateDeleteButton();
}

void MyFavoritesTableViewController::rightBtnPressedWithSure() {
    int segment = currentSegment();
    // Takes a copy of the ids, so the request and its handler don't depend on the choice surviving
    // the end of the mode.
    std::vector<long long> ids = listOf(segment).chosen();
    if (ids.empty()) {
        auto alert = std::make_shared<hv::AlertView>("提示", "未选中任何收藏!", "确定",
                                                     std::vector<std::string>{"重新选择"}, nullptr);
        alert->show();
        return;
    }
    std::string srcIds;
    // Every id is followed by a comma, the last one too: 12 and 7 become "12,7,".
    for (long long id : ids) srcIds += std::to_string(id) + ",";
    ServerRequest::post(kBatchDeletePath)
        .params(hv::Json{{"type", typeCodeForSegment(segment)}, {"srcIds", srcIds}})
        .send(this, [this, segment, ids](const hv::Json&) {
            // The kind's own list, shown or not: one that is not shown leaves the table
            // alone and reloads it when its segment shows again.
            listOf(segment).removeIds(ids);
        });
    // The mode ends at once, without waiting for the server. The chosen rows stay in the list
    // until the handler above removes them.
    leaveMultiSelect(false);
}

// Asks the list and not the table, so the button follows the same ids that the batch delete will
// send.
void MyFavoritesTableViewController::updateDeleteButton() {
    deleteBtn_->setEnabled(!listOf(currentSegment()).chosen().empty());
}

void MyFavoritesTableViewController::setSegmentBarLocked(bool locked) {
    if (segControl_) segControl_->setUserInteractionEnabled(!locked);
}

// ---- opening a favourite ----

template <class Record>
void MyFavoritesTableViewController::openRecord(int segment, const Record& record) {
    // The detail screens live in the announcement and mall tabs' storyboards and
    // receive the record at their creation.
    const FavoriteKind& kind = kKinds[segment];
    // The record travels as a JSON object with one key, the name the detail screen expects: a ware
    // on segment 1 opens "grouponWares" with its data under "wares". The returned screen replaces
    // the one held from an earlier opening.
    detailScreen_ = Navigator::push(*this, kind.storyboard, kind.identifier,
                                    hv::Json{{kind.property, hv::recordToJson(record)}});
}

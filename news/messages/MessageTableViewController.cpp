/*
 * Loads one category's messages through a RecordList, whose hooks turn each message into a
 * measured row and keep the edit button and toolbar in step. A tap marks an unread message read
 * and follows its link to a screen, with the payslip reached through the gesture lock or a login
 * when a lock guards it. Selection mode keeps two parallel lists, the chosen paths and the chosen
 * rows, while messagesIDs_ holds the unread ids that marking all read will send. viewDidLoad has
 * to run first, because it creates the list and the buttons that the other methods use unchecked.
 */
#include "news/messages/MessageTableViewController.h"

#include <algorithm>

#include "core/AppDelegate.h"
#include "core/ErrorMessage.h"
#include "core/Navigator.h"
#include "core/NetworkCheck.h"
#include "core/ServerRequest.h"
#include "core/UnreadBadge.h"
#include "account/lock/GestureLockPassword.h"
#include "account/lock/GestureLockRule.h"
#include "news/messages/MessageLink.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/core/Guarded.h"
#include "platform/core/Log.h"
#include "platform/net/HttpError.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"

namespace {

constexpr const char* kListPath = "au/personalsetupservice_queryUserMessageByType.action";
constexpr const char* kEditTitle = "編輯";
constexpr const char* kCancelTitle = "取消";
constexpr const char* kSelectAllTitle = "全選";
constexpr const char* kDeselectAllTitle = "取消全選";

// The addresses of the three changes a list can ask for. Personal and public messages each have a
// set, and isPublic() picks between them at every request.
struct MessagePaths {
    const char* markRead;
    const char* remove;
    const char* markAll;
};
constexpr MessagePaths kPersonalPaths = {"au/personalsetupservice_updateUserMessage.action",
                                         "au/personalsetupservice_deleteUserMessage.action",
                                         "au/personalsetupservice_updateUserMessages.action"};
constexpr MessagePaths kPublicPaths = {"au/personalsetupservice_updatePubUserMessageReaded.action",
                                       "au/personalsetupservice_deletePubUserMessage.action",
                                       "au/personalsetupservice_updatePubUserMessageReadeds.action"};

// Kept per user so that leaving the list does not undo a failed lock.
std::string lockInvalidKey() { return GestureLockPassword::lockKey() + "Invalid"; }

// Starts from an explicit array, so that no ids still gives an empty list and not a null value.
hv::Json idList(const std::vector<long long>& ids) {
    hv::Json list = hv::Json::array();
    for (long long id : ids) list.push_back(id);
    return list;
}

}  // namespace

void MessageTableViewController::viewDidLoad() {
    auto table = tableView();
    table->setAllowsMultipleSelectionDuringEditing(true);
    table->setTableFooterView(std::make_shared<hv::View>());
    // Wraps a member function without arguments as a button handler, which saves repeating the
    // same lambda for the three toolbar buttons.
    auto act = [this](void (MessageTableViewController::*op)()) {
        return hv::guarded(this, [this, op](hv::BarButtonItem&) { (this->*op)(); });
    };
    editBtn_ = hv::BarButtonItem::withTitle(kEditTitle, hv::BarButtonItem::Style::Plain,
                                            hv::guarded(this, [this](hv::BarButtonItem&) {
                                                // One button both enters and leaves selection mode;
                                                // its current title tells which of the two a tap
                                                // means.
                                                if (isSelecting()) cancelSelect();
                                                else editEnter();
                                            }));
    chooseBtn_ = hv::BarButtonItem::withTitle(kSelectAllTitle, hv::BarButtonItem::Style::Plain,
                                              act(&MessageTableViewController::selectAll));
    deleteBtn_ = hv::BarButtonItem::withTitle("刪除", hv::BarButtonItem::Style::Plain,
                                              act(&MessageTableViewController::multiDelete));
    readAllBtn_ = hv::BarButtonItem::withTitle("全部已讀", hv::BarButtonItem::Style::Plain,
                                               act(&MessageTableViewController::readAll));
    navigationItem().setRightBarButtonItem(editBtn_);

    // The hooks below are set before the first load, which viewDidAppear starts. They capture
    // this, the owner of the list.
    list_ = RecordList<UserMessage, MyMsgCellHeightPtr>::whole(*this, {.path = kListPath,
                                                                    .rowsKey = "message",
                                                                    .emptyText = "暫無消息",
                                                                    .busyText = "加載中，請稍候。。。",
                                                                    .coversOffline = false});
    // A function and not a fixed value: msgType and isPubMsg are read from the controller when it
    // is called.
    list_->params = [this] { return hv::Json{{"messageType", msgType}, {"isPubNotice", isPubMsg}}; };
    list_->arrived = [this](std::vector<UserMessage>& messages, bool) { listArrived(messages); };
    // The message moves into a shared object held by its row. Code that later sets isReaded
    // through the row therefore changes the one copy that messages() also hands out.
    list_->toRow = [](UserMessage&& message) {
        auto entry = MyMsgCellHeight::myMsgCellHeight();
        entry->setUserMessage(std::make_shared<UserMessage>(std::move(message)));
        return entry;
    };
    list_->cell = [this](hv::TableView& table, const MyMsgCellHeightPtr& row) {
        auto cell = MyMsgCell::myMsgCellWithTableView(table);
        cell->setMyMsgCellHeight(*row);
        // shared_from_this() gives a base class pointer, so it is cast to the delegate interface,
        // through which the cell's text reports taps to selectedPushToController.
        cell->delegate = std::dynamic_pointer_cast<MyMsgCellDelegate>(shared_from_this());
        // The text stays read-only while selecting too: a tap on it selects its row
        // (selectedPush), so the row is the one thing to tap.
        return cell;
    };
    list_->height = [](const MyMsgCellHeightPtr& row) { return row->cellHeight(); };
    list_->id = [](const MyMsgCellHeightPtr& row) { return row->userMessage()->userMessageId; };
    // A changed row count can turn "all selected" into "some selected" or the reverse, so the
    // toolbar is worked out again while selecting.
    list_->changed = [this] {
        showEditable();
        if (isSelecting()) selectionChanged();
    };
    // Run once by hand, since no change has been reported yet: without rows the edit button starts
    // disabled.
    showEditable();
    setToolbarItems({chooseBtn_, deleteBtn_, readAllBtn_});
    // A payslip lock failed too often stays failed until the next login.
    isLockInvalid_ = hv::UserDefaults::standard().boolForKey(lockInvalidKey());
    // The toolbar's items are ready from here on, but it stays hidden until editEnter shows it.
    if (auto* nav = navigationController()) nav->setToolbarHidden(true);
}

void MessageTableViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    if (auto* tabs = tabBarController()) tabs->tabBar().setHidden(true);
}

// Queries on each appearance, so coming back from an opened screen also refreshes the list. The
// reply goes through listArrived, which empties the selection.
void MessageTableViewController::viewDidAppear(bool) {
    queryData();
    tableView()->setTableFooterView(std::make_shared<hv::View>());
}

// Selection mode has no flag of its own: the edit button's title is the state. editEnter sets it
// and leaveSelectionMode resets it, so a change to either title must keep the two distinct. Before
// viewDidLoad there is no button and the answer is false.
bool MessageTableViewController::isSelecting() const { return editBtn_ && editBtn_->title() == kCancelTitle; }

bool MessageTableViewController::countsTowardsBadge() const {
    return !isPublic() && UnreadBadge::isCountedType(msgType);
}

// ---------------------------------------------------------------- loading

void MessageTableViewController::queryData() {
    if (!AppDelegate::shared().isLogined()) return;
    list_->refresh();
}

// Rebuilds the unread ids from the new messages instead of adding to them, so ids of messages that
// are gone do not linger. A message without an id is left out, as no request could name it.
void MessageTableViewController::listArrived(std::vector<UserMessage>& messages) {
    messagesIDs_.clear();
    for (const auto& m : messages)
        if (m.isUnread() && m.userMessageId) messagesIDs_.push_back(*m.userMessageId);
    // Selections named rows of the old list.
    tempArray_.clear();
    // Cleared together with tempArray_: entry i of one belongs to entry i of the other, and
    // didDeselectRowAtIndexPath relies on that.
    tempObjArray_.clear();
}

void MessageTableViewController::showEditable() {
    // Nothing to edit on the empty row, and no line under it.
    const bool any = !list_->empty();
    editBtn_->setEnabled(any);
    tableView()->setSeparatorStyle(any ? hv::TableView::SeparatorStyle::SingleLine : hv::TableView::SeparatorStyle::None);
}

// The vector is new on each call, but its pointers lead to the rows' own messages, so a change
// made through them shows in the list.
std::vector<std::shared_ptr<UserMessage>> MessageTableViewController::messages() const {
    std::vector<std::shared_ptr<UserMessage>> out;
    for (const auto& row : list_->rows()) out.push_back(row->userMessage());
    return out;
}

// Finds a row by id at the moment it is needed, because a position remembered from before a
// request may be out of date by the reply. A row without an id matches no number.
std::optional<std::size_t> MessageTableViewController::rowOfMessage(long long id) const {
    const auto& rows = list_->rows();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i]->userMessage()->userMessageId == id) return i;
    return std::nullopt;
}

// ---------------------------------------------------------------- rows

hv::TableViewCellEditingStyle MessageTableViewController::editingStyleForRowAtIndexPath(hv::TableView& table,
                                                                                       hv::IndexPath) {
    // While selecting, the rows carry selection marks instead of a delete button.
    return table.isEditing() ? hv::TableViewCellEditingStyle::None : hv::TableViewCellEditingStyle::Delete;
}

// A tap has two meanings: in selection mode it adds the row to the selection, otherwise it opens
// the message. A path without a record behind it, such as the empty row's, does nothing.
void MessageTableViewController::didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    const auto* row = list_->at(path);
    if (!row) return;
    if (table.isEditing()) {
        tempArray_.push_back(path);
        // Copies the row's pointer, so the chosen message stays reachable even if the list
        // replaces its rows.
        tempObjArray_.push_back(*row);
        selectionChanged();
        return;
    }
    table.deselectRowAtIndexPath(path, true);
    rowTapped(path.row);
}

void MessageTableViewController::didDeselectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    if (!table.isEditing()) return;
    if (auto it = std::find(tempArray_.begin(), tempArray_.end(), path); it != tempArray_.end()) {
        // The row goes first because its offset is computed from the iterator, which erasing from
        // tempArray_ would invalidate. With the path found at offset 2, entry 2 is removed from
        // both lists.
        tempObjArray_.erase(tempObjArray_.begin() + (it - tempArray_.begin()));
        tempArray_.erase(it);
    }
    chooseBtn_->setTitle(kSelectAllTitle);
    selectionChanged();
}

// Derives both toolbar buttons from the selection. With 3 rows, 2 chosen keeps the select-all
// title and 3 chosen switches it to deselect-all. The empty check matters because 0 chosen of 0
// rows would otherwise count as everything selected.
void MessageTableViewController::selectionChanged() {
    deleteBtn_->setEnabled(!tempArray_.empty());
    const bool all = !list_->empty() && tempObjArray_.size() == list_->count();
    chooseBtn_->setTitle(all ? kDeselectAllTitle : kSelectAllTitle);
}

void MessageTableViewController::rowTapped(std::size_t row) {
    if (row >= list_->count()) return;
    // A copy of the shared pointer, which keeps the message alive through the calls below even if
    // its row is replaced.
    auto message = list_->rows()[row]->userMessage();
    if (message->isUnread()) {
        // The icon counts only the counted categories' messages; it drops at once.
        const bool lowers = countsTowardsBadge() && hv::Application::shared().applicationIconBadgeNumber() >= 1;
        if (lowers) UnreadBadge::changeIconBadge(-1);
        // Passes on whether the icon was really lowered. With a badge of 0 nothing was taken off,
        // so a failed request must not add one back.
        updateMsgIsReaded(message, lowers);
    }
    // The screen opens without waiting for the read request, so a failure there does not hold up
    // the link.
    followLink(*message);
}

// Finds the tapped text's row by comparing its parent view with each visible cell's content view.
// The text view must therefore stay a direct child of the content view; nested any deeper, its
// taps would match no cell and be dropped.
void MessageTableViewController::selectedPushToController(LinkTextView& textView) {
    for (const auto& cell : tableView()->visibleCells()) {
        if (textView.superview() != cell->contentView().get()) continue;
        auto path = tableView()->indexPathForCell(cell.get());
        if (!path) return;
        // didSelectRowAtIndexPath only adds to the selection while editing, so the tap is handed
        // to the table there and goes straight to the method otherwise.
        if (tableView()->isEditing()) tableView()->tapRow(*path);
        else didSelectRowAtIndexPath(*tableView(), *path);
        return;
    }
}

// Tells the server first and marks the row read when the reply comes. The id is captured, not the
// row number, since the list may reload in between.
void MessageTableViewController::updateMsgIsReaded(const std::shared_ptr<UserMessage>& message, bool lowersIconBadge) {
    if (!message->userMessageId) return;
    const long long id = *message->userMessageId;
    ServerRequest::post(isPublic() ? kPublicPaths.markRead : kPersonalPaths.markRead)
        .params(hv::Json{{"userMessageId", id}})
        .loginOnExpiry()
        .send(this,
              [this, id](const hv::Json&) {
                  // Done before the row is looked up, so readAll will not send this id again even
                  // when its row has gone.
                  std::erase(messagesIDs_, id);
                  auto row = rowOfMessage(id);
                  if (!row) return;  // deleted or reloaded meanwhile
                  list_->rows()[*row]->userMessage()->isReaded = "Y";
                  tableView()->reloadRowsAtIndexPaths({hv::IndexPath{0, *row}});
              })
        .orElse([this, lowersIconBadge](const hv::HttpError& error) {
            // The message is still unread on the server: so is the icon.
            if (lowersIconBadge) UnreadBadge::changeIconBadge(1);
            ErrorMessage::showError(error, true, this);
        });
}

// ---------------------------------------------------------------- selection mode

void MessageTableViewController::editEnter() {
    // cancelSelect leaves the last selection in these lists, so each new round of selecting must
    // empty them at the start.
    tempArray_.clear();
    tempObjArray_.clear();
    chooseBtn_->setTitle(kSelectAllTitle);
    tableView()->setEditing(true, true);
    editBtn_->setTitle(kCancelTitle);
    deleteBtn_->setEnabled(false);
    if (auto* nav = navigationController()) nav->setToolbarHidden(false, true);
    tableView()->reloadData();
}

// The shared way out for cancelling, deleting and marking all read. Resetting the title is what
// turns isSelecting() false; the selection lists are left to the callers.
void MessageTableViewController::leaveSelectionMode() {
    editBtn_->setTitle(kEditTitle);
    if (auto* nav = navigationController()) nav->setToolbarHidden(true, true);
    tableView()->setEditing(false, true);
}

void MessageTableViewController::cancelSelect() {
    leaveSelectionMode();
    chooseBtn_->setTitle(kSelectAllTitle);
    tableView()->reloadData();
}

// Works as a toggle: with every row chosen it clears the selection, otherwise it chooses every
// row, including when some were chosen already.
void MessageTableViewController::selectAll() {
    auto table = tableView();
    const auto& rows = list_->rows();
    // Must be worked out before the lists are cleared below, or a full selection could not be told
    // from none.
    const bool everySelected = !rows.empty() && tempObjArray_.size() == rows.size();
    // Takes away the table's own marks as well, which would otherwise stay on rows the lists no
    // longer hold.
    for (const auto& path : table->indexPathsForSelectedRows()) table->deselectRowAtIndexPath(path, false);
    tempArray_.clear();
    tempObjArray_.clear();
    if (everySelected || rows.empty()) {
        chooseBtn_->setTitle(kSelectAllTitle);
        deleteBtn_->setEnabled(false);
        return;
    }
    // Starts from empty lists and adds each row once, so their size equals the row count and the
    // next tap on the button deselects all.
    for (std::size_t row = 0; row < rows.size(); ++row) {
        hv::IndexPath path{0, row};
        tempArray_.push_back(path);
        tempObjArray_.push_back(rows[row]);
        table->selectRowAtIndexPath(path, false, hv::TableViewScrollPosition::Bottom);
    }
    chooseBtn_->setTitle(kDeselectAllTitle);
    deleteBtn_->setEnabled(true);
}

void MessageTableViewController::multiDelete() {
    // Without a selection the person is told so and no request is sent; selection mode stays on.
    if (tempArray_.empty()) {
        auto alert = std::make_shared<hv::AlertView>("提示", "您還沒有選擇消息", "确定", std::vector<std::string>{"重新选择"},
                                                     [](hv::AlertView&, int) {});
        alert->show();
        return;
    }
    std::vector<long long> ids;
    // Collects ids and not paths, since the rows may have moved by the time the server answers.
    // Messages without an id are skipped.
    for (const auto& entry : tempObjArray_)
        if (entry->userMessage() && entry->userMessage()->userMessageId) ids.push_back(*entry->userMessage()->userMessageId);
    deleteMessages(ids, true);
    // Leaves at once, without waiting for the reply. The rows stay in the list until the server
    // confirms, and the selection lists are emptied then.
    leaveSelectionMode();
}

// Handles the swipe's delete button. Another style, a path without a record or a message without
// an id sends nothing.
void MessageTableViewController::commitEditingStyle(hv::TableView&, hv::TableViewCellEditingStyle style,
                                                    hv::IndexPath path) {
    const auto* row = list_->at(path);
    if (style != hv::TableViewCellEditingStyle::Delete || !row) return;
    if (auto id = (*row)->userMessage()->userMessageId) deleteMessages({*id}, false);
}

// Shared by the swipe and the toolbar. Rows are removed in the reply and not before, so a failed
// request leaves the list as it was.
void MessageTableViewController::deleteMessages(const std::vector<long long>& ids, bool fromSelection) {
    auto request = ServerRequest::post(isPublic() ? kPublicPaths.remove : kPersonalPaths.remove);
    request.params(hv::Json{{"userMessageIds", idList(ids)}});
    // A swipe on one row says at once that there is no network.
    if (!fromSelection) request.needsNetwork();
    // The ids are captured by value, because the caller's vector is gone when the reply arrives.
    request.send(this, [this, ids, fromSelection](const hv::Json&) {
        removeMessages(ids);
        if (fromSelection) {
            tempArray_.clear();
            tempObjArray_.clear();
        }
    });
}

// An id leaves messagesIDs_ when its row is really removed from the list, which keeps readAll from
// sending deleted messages.
void MessageTableViewController::removeMessages(const std::vector<long long>& ids) {
    // By id: a reload may have moved or dropped the rows since.
    for (long long id : ids)
        if (list_->removeId(id)) std::erase(messagesIDs_, id);
}

void MessageTableViewController::readAll() {
    // A copy taken at sending, as messagesIDs_ may change before the reply. The reply then clears
    // exactly the ids the server was asked about, and ids that arrived since stay for the next
    // time.
    const std::vector<long long> sent = messagesIDs_;
    ServerRequest::post(isPublic() ? kPublicPaths.markAll : kPersonalPaths.markAll)
        .params(hv::Json{{"userMessageIds", idList(sent)}})
        .loginOnExpiry()
        .send(this, [this, sent](const hv::Json&) {
            leaveSelectionMode();
            chooseBtn_->setTitle(kSelectAllTitle);
            std::size_t cleared = 0;
            // std::erase returns how many entries it removed, so an id read or deleted meanwhile
            // adds 0. With 3 ids sent and 1 already gone, cleared is 2 and the icon drops by 2.
            for (long long id : sent) cleared += std::erase(messagesIDs_, id);
            // The cast comes before the minus sign: negating the unsigned count itself would wrap
            // round to a huge number.
            if (countsTowardsBadge()) UnreadBadge::changeIconBadge(-static_cast<long long>(cleared));
            // Each row is measured again with its message read.
            for (const auto& row : list_->rows()) {
                row->userMessage()->isReaded = "Y";
                row->setUserMessage(row->userMessage());
            }
            tempArray_.clear();
            tempObjArray_.clear();
            tableView()->reloadData();
        });
}

// ---------------------------------------------------------------- routing

std::shared_ptr<hv::ViewController> MessageTableViewController::screen(const std::string& storyboard,
                                                                       const std::string& identifier,
                                                                       const hv::Json& values) {
    // A screen of a part not built yet is absent: it is logged and nothing opens.
    return Navigator::make(storyboard, identifier, values);
}

// Accepts a null screen and then does nothing, so callers can pass on the result of screen()
// unchecked.
void MessageTableViewController::pushScreen(const std::shared_ptr<hv::ViewController>& vc) {
    if (auto* nav = navigationController(); nav && vc) nav->pushViewController(vc, true);
}

// The same letter leads elsewhere for public and personal messages: "A" opens an announcement in
// the first case and the attendance screen in the second. A link that does not parse, or a type
// not handled here, opens nothing.
void MessageTableViewController::followLink(const UserMessage& message) {
    auto link = MessageLink::parse(message.messageLink);
    if (!link) return;
    const std::string& id = link->id;
    if (isPublic()) {
        if (link->type == "A") {
            // The link holds just an id, so the announcement is fetched first and handed to the
            // screen whole. A reply without that object opens nothing.
            ServerRequest::get("nau/announcement_queryAnnounceById.action")
                .query("id", id)
                .withToken(false)
                .send(this, [this](const hv::Json& answer) {
                    const hv::Json* doc = hv::jsonFind(answer, "announcement");
                    if (!doc || !doc->is_object()) return;
                    pushScreen(screen("Announcement", "DetailViewController", hv::Json{{"htmDoc", *doc}}));
                });
        } else if (link->type == "B") {
            // Like the announcement above: the shop is fetched by id and the screen opens once the
            // reply holds it.
            ServerRequest::post("nau/groupon_queryShopById.action")
                .params(hv::Json{{"id", id}})
                .withToken(false)
                .send(this, [this](const hv::Json& answer) {
                    const hv::Json* shop = hv::jsonFind(answer, "shop");
                    if (!shop || !shop->is_object()) return;
                    pushScreen(screen("Groupon", "grouponShopDetail", hv::Json{{"shop", *shop}}));
                });
        }
        // Ends here for public messages, whatever their type, so their letters are not read as
        // personal ones below.
        return;
    }
    // These screens are opened without a request from here; they are handed the link's id as
    // msgId.
    if (link->type == "A") return pushScreen(screen("Direct", "AttendenceNewViewController", hv::Json{{"msgId", id}}));
    if (link->type == "B") return pushScreen(screen("Service", "express", hv::Json{{"msgId", id}}));
    // The payslip is not opened directly: openPayslip decides whether a lock or a login comes
    // first.
    if (link->type == "C") return openPayslip();
    if (link->type == "D") return pushScreen(screen("Service", "workerHealthTVC", hv::Json{{"msgId", id}}));
    if (link->type == "G") return pushScreen(screen("Service", "songVC", hv::Json{{"msgId", id}}));
    if (link->type == "M") return pushScreen(screen("Meeting", "meetingMsgClassTVC"));
    // Needs the link's third part, as the server is asked by id and notice type together. "E|12"
    // therefore opens nothing, while "E|12|3" sends bid "12" and noticeType 3.
    if (link->type == "E" && link->noticeType) {
        const long long noticeType = *link->noticeType;
        ServerRequest::post("hr/Notice_queryNoticeByBId.action")
            .params(hv::Json{{"bid", id}, {"noticeType", noticeType}})
            .withToken(true)
            .loginOnExpiry()
            .send(this, [this](const hv::Json& answer) {
                const hv::Json* notice = hv::jsonFind(answer, "notice");
                if (!notice || !notice->is_object()) return;
                // The form is chosen by the type in the answer, not the one in the link, with -1
                // passed as the fallback value.
                auto target = MessageLink::noticeTarget(hv::jsonInt(answer, "noticeType", -1),
                                                        hv::jsonText(*notice, "applyType"));
                if (!target) return;
                pushScreen(screen(target->storyboard, target->identifier, hv::Json{{target->property, *notice}}));
            });
    }
}

// Keeps the payslip's screen after the first opening and shows the same one again. If it could not
// be made, the pointer stays null and the next call tries once more.
void MessageTableViewController::pushPayslip() {
    if (!salaryDetail_) salaryDetail_ = screen(kPayslipStoryboard, kPayslipIdentifier);
    pushScreen(salaryDetail_);
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(false, false);
}

void MessageTableViewController::pushLogin() {
    // Remembers what the login is for, so that backAndSkip can carry on to the payslip afterwards.
    entryPoint_ = kEntryPayslip;
    loginGate_.open(*this, kEntryPayslip);
}

void MessageTableViewController::showLock(int mode) {
    AppDelegate::shared().showGestureLockViewController(
        mode, std::dynamic_pointer_cast<GestureLockResultDelegate>(shared_from_this()));
}

// Changes the member and the stored value together, so openPayslip sees the new state at once and
// a list opened later reads the same. False is stored by removing the key, as a missing key reads
// as false.
void MessageTableViewController::setLockInvalid(bool invalid) {
    isLockInvalid_ = invalid;
    auto& defaults = hv::UserDefaults::standard();
    if (invalid) defaults.setBool(lockInvalidKey(), true);
    else defaults.removeObjectForKey(lockInvalidKey());
    defaults.synchronize();
}

// Takes one of three ways: straight to the payslip when no lock guards it, to the login when the
// lock has failed before, and otherwise to the lock, whose result comes back through the delegate
// methods below.
void MessageTableViewController::openPayslip() {
    if (!GestureLockRule::guards()) return pushPayslip();
    if (isLockInvalid_) {
        if (auto* nav = navigationController()) nav->navigationBar().setTintColor(hv::Color::white());
        hv::Application::shared().setStatusBarStyle(hv::Application::StatusBarStyle::LightContent);
        return pushLogin();
    }
    showLock(GestureLockRule::passMode());
}

void MessageTableViewController::lockSuccess() { pushPayslip(); }

void MessageTableViewController::lockFailure() {
    // Recorded before the login opens, so giving up the login does not bring the lock back: the
    // next tap on a payslip leads to the login again.
    setLockInvalid(true);
    pushLogin();
}

// Goes to the login without setting the failed state, since no wrong pattern was reported.
void MessageTableViewController::forgetLockPswd() { pushLogin(); }

void MessageTableViewController::updateLockPswd() { showLock(2); }

// The lock shows only on the way to the payslip: a pattern just made (or changed) lets
// the person on as the right drawing does.
void MessageTableViewController::createSuccess() {
    // A new pattern ends the failed state, so the next payslip asks for the lock and not for a
    // login.
    setLockInvalid(false);
    pushPayslip();
}

void MessageTableViewController::backAndSkip(LoginViewController& login) {
    LoginGate::leave(login);
    // Stops here unless the login was opened by pushLogin, which is where the mark is set.
    if (entryPoint_ != kEntryPayslip) return;
    // Used once: a later login from this list goes nowhere by itself.
    entryPoint_.clear();
    loginGate_.remember({});
    // A login alone does not open a guarded payslip: the lock is shown first, and lockSuccess or
    // createSuccess goes on from there.
    if (GestureLockRule::guards()) return showLock(1);
    pushPayslip();
}

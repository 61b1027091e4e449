/*
 * Lists the logged-in employee's comments and acts on the taps in their rows. viewDidLoad sets up
 * the RecordList with its request, row builder, cell and height callbacks; viewDidAppear refreshes
 * it. The cells report taps through MyCommentCellDelegate: rowOf turns the tapped control into a
 * row index, and from there a like goes back to the cell while a title link fetches its
 * announcement and pushes the detail screen. Accepted likes collect in zanArray_, which rowFor
 * consults when it builds a row.
 */
#include "news/mycomments/MyCommentsTableViewController.h"
#include "core/NetworkCheck.h"

#include "core/ErrorMessage.h"
#include "core/Navigator.h"
#include "core/ServerRequest.h"
#include "core/records/User.h"
#include "news/comments/CommentCountButton.h"
#include "platform/core/Guarded.h"
#include "platform/net/HttpError.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "ui/lists/PagedList.h"
#include "ui/placeholders/NoDataCell.h"

void MyCommentsTableViewController::viewDidLoad() {
    tableView()->setAllowsSelection(false);  // comments to read: their title link and buttons act
    ListModel::Options o{.path = "au/announcementMsg_queryMessageByUserNo.action",
                         .rowsKey = "list",
                         .emptyText = "您還沒有留言呦～",
                         .emptyRowHeight = 50};
    o.paging.total = PagedList::Total::AnswerTotal;
    o.paging.titlePage = PagedList::TitlePage::NextToLoad;
    o.paging.endAfterAnswer = true;
    o.paging.noNetworkMessage = "無可用的網絡連結！";
    o.paging.loadMoreOfflineMessage = NetworkCheck::kMessageExclaimedHalfWidth;
    o.paging.busyText = "查詢中，請稍候...";
    o.paging.loginOnFailure = false;
    list_ = RecordList<HtmlDocMessage, HtmlDocMsgHeightPtr>::paged(*this, std::move(o));
    auto user = User::stored();
    // The user number is read once, here, and the callback hands out that copy; without a stored
    // user it is empty.
    list_->params = [userNo = user ? user->userNo : std::string()] { return hv::Json{{"userNo", userNo}}; };
    list_->toRow = [this](HtmlDocMessage&& message) { return rowFor(std::move(message)); };
    list_->cell = [this](hv::TableView& table, const HtmlDocMsgHeightPtr& row) {
        auto cell = MyCommentCell::myLeaveMsgCellWithTableView(table);
        // MyCommentCellDelegate is a second base, unrelated to the hv controller classes, so the
        // cast has to be dynamic. The cell keeps the result only weakly.
        cell->delegate = std::dynamic_pointer_cast<MyCommentCellDelegate>(shared_from_this());
        cell->setHeight(row);
        return cell;
    };
    list_->height = [](const HtmlDocMsgHeightPtr& row) {
        return row->heightCell() + MyCommentCell::extraHeight(*row->mesage());
    };
}

// Refreshed records are new objects, so likes are matched by htmlDocMessageId. Only the flag is
// set here; the count stays as the server sent it.
HtmlDocMsgHeightPtr MyCommentsTableViewController::rowFor(HtmlDocMessage&& message) const {
    // A like given here stays shown across refreshes.
    for (const auto& liked : zanArray_)
        if (liked->htmlDocMessageId == message.htmlDocMessageId) {
            message.hasZan = true;
            break;
        }
    return std::make_shared<HtmlDocMsgHeight>(std::make_shared<HtmlDocMessage>(std::move(message)));
}

// Runs on every appearance, so coming back from a pushed announcement loads the list again.
void MyCommentsTableViewController::viewDidAppear(bool) { list_->refresh(); }

std::vector<std::string> MyCommentsTableViewController::docIds() const {
    std::vector<std::string> ids;
    for (const auto& row : list_->rows())
        ids.push_back(row->mesage()->htmlTitle.empty() ? std::string() : row->mesage()->htmlDocId);
    return ids;
}

std::optional<std::size_t> MyCommentsTableViewController::rowOf(hv::View& control) const {
    auto* cell = MyCommentCell::cellOf(control);
    if (!cell) return std::nullopt;
    auto path = const_cast<MyCommentsTableViewController*>(this)->tableView()->indexPathForCell(cell);
    // No row for a cell the table does not place or an index beyond the current rows.
    if (!path || path->row >= list_->rows().size()) return std::nullopt;
    return path->row;
}

void MyCommentsTableViewController::myMsgZanBtnClick(CommentCountButton& button) {
    auto* cell = MyCommentCell::cellOf(button);
    auto row = rowOf(button);
    if (cell && row) cell->priseUPWithHtmlDocMsgHeight(list_->rows()[*row]);
}

void MyCommentsTableViewController::hasZanWithBtn(HtmlDocMessage& message) {
    // Compares addresses to find the row's own shared_ptr; zanArray_ then keeps the record alive
    // after a refresh has dropped its row.
    for (const auto& h : list_->rows())
        if (h->mesage().get() == &message) zanArray_.push_back(h->mesage());
}

void MyCommentsTableViewController::titleBtnClick(hv::Button& link) {
    auto row = rowOf(link);
    if (!row) return;
    const HtmlDocMessage& message = *list_->rows()[*row]->mesage();
    if (message.htmlTitle.empty()) return;
    queryAnnounceById(message.htmlDocId, link);
}

void MyCommentsTableViewController::queryAnnounceById(const std::string& docId, hv::Button& btn) {
    // Off until the answer or the error arrives, so a second tap cannot push the screen twice. The
    // held pointer keeps the button alive if its row is rebuilt meanwhile.
    btn.setEnabled(false);
    auto held = std::static_pointer_cast<hv::Button>(btn.shared_from_this());
    ServerRequest::get("nau/announcement_queryAnnounceById.action")
        .query("id", docId)
        .withToken(false)
        .send(
            this,
            [this, held](const hv::Json& answer) {
                held->setEnabled(true);
                const hv::Json* doc = hv::jsonFind(answer, "announcement");
                if (!doc || !doc->is_object()) return;
                Navigator::push(*this, "Announcement", "DetailViewController", hv::Json{{"htmDoc", *doc}, {"isFirst", true}});
            })
        .orElse([this, held](const hv::HttpError& error) {
            held->setEnabled(true);
            ErrorMessage::showError(error, false, this);
        });
}

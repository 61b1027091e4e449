#include "news/mycomments/MyCommentsTableViewController.h"

#include "core/ErrorMessage.h"
#include "core/ServerRequest.h"
#include "core/records/User.h"
#include "news/comments/CommentCountButton.h"
#include "platform/core/Guarded.h"
#include "platform/net/HttpError.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "ui/lists/PagedList.h"
#include "ui/placeholders/NoDataCell.h"

void MyCommentsTableViewController::viewDidLoad() {
    auto user = User::stored();
    PagedList::Options o;
    o.path = "au/announcementMsg_queryMessageByUserNo.action";
    o.rowsKey = "list";
    o.total = PagedList::Total::AnswerTotal;
    o.titlePage = PagedList::TitlePage::NextToLoad;
    o.endAfterAnswer = true;
    o.noNetworkMessage = "無可用的網絡連結！";
    o.extraParams = hv::Json{{"userNo", user ? user->userNo : std::string()}};
    paged_ = std::make_shared<PagedList>(o, weak_from_this());
    paged_->onRows = [this](const hv::Json& rows, bool firstPage) {
        std::vector<HtmlDocMsgHeightPtr> page;
        std::vector<std::string> ids;
        for (auto& message : hv::recordsFromJson<HtmlDocMessage>(rows)) {
            ids.push_back(message.htmlTitle.empty() ? std::string() : message.htmlDocId);
            for (const auto& liked : zanArray_)
                if (liked->htmlDocMessageId == message.htmlDocMessageId) {
                    message.hasZan = true;
                    break;
                }
            page.push_back(std::make_shared<HtmlDocMsgHeight>(std::make_shared<HtmlDocMessage>(std::move(message))));
        }
        if (firstPage) {
            msgArray_ = std::move(page);
            docIds_ = std::move(ids);
        } else {
            msgArray_.insert(msgArray_.end(), page.begin(), page.end());
            docIds_.insert(docIds_.end(), ids.begin(), ids.end());
        }
    };
    paged_->loadedCount = [this] { return msgArray_.size(); };
    paged_->onLoaded = [this] { tableView()->reloadData(); };
    paged_->setupRefresh(tableView());
}

void MyCommentsTableViewController::viewDidAppear(bool) { paged_->beginRefreshing(); }

std::size_t MyCommentsTableViewController::numberOfRowsInSection(hv::TableView&, std::size_t) {
    return msgArray_.empty() ? 1 : msgArray_.size();
}

hv::TableViewCellPtr MyCommentsTableViewController::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    if (msgArray_.empty()) {
        auto cell = NoDataCell::noDataCellWithTableView(table);
        cell->noDataStrLabel()->setText("您還沒有留言呦～");
        return cell;
    }
    auto cell = MyCommentCell::myLeaveMsgCellWithTableView(table);
    cell->delegate = std::dynamic_pointer_cast<MyCommentCellDelegate>(shared_from_this());
    if (path.row < msgArray_.size()) cell->setHeight(msgArray_[path.row]);
    return cell;
}

std::optional<double> MyCommentsTableViewController::heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    if (msgArray_.empty()) return 50;
    if (path.row >= msgArray_.size()) return std::nullopt;
    const auto& h = msgArray_[path.row];
    return h->heightCell() + MyCommentCell::extraHeight(*h->mesage());
}

std::optional<std::size_t> MyCommentsTableViewController::rowOf(hv::View& control) const {
    auto* cell = MyCommentCell::cellOf(control);
    if (!cell) return std::nullopt;
    auto path = const_cast<MyCommentsTableViewController*>(this)->tableView()->indexPathForCell(cell);
    if (!path || path->row >= msgArray_.size()) return std::nullopt;
    return path->row;
}

void MyCommentsTableViewController::myMsgZanBtnClick(CommentCountButton& button) {
    auto* cell = MyCommentCell::cellOf(button);
    auto row = rowOf(button);
    if (cell && row) cell->priseUPWithHtmlDocMsgHeight(msgArray_[*row]);
}

void MyCommentsTableViewController::hasZanWithBtn(HtmlDocMessage& message) {
    for (const auto& h : msgArray_)
        if (h->mesage().get() == &message) zanArray_.push_back(h->mesage());
}

void MyCommentsTableViewController::titleBtnClick(hv::Button& link) {
    auto row = rowOf(link);
    if (!row || *row >= docIds_.size() || docIds_[*row].empty()) return;
    queryAnnounceById(docIds_[*row], link);
}

void MyCommentsTableViewController::queryAnnounceById(const std::string& docId, hv::Button& btn) {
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
                auto detail = hv::Storyboard::storyboardWithName("Announcement")
                                  ->instantiateViewControllerWithIdentifier("DetailViewController",
                                                                            hv::Json{{"htmDoc", *doc}, {"isFirst", true}});
                if (auto* nav = navigationController(); nav && detail) nav->pushViewController(detail, true);
            })
        .orElse([this, held](const hv::HttpError& error) {
            held->setEnabled(true);
            ErrorMessage::showError(error, false, this);
        });
}

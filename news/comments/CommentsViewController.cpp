/*
 * Shows the comments on one document as a paged table, one section per comment with its writer in
 * the section header, and lets the user write and like. The paged list fetches records, rowFor
 * turns them into rows with their heights, and cells and headers are built from those rows. Taps
 * on like come back through the cell delegate and finished comments through the send delegate.
 * Likes given here are kept in zanArray_, because a refresh replaces the rows.
 */
#include "news/comments/CommentsViewController.h"
#include "core/NetworkCheck.h"

#include "core/MixUtil.h"
#include "news/comments/CommentInputHost.h"
#include "news/comments/CommenterHeaderView.h"
#include "news/comments/CommentCountButton.h"
#include "platform/core/Guarded.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "ui/forms/KeyboardDismissTap.h"
#include "ui/lists/PagedList.h"

void CommentsViewController::viewDidLoad() {
    const hv::Size screen = hv::Screen::mainSize();
    const double W = screen.width, H = screen.height;
    // The table ends 100 points above the screen's bottom, where the bar of CommentInputHost
    // begins; keep the number in step with kBarOffset.
    tableView_ = std::make_shared<hv::TableView>(hv::Rect(0, 0, W, H - 100), hv::TableView::Style::Plain);
    tableView_->setAllowsSelection(false);  // comments to read: a tap only closes the menu
    // Needs the controller to be owned by a shared_ptr already. The input gets it as a weak_ptr,
    // so the input does not keep the controller alive.
    auto self = std::dynamic_pointer_cast<CommentsViewController>(shared_from_this());
    view()->addSubview(tableView_);
    // Created after the table is added, so the bar and the input lie above it. docID is passed on
    // here and copied again into the list's parameters below, so it must be set before the view
    // loads; a later change reaches neither.
    input_ = CommentInputHost::create(view(), W - 16, std::weak_ptr<CommentSendViewDelegate>(self), docID);

    // A tap on the page closes the comment input; at rest the page offers no such tap, so
    // the commenters' names are read, not taken as its name.
    dismissTap_ = std::make_unique<KeyboardDismissTap>(view(), hv::guarded(this, [this] { input_->dismissMenu(); }));

    ListModel::Options o{.path = "nau/announcementMsg_queryMessageByDocID.action",
                         .rowsKey = "list",
                         .layout = ListModel::Layout::SectionPerRecord};
    o.paging.total = PagedList::Total::AnswerTotal;
    o.paging.titlePage = PagedList::TitlePage::NextToLoad;
    o.paging.endAfterAnswer = true;
    o.paging.noNetworkMessage = "無可用的網絡連結！";
    o.paging.loadMoreOfflineMessage = NetworkCheck::kMessageExclaimedHalfWidth;
    o.paging.busyText = "查詢中，請稍候...";
    o.paging.loginOnFailure = false;
    list_ = RecordList<HtmlDocMessage, HtmlDocMsgHeightPtr>::paged(
        ListModel::Host{tableView_, self, {}, std::weak_ptr<hv::TableViewDelegate>(self)}, std::move(o));
    // Without a docID the keyword is sent as JSON null, as it is in CommentSendView when a comment
    // is posted.
    list_->params = [keyword = docID ? hv::Json(*docID) : hv::Json(nullptr)] { return hv::Json{{"keyword", keyword}}; };
    list_->toRow = [this](HtmlDocMessage&& message) { return rowFor(std::move(message)); };
    list_->cell = [this](hv::TableView& table, const HtmlDocMsgHeightPtr& row) {
        auto cell = CommentCell::leaveMessageCellWithTableView(table);
        cell->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
        // Set on each cell handed out, so that taps on its like button reach zanBtnClick here.
        cell->delegate = std::dynamic_pointer_cast<CommentCellDelegate>(shared_from_this());
        cell->setHeight(row);
        return cell;
    };
    list_->height = [](const HtmlDocMsgHeightPtr& row) { return row->heightCell(); };
}

CommentsViewController::CommentsViewController() = default;
CommentsViewController::~CommentsViewController() = default;

// Likes are matched by message id, not by pointer, since each answer from the server brings new
// message objects.
HtmlDocMsgHeightPtr CommentsViewController::rowFor(HtmlDocMessage&& message) const {
    // A like given here stays shown across refreshes.
    for (const auto& liked : zanArray_)
        if (liked->htmlDocMessageId == message.htmlDocMessageId) {
            message.hasZan = true;
            break;
        }
    return std::make_shared<HtmlDocMsgHeight>(std::make_shared<HtmlDocMessage>(std::move(message)));
}

void CommentsViewController::viewWillAppear(bool) {
    // A view that is not in a window yet gives a null window, which CommentInputHost::appear
    // accepts.
    input_->appear(view()->window() ? std::static_pointer_cast<hv::Window>(view()->window()->shared_from_this())
                                    : nullptr);
}

// Runs on each appearance, so the list is also asked for anew on return from another screen such
// as the login.
void CommentsViewController::viewDidAppear(bool) { list_->refresh(); }

void CommentsViewController::viewDidDisappear(bool) { input_->disappear(); }

// 45 leaves 5 points beyond the 40-point header view; an empty list gets no header space.
std::optional<double> CommentsViewController::heightForHeaderInSection(hv::TableView&, std::size_t) {
    return list_->empty() ? 0 : 45;
}

hv::ViewPtr CommentsViewController::viewForHeaderInSection(hv::TableView&, std::size_t section) {
    // Each record has its own section, so row 0 of the section is the comment whose writer the
    // header names.
    const auto* row = list_->at(hv::IndexPath{section, 0});
    // The list may have no row for the section, in which case a blank view stands in for the
    // header.
    if (!row) return std::make_shared<hv::View>();
    auto header = std::make_shared<CommenterHeaderView>(hv::Rect(0, 10, hv::Screen::mainSize().width, 40));
    header->setMessage((*row)->mesage());
    return header;
}

// The comment is found from the button's place in the table at the moment of the tap: button to
// cell, cell to index path, path to row. If a step finds nothing, no like is sent, and the result
// is still true.
bool CommentsViewController::zanBtnClick(CommentCountButton& button) {
    auto* cell = CommentCell::cellOf(button);
    if (!cell) return true;
    auto path = tableView_->indexPathForCell(cell);
    const auto* row = path ? list_->at(*path) : nullptr;
    if (!row) return true;
    cell->priseUPWithHtmlDocMsgHeight(*row);
    return true;
}

void CommentsViewController::hasZanWithBtn(HtmlDocMessage& message) {
    for (const auto& h : list_->rows())
        if (h->mesage().get() == &message) zanArray_.push_back(h->mesage());
}

void CommentsViewController::noLogin() { MixUtil::showError("沒有登陸不能點讚呦～"); }

// Called once the server has accepted the comment. The input is emptied only now, so a failed send
// leaves the text for another try, and the refresh then fetches the list again.
void CommentsViewController::sendOK() {
    MixUtil::showSuccess("發表成功!");
    input_->closeAfterSend();
    list_->refresh();
}

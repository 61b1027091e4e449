#include "news/comments/CommentsViewController.h"

#include "core/MixUtil.h"
#include "news/comments/CommentInputHost.h"
#include "news/comments/CommenterHeaderView.h"
#include "news/comments/CommentCountButton.h"
#include "platform/core/Guarded.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"
#include "ui/lists/PagedList.h"

void CommentsViewController::viewDidLoad() {
    const hv::Size screen = hv::Screen::mainSize();
    const double W = screen.width, H = screen.height;
    tableView_ = std::make_shared<hv::TableView>(hv::Rect(0, 0, W, H - 100), hv::TableView::Style::Plain);
    auto self = std::dynamic_pointer_cast<CommentsViewController>(shared_from_this());
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    view()->addSubview(tableView_);
    input_ = CommentInputHost::create(view(), W - 16, std::weak_ptr<CommentSendViewDelegate>(self), docID);

    auto tap = std::make_shared<hv::TapGestureRecognizer>(
        hv::guarded(this, [this](hv::GestureRecognizer&) { input_->dismissMenu(); }));
    tap->setCancelsTouchesInView(true);
    view()->addGestureRecognizer(tap);

    PagedList::Options o;
    o.path = "nau/announcementMsg_queryMessageByDocID.action";
    o.rowsKey = "list";
    o.total = PagedList::Total::AnswerTotal;
    o.titlePage = PagedList::TitlePage::NextToLoad;
    o.endAfterAnswer = true;
    o.noNetworkMessage = "無可用的網絡連結！";
    o.extraParams = hv::Json{{"keyword", docID ? hv::Json(*docID) : hv::Json(nullptr)}};
    paged_ = std::make_shared<PagedList>(o, weak_from_this());
    paged_->onRows = [this](const hv::Json& rows, bool firstPage) {
        std::vector<HtmlDocMsgHeightPtr> page;
        for (auto& message : hv::recordsFromJson<HtmlDocMessage>(rows)) {
            for (const auto& liked : zanArray_)
                if (liked->htmlDocMessageId == message.htmlDocMessageId) {
                    message.hasZan = true;
                    break;
                }
            page.push_back(std::make_shared<HtmlDocMsgHeight>(std::make_shared<HtmlDocMessage>(std::move(message))));
        }
        if (firstPage) msgArray_ = std::move(page);
        else msgArray_.insert(msgArray_.end(), page.begin(), page.end());
    };
    paged_->loadedCount = [this] { return msgArray_.size(); };
    paged_->onLoaded = [this] { tableView_->reloadData(); };
    paged_->setupRefresh(tableView_);
}

void CommentsViewController::viewWillAppear(bool) {
    input_->appear(view()->window() ? std::static_pointer_cast<hv::Window>(view()->window()->shared_from_this())
                                    : nullptr);
}

void CommentsViewController::viewDidAppear(bool) { paged_->beginRefreshing(); }

void CommentsViewController::viewDidDisappear(bool) { input_->disappear(); }

hv::TableViewCellPtr CommentsViewController::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    auto cell = CommentCell::leaveMessageCellWithTableView(table);
    cell->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
    cell->delegate = std::dynamic_pointer_cast<CommentCellDelegate>(shared_from_this());
    if (path.section < msgArray_.size()) cell->setHeight(msgArray_[path.section]);
    return cell;
}

std::optional<double> CommentsViewController::heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    if (path.section >= msgArray_.size()) return std::nullopt;
    return msgArray_[path.section]->heightCell();
}

hv::ViewPtr CommentsViewController::viewForHeaderInSection(hv::TableView&, std::size_t section) {
    if (section >= msgArray_.size()) return std::make_shared<hv::View>();
    auto header = std::make_shared<CommenterHeaderView>(hv::Rect(0, 10, hv::Screen::mainSize().width, 40));
    header->setMessage(msgArray_[section]->mesage());
    return header;
}

bool CommentsViewController::zanBtnClick(CommentCountButton& button) {
    auto* cell = CommentCell::cellOf(button);
    if (!cell) return true;
    auto path = tableView_->indexPathForCell(cell);
    if (!path || path->section >= msgArray_.size()) return true;
    cell->priseUPWithHtmlDocMsgHeight(msgArray_[path->section]);
    return true;
}

void CommentsViewController::hasZanWithBtn(HtmlDocMessage& message) {
    for (const auto& h : msgArray_)
        if (h->mesage().get() == &message) zanArray_.push_back(h->mesage());
}

void CommentsViewController::noLogin() { MixUtil::showError("沒有登陸不能點讚呦～"); }

void CommentsViewController::sendOK() {
    MixUtil::showSuccess("發表成功!");
    input_->closeAfterSend();
    paged_->beginRefreshing();
}

#include "matchmaking/messages/MeetingMsgClassifyTableViewController.h"

#include "core/Navigator.h"
#include "matchmaking/MeetingBoard.h"
#include "matchmaking/messages/MeetingMsgViewController.h"
#include "news/messages/MessageCategoryCell.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace {
struct MessageKind {
    const char* text;
    const char* image;
    const char* opens;
};
constexpr MessageKind kMessageKinds[] = {
    {"牽手", "link_hand", MeetingBoard::kMessages},
    {"私密", "link_meetSearch", MeetingBoard::kMessages},
    {"互相喜歡", "link_mutualLiking", MeetingBoard::kMutualLikes},
};
}  // namespace

MeetingMsgClassifyTableViewController::MeetingMsgClassifyTableViewController() {
    setHidesBottomBarWhenPushed(true);
    setTitle("我的交友消息");
}

void MeetingMsgClassifyTableViewController::viewDidLoad() {
    hv::TableViewController::viewDidLoad();
    tableView()->setContentInset(hv::EdgeInsets{-10, 0, 0, 0});
}

std::size_t MeetingMsgClassifyTableViewController::numberOfRowsInSection(hv::TableView&, std::size_t) {
    return std::size(kMessageKinds);
}

hv::TableViewCellPtr MeetingMsgClassifyTableViewController::cellForRowAtIndexPath(hv::TableView& table,
                                                                                  hv::IndexPath path) {
    auto cell = std::dynamic_pointer_cast<MessageCategoryCell>(
        table.dequeueReusableCellWithIdentifier(MessageCategoryCell::kIdentifier));
    if (!cell) cell = MessageCategoryCell::create();
    const MessageKind& kind = kMessageKinds[path.row];
    cell->msgCountLabel()->setHidden(true);
    cell->imgView()->setImage(hv::Image::named(kind.image));
    cell->txtLabel()->setText(kind.text);
    return cell;
}

void MeetingMsgClassifyTableViewController::didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    table.deselectRowAtIndexPath(path, true);
    if (path.row >= std::size(kMessageKinds)) return;
    const MessageKind& kind = kMessageKinds[path.row];
    if (kind.opens == MeetingBoard::kMutualLikes) {
        Navigator::push(*this, MeetingBoard::kStoryboard, kind.opens);
        return;
    }
    // A new message screen for each choice: its kind never changes.
    Navigator::push<MeetingMsgViewController>(*this, MeetingBoard::kStoryboard, kind.opens,
                                              [&](MeetingMsgViewController& screen) { screen.type = (long long)path.row + 1; });
}

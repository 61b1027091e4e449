/*
 * Draws one message row: the text with its links, a red unread dot and the time line. A caller
 * takes a cell from myMsgCellWithTableView and hands it a MyMsgCellHeight, whose message and
 * measured height fill the views; layoutSubviews places the dot and the time line. A tapped link
 * opens outside the app, and a tap elsewhere on the text goes on to the cell's own delegate.
 */
#include "news/messages/MyMsgCell.h"

#include "core/ServerDate.h"
#include "news/messages/MyMsgCellHeight.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

MyMsgCell::MyMsgCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    msgBodyTextView_ = std::make_shared<LinkTextView>();
    msgBodyTextView_->setFont(hv::Font::systemFontOfSize(15));
    msgBodyTextView_->setSelectable(false);
    readLabel_ = std::make_shared<hv::Label>();
    readLabel_->setBackgroundColor(hv::Color::rgb(255, 59, 48));
    readLabel_->setText("•");
    tailLabel_ = std::make_shared<hv::Label>();
    tailLabel_->setFont(hv::Font::systemFontOfSize(12));
    tailLabel_->setTextColor(hv::Color::rgb(142, 142, 147));
    contentView()->addSubview(msgBodyTextView_);
    contentView()->addSubview(readLabel_);
    contentView()->addSubview(tailLabel_);
}

std::shared_ptr<MyMsgCell> MyMsgCell::myMsgCellWithTableView(hv::TableView& table) {
    auto cell = std::dynamic_pointer_cast<MyMsgCell>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    if (!cell) cell = std::make_shared<MyMsgCell>();
    cell->msgBodyTextView_->setDelegate(std::static_pointer_cast<MyMsgCell>(cell->shared_from_this()));
    return cell;
}

std::string MyMsgCell::shownTime(const std::string& serverTime) {
    return ServerDate::reformat(serverTime, "yyyy年M月d日 E ah:mm");
}

void MyMsgCell::setMyMsgCellHeight(const MyMsgCellHeight& entry) {
    const auto& message = entry.userMessage();
    if (!message) return;
    // Width and font are those MyMsgCellHeight measured with, and the 42 it added comes off again,
    // so the frame is as high as the text. Text measured at 36 gives a row of 78 and a frame
    // ending at 42; the time line starts at 78 - 28 = 50 when the content view is as high as the
    // row.
    msgBodyTextView_->setFrame(hv::Rect(15, 6, hv::Screen::mainSize().width - 31, entry.cellHeight() - 42));
    msgBodyTextView_->addLinkLabelWithCount(message->messageSubject);
    msgBodyTextView_->hvTextViewDelegate = std::static_pointer_cast<MyMsgCell>(shared_from_this());
    tailLabel_->setText(shownTime(message->messageNoticeStartDate));
    // Only "N" counts as unread; an empty or other value hides the dot.
    readLabel_->setHidden(!message->isUnread());
    setNeedsLayout();
}

void MyMsgCell::layoutSubviews() {
    hv::TableViewCell::layoutSubviews();
    const hv::Rect b = contentView()->bounds();
    readLabel_->setFrame(hv::Rect(4, 14, 8, 8));
    // Half the width of 8 gives a radius of 4, which turns the square into a circle.
    readLabel_->setCornerRadius(readLabel_->frame().width() / 2);
    readLabel_->setClipsToBounds(true);
    tailLabel_->setFrame(hv::Rect(15, b.height() - 28, b.width() - 30, 21));
}

void MyMsgCell::clickLinkTextView(const std::string& link) {
    // A link opens outside the app, never the message's own screen.
    hv::Application::shared().openURL(link);
}

void MyMsgCell::selectedPush(LinkTextView& textView) {
    if (auto d = delegate.lock()) d->selectedPushToController(textView);
}

bool MyMsgCell::textViewShouldBeginEditing(hv::TextView& textView) {
    if (!textView.isEditable()) return false;
    // Selection mode: the text may take the touch, but no keyboard shows.
    textView.setInputView(std::make_shared<hv::View>());
    return true;
}

/*
 * Shows one reader comment with its time, like button and, if present, the author's reply, and
 * sends a like to the server. The views are built anew for each comment from heights computed
 * beforehand, and a change of text size then only resizes them. A like takes two steps: the tap
 * remembers the button and asks the delegate, and the request method, called separately, uses that
 * remembered button when the answer arrives.
 */
#include "news/comments/CommentCell.h"

#include "core/AppDelegate.h"
#include "core/ServerRequest.h"
#include "news/NewsLabels.h"
#include "news/comments/CommentCountButton.h"
#include "platform/core/Guarded.h"
#include "platform/net/HttpError.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace {

const hv::Color kGrey = hv::Color::rgb(142, 142, 147);
const hv::Color kLightGrey = hv::Color::rgb(200, 199, 204);

}  // namespace

CommentCell::CommentCell() : hv::TableViewCell(Style::Default, kIdentifier) {}

std::shared_ptr<CommentCell> CommentCell::leaveMessageCellWithTableView(hv::TableView& table) {
    if (auto reused = std::dynamic_pointer_cast<CommentCell>(table.dequeueReusableCellWithIdentifier(kIdentifier)))
        return reused;
    return std::make_shared<CommentCell>();
}

void CommentCell::clearBuild() {
    // A reused cell shows only its current comment.
    for (auto& v : built_) v->removeFromSuperview();
    // Dropping the reply pointers matters beyond memory: changeWithScale takes a null replyLabel_
    // to mean that the comment has no reply.
    built_.clear();
    replyBox_.reset();
    replyMarker_.reset();
    authorLabel_.reset();
    replyLabel_.reset();
    replyTimeLabel_.reset();
}

void CommentCell::setHeight(HtmlDocMsgHeightPtr height) {
    // Clearing comes before the null check, so a row without a comment ends up empty instead of
    // showing the previous one.
    clearBuild();
    height_ = std::move(height);
    if (!height_ || !height_->mesage()) return;
    const HtmlDocMessage& m = *height_->mesage();
    const double W = hv::Screen::mainSize().width;
    const double hq = height_->heightQuestion(), ha = height_->heightAnswer(), hc = height_->heightCell();
    // Every view has to go in through this helper, because clearBuild removes only what built_
    // lists; one added directly would remain in the reused cell.
    auto add = [this](hv::ViewPtr v) {
        contentView()->addSubview(v);
        built_.push_back(std::move(v));
    };

    questionLabel_ = NewsLabels::make(hv::Rect(56, 0, W - 64, hq), m.messageContent, 14, 0);
    add(questionLabel_);
    // Each row hangs from the one above. With a question 40 high, the time and like button sit at
    // 48 and the reply starts at 48 + 21 + 8 = 77.
    const double T = hq + 8;
    timeLabel_ = NewsLabels::make(hv::Rect(56, T, 150, 21), HtmlDocMessage::shownTime(m.messageTime), 9);
    timeLabel_->setTextColor(kGrey);
    add(timeLabel_);

    zanButton_ = CommentCountButton::likeButton(m, hv::Rect(W - 68, T, 60, 21), kGrey);
    zanButton_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control& tapped) {
                              // The cast holds because this action is registered on a
                              // CommentCountButton only.
                              myZanBtnClick(std::static_pointer_cast<CommentCountButton>(tapped.shared_from_this()));
                          }));
    add(zanButton_);

    if (m.hasReply()) {
        const double R = T + 21 + 8;
        // isMyLeaveMsgTVC is read only here, so it must be set before setHeight. The box is added
        // ahead of the reply's other views to lie behind them. Its bottom meets that of the reply
        // time: for a reply 30 high both end at R + 88.
        if (isMyLeaveMsgTVC) {
            replyBox_ = std::make_shared<hv::View>(hv::Rect(56, R - 4, W - 64, ha + 62));
            replyBox_->setBackgroundColor(hv::Color::rgb(239, 239, 239));
            add(replyBox_);
        }
        replyMarker_ = std::make_shared<hv::ImageView>(hv::Image::named("link_redVer"));
        replyMarker_->setFrame(hv::Rect(56, R + 3, 15, 16));
        add(replyMarker_);
        authorLabel_ = NewsLabels::make(hv::Rect(76, R, W - 84, 21), "作者回復", 15);
        add(authorLabel_);
        replyLabel_ = NewsLabels::make(hv::Rect(56, R + 29, W - 64, ha), m.replyContent, 14, 0);
        add(replyLabel_);
        replyTimeLabel_ =
            NewsLabels::make(hv::Rect(56, R + 29 + ha + 8, W - 64, 21), HtmlDocMessage::shownTime(m.replyTime), 9);
        replyTimeLabel_->setTextColor(kGrey);
        add(replyTimeLabel_);
    }
    // Placed by the whole cell height, not by the views above, so the line sits on the row's last
    // point with or without a reply.
    bottomLine_ = std::make_shared<hv::View>(hv::Rect(0, hc - 1, W, 1));
    bottomLine_->setBackgroundColor(kLightGrey);
    add(bottomLine_);
}

// Sizes and fonts are computed from the unscaled heights and base sizes, not from the present
// frames, so repeated calls do not multiply. At scale 1.2 a question 40 high at y 0 becomes 48
// high with a 16.8 font, and the time moves to 56, as the gaps of 8 stay unscaled. The table's row
// height is not touched here.
void CommentCell::changeWithScale(double s) {
    if (!height_ || !questionLabel_) return;
    const double W = hv::Screen::mainSize().width;
    const double hq = height_->heightQuestion(), ha = height_->heightAnswer(), hc = height_->heightCell();
    questionLabel_->setFrame(hv::Rect(56 * s, questionLabel_->frame().y(), (W - 64) * s, hq * s));
    questionLabel_->setFont(hv::Font::systemFontOfSize(14 * s));
    const double T = questionLabel_->frame().y() + hq * s + 8;
    timeLabel_->setFrame(hv::Rect(56 * s, T, 150 * s, 21 * s));
    timeLabel_->setFont(hv::Font::systemFontOfSize(9 * s));
    zanButton_->setFrame(hv::Rect((W - 78) * s, T, 60 * s, 21 * s));
    zanButton_->titleLabel()->setFont(hv::Font::systemFontOfSize(9 * s));
    zanButton_->changeWithScale(s);
    if (replyLabel_) {
        const double R = T + 21 * s + 8;
        // Checked apart from the rest of the reply, as the box exists only with isMyLeaveMsgTVC
        // set.
        if (replyBox_)
            replyBox_->setFrame(hv::Rect(replyBox_->frame().x(), R, (W - 64) * s, (ha + 62) * s));
        replyMarker_->setFrame(hv::Rect(56 * s, R + 3, 15 * s, 16 * s));
        authorLabel_->setFrame(hv::Rect(71 * s + 5, R, (W - 84) * s, 21 * s));
        authorLabel_->setFont(hv::Font::systemFontOfSize(15 * s));
        replyLabel_->setFrame(hv::Rect(56 * s, R + 21 * s + 8, (W - 64) * s, ha * s));
        replyLabel_->setFont(hv::Font::systemFontOfSize(14 * s));
        replyTimeLabel_->setFrame(hv::Rect(56 * s, replyLabel_->frame().y() + ha * s + 8, (W - 64) * s, 21 * s));
        replyTimeLabel_->setFont(hv::Font::systemFontOfSize(9 * s));
    }
    hv::Rect line = bottomLine_->frame();
    bottomLine_->setFrame(hv::Rect(line.x(), (hc - 1) * s, W * s, line.height()));
}

CommentCell* CommentCell::cellOf(hv::View& view) { return view.enclosing<CommentCell>(); }

void CommentCell::myZanBtnClick(const std::shared_ptr<CommentCountButton>& btn) {
    auto d = delegate.lock();
    if (!d) return;
    // Remembered before the delegate is asked, so that a like sent from inside that call already
    // finds its button. A refusal forgets it again.
    button_ = btn;
    if (!d->zanBtnClick(*btn)) button_.reset();
}

void CommentCell::priseUPWithHtmlDocMsgHeight(const HtmlDocMsgHeightPtr& height) {
    if (!height || !height->mesage()) return;
    if (!AppDelegate::shared().isLogined()) {
        if (auto d = delegate.lock()) d->noLogin();
        return;
    }
    auto message = height->mesage();
    // The liked record and its button change even when the row shows another
    // comment by the time the answer comes (cells are reused).
    std::shared_ptr<CommentCountButton> tapped = button_;
    ServerRequest::post("au/announcementMsg_addPrise.action")
        .params(hv::Json{{"keyword", message->htmlDocMessageId}})
        .send(this,
              [this, message, tapped](const hv::Json&) {
                  // The new count is worked out from the local record, not read from the answer: a
                  // missing count becomes 1, and 4 becomes 5.
                  long long count = message->priseNum.value_or(0) + 1;
                  if (tapped) {
                      tapped->setEnabled(false);
                      tapped->setImage(hv::Image::named("link_zanB"));
                      tapped->setTitle(std::to_string(count));
                  }
                  // The record is updated before the delegate hears of it, and a rebuilt row then
                  // draws its like button from the new values.
                  message->priseNum = count;
                  message->hasZan = true;
                  if (auto d = delegate.lock()) d->hasZanWithBtn(*message);
              })
        .orElse([](const hv::HttpError&) {});  // a failed like changes nothing and says nothing
}

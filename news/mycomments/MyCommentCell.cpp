/*
 * Builds a comment row from scratch for each record and carries a like from the tap to the server
 * and back. setHeight drops the old views, then stacks the new ones downwards with heights
 * measured beforehand in HtmlDocMsgHeight. A tap on the like button goes to the delegate, which
 * finds the row and calls priseUPWithHtmlDocMsgHeight; on success the record and the tapped button
 * change and the delegate hears of it. Without a delegate, taps do nothing.
 */
#include "news/mycomments/MyCommentCell.h"

#include "core/DownloadAddress.h"
#include "core/ErrorMessage.h"
#include "core/MixUtil.h"
#include "core/ServerRequest.h"
#include "core/records/User.h"
#include "news/NewsLabels.h"
#include "news/comments/CommentCountButton.h"
#include "platform/core/Guarded.h"
#include "platform/net/HttpError.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "ui/controls/TrailingImageButton.h"

namespace {

const hv::Color kMyCommentGrey = hv::Color::rgb(142, 142, 147);
const hv::Color kMyCommentBox = hv::Color::rgb(239, 239, 239);

// False also when no user is stored, so the "woman" picture is the default.
bool isMaleUser() {
    auto user = User::stored();
    return user && user->empSex == "1";
}

}  // namespace

MyCommentCell::MyCommentCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    setSelectionStyle(SelectionStyle::None);
}

std::shared_ptr<MyCommentCell> MyCommentCell::myLeaveMsgCellWithTableView(hv::TableView& table) {
    if (auto reused = std::dynamic_pointer_cast<MyCommentCell>(table.dequeueReusableCellWithIdentifier(kIdentifier)))
        return reused;
    return std::make_shared<MyCommentCell>();
}

// Name and title are counted separately because either can be missing: both give 48 + 28 = 76, a
// name alone 48, a title alone 36 and neither 0. The list adds this to the entry's heightCell().
double MyCommentCell::extraHeight(const HtmlDocMessage& m) {
    const bool name = !m.userNoName.empty();
    double extra = name ? 48 : 0;
    if (!m.htmlTitle.empty()) extra += name ? 28 : 36;
    return extra;
}

void MyCommentCell::setHeight(HtmlDocMsgHeightPtr height) {
    // A reused cell shows only its current record.
    for (auto& v : built_) v->removeFromSuperview();
    built_.clear();
    titleButton_.reset();
    height_ = std::move(height);
    // An entry without a record leaves the row empty, its old views already gone.
    if (!height_ || !height_->mesage()) return;
    const HtmlDocMessage& m = *height_->mesage();
    const double W = hv::Screen::mainSize().width;
    const double hq = height_->heightQuestion(), ha = height_->heightAnswer();
    auto toContent = [this](hv::ViewPtr v) {
        contentView()->addSubview(v);
        built_.push_back(std::move(v));
    };

    double top = 8;
    if (!m.userNoName.empty()) {
        top = 48;
        auto portrait = std::make_shared<hv::ImageView>(hv::Rect(8, 5, 40, 40));
        portrait->setBorderColor(hv::Color::rgb(255, 0, 0));
        portrait->setCornerRadius(20);
        portrait->setClipsToBounds(true);
        portrait->setAccessibilityLabel("頭像");
        // Held weakly, so the image callback does not itself keep alive a portrait whose row has
        // since been rebuilt; once the view is gone it just returns.
        std::weak_ptr<hv::ImageView> weakPortrait = portrait;
        hv::ImageLoader::shared().setImageWithURL(
            // No portrait: nothing to ask for (the folder itself would be refused).
            portrait, m.portraitPath.empty() ? std::string() : DownloadAddress::of(m.portraitPath),
            hv::Image::named("placeholder"),
            [weakPortrait](hv::ImagePtr image) {
                auto view = weakPortrait.lock();
                if (image || !view) return;
                // The stand-in follows the logged-in employee, whose comments these are.
                view->setImage(hv::Image::named(isMaleUser() ? "man" : "woman"));
            });
        toContent(portrait);
        toContent(NewsLabels::make(hv::Rect(56, 14, W - 64, 21), m.userNoName));
    }
    toContent(NewsLabels::make(hv::Rect(56, top, W - 64, hq), m.messageContent, 14, 0));
    // With a name and a comment 34 high, T = 48 + 34 + 8 = 90; without a reply the title link then
    // starts at L = 119.
    const double T = top + hq + 8;
    auto time = NewsLabels::make(hv::Rect(56, T, 150, 21), HtmlDocMessage::shownTime(m.messageTime), 9);
    time->setTextColor(kMyCommentGrey);
    toContent(time);

    zanButton_ = CommentCountButton::likeButton(m, hv::Rect(W - 68, T, 60, 21), kMyCommentGrey);
    zanButton_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control& tapped) {
                              myZanBtnClick(std::static_pointer_cast<CommentCountButton>(tapped.shared_from_this()));
                          }));
    toContent(zanButton_);

    double L = T + 29;
    if (m.hasReply()) {
        // Continuing with T = 90 and a reply 17 high: R is 119, the box runs from 115 to 194, the
        // reply text from 148 to 165 and its time from 173 to 194. L becomes 197, which puts the
        // title link 3 below the box. The box is added first so that it lies behind the reply's
        // views.
        const double R = T + 21 + 8;
        auto box = std::make_shared<hv::View>(hv::Rect(56, R - 4, W - 64, ha + 62));
        box->setBackgroundColor(kMyCommentBox);
        toContent(box);
        auto marker = std::make_shared<hv::ImageView>(hv::Image::named("link_redVer"));
        marker->setFrame(hv::Rect(56, R + 3, 15, 16));
        toContent(marker);
        toContent(NewsLabels::make(hv::Rect(76, R, W - 84, 21), "作者回復", 15));
        toContent(NewsLabels::make(hv::Rect(56, R + 29, W - 64, ha), m.replyContent, 14, 0));
        auto replyTime =
            NewsLabels::make(hv::Rect(56, R + 29 + ha + 8, W - 64, 21), HtmlDocMessage::shownTime(m.replyTime), 9);
        replyTime->setTextColor(kMyCommentGrey);
        toContent(replyTime);
        L = R + ha + 61;
    }
    if (!m.htmlTitle.empty()) {
        auto link = std::make_shared<TrailingImageButton>(hv::Rect(56, L, W - 64, 28));
        link->setTitleColor(kMyCommentGrey);
        link->titleLabel()->setFont(hv::Font::systemFontOfSize(11));
        link->setBackgroundColor(kMyCommentBox);
        MixUtil::setButtonType(*link);
        link->setTitle("原文:" + m.htmlTitle);
        link->setImage(hv::Image::named("arrowRight"));
        link->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control& control) {
                            if (auto* button = dynamic_cast<hv::Button*>(&control)) btnClickWithBtn(*button);
                        }));
        // Kept for titleButton(), which stays null for a record without a title.
        titleButton_ = link;
        toContent(link);
    }
}

MyCommentCell* MyCommentCell::cellOf(hv::View& view) { return view.enclosing<MyCommentCell>(); }

void MyCommentCell::myZanBtnClick(const std::shared_ptr<CommentCountButton>& btn) {
    auto d = delegate.lock();
    if (!d) return;
    // Set before the delegate is called, as the delegate may come straight back into
    // priseUPWithHtmlDocMsgHeight, which reads it.
    button_ = btn;
    d->myMsgZanBtnClick(*btn);
}

void MyCommentCell::btnClickWithBtn(hv::Button& link) {
    if (auto d = delegate.lock()) d->titleBtnClick(link);
}

void MyCommentCell::priseUPWithHtmlDocMsgHeight(const HtmlDocMsgHeightPtr& height) {
    auto d = delegate.lock();
    hv::ViewController* host = d ? d->myLeaveMsgHost() : nullptr;
    if (!height || !height->mesage() || !host) return;
    auto message = height->mesage();
    // Copied now, because a later tap replaces button_ while this request is still under way.
    std::shared_ptr<CommentCountButton> tapped = button_;
    // Sent for the screen, which shows a failure: the liked record and its button
    // change even when the row shows another comment by the time the answer comes.
    ServerRequest::post("au/announcementMsg_addPrise.action")
        .params(hv::Json{{"keyword", message->htmlDocMessageId}})
        .loginOnExpiry()
        .send(host, [listener = delegate, message, tapped](const hv::Json&) {
            // A missing count is taken as 0, so the first like shows 1.
            long long count = message->priseNum.value_or(0) + 1;
            if (tapped) {
                tapped->setEnabled(false);
                tapped->setImage(hv::Image::named("link_zanB"));
                tapped->setTitle(std::to_string(count));
            }
            // The record is updated before the delegate is told, so hasZanWithBtn gets it with the
            // like already in place.
            message->priseNum = count;
            message->hasZan = true;
            if (auto l = listener.lock()) l->hasZanWithBtn(*message);
        });
}

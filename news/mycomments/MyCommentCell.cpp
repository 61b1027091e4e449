#include "news/mycomments/MyCommentCell.h"

#include "core/DownloadAddress.h"
#include "core/ErrorMessage.h"
#include "core/MixUtil.h"
#include "core/ServerRequest.h"
#include "core/records/User.h"
#include "news/comments/CommentCountButton.h"
#include "platform/core/Guarded.h"
#include "platform/net/HttpError.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "ui/controls/TrailingImageButton.h"

namespace {

const hv::Color kMyCommentGrey = hv::Color::rgb(142, 142, 147);
const hv::Color kMyCommentBox = hv::Color::rgb(239, 239, 239);

std::shared_ptr<hv::Label> myCommentLabel(hv::Rect frame, double fontSize, std::string text, int lines = 1) {
    auto l = std::make_shared<hv::Label>();
    l->setFrame(frame);
    if (fontSize > 0) l->setFont(hv::Font::systemFontOfSize(fontSize));
    l->setNumberOfLines(lines);
    l->setText(std::move(text));
    return l;
}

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
        std::weak_ptr<hv::ImageView> weakPortrait = portrait;
        hv::ImageLoader::shared().setImageWithURL(
            portrait, DownloadAddress::of(m.portraitPath), hv::Image::named("placeholder"),
            [weakPortrait](hv::ImagePtr image) {
                auto view = weakPortrait.lock();
                if (image || !view) return;
                // The stand-in follows the logged-in employee, whose comments these are.
                view->setImage(hv::Image::named(isMaleUser() ? "man" : "woman"));
            });
        toContent(portrait);
        toContent(myCommentLabel(hv::Rect(56, 14, W - 64, 21), 0, m.userNoName));
    }
    toContent(myCommentLabel(hv::Rect(56, top, W - 64, hq), 14, m.messageContent, 0));
    const double T = top + hq + 8;
    auto time = myCommentLabel(hv::Rect(56, T, 150, 21), 9, HtmlDocMessage::shownTime(m.messageTime));
    time->setTextColor(kMyCommentGrey);
    toContent(time);

    zanButton_ = CommentCountButton::likeButton(m, hv::Rect(W - 68, T, 60, 21), kMyCommentGrey);
    zanButton_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control& tapped) {
                              myZanBtnClick(std::static_pointer_cast<CommentCountButton>(tapped.shared_from_this()));
                          }));
    toContent(zanButton_);

    double L = T + 29;
    if (m.hasReply()) {
        const double R = T + 21 + 8;
        auto box = std::make_shared<hv::View>(hv::Rect(56, R - 4, W - 64, ha + 62));
        box->setBackgroundColor(kMyCommentBox);
        toContent(box);
        auto marker = std::make_shared<hv::ImageView>(hv::Image::named("link_redVer"));
        marker->setFrame(hv::Rect(56, R + 3, 15, 16));
        toContent(marker);
        toContent(myCommentLabel(hv::Rect(76, R, W - 84, 21), 15, "作者回復"));
        toContent(myCommentLabel(hv::Rect(56, R + 29, W - 64, ha), 14, m.replyContent, 0));
        auto replyTime = myCommentLabel(hv::Rect(56, R + 29 + ha + 8, W - 64, 21), 9, HtmlDocMessage::shownTime(m.replyTime));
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
        titleButton_ = link;
        toContent(link);
    }
}

MyCommentCell* MyCommentCell::cellOf(hv::View& view) { return view.enclosing<MyCommentCell>(); }

void MyCommentCell::myZanBtnClick(const std::shared_ptr<CommentCountButton>& btn) {
    auto d = delegate.lock();
    if (!d) return;
    button_ = btn;
    d->myMsgZanBtnClick(*btn);
}

void MyCommentCell::btnClickWithBtn(hv::Button& link) {
    if (auto d = delegate.lock()) d->titleBtnClick(link);
}

void MyCommentCell::priseUPWithHtmlDocMsgHeight(const HtmlDocMsgHeightPtr& height) {
    auto d = delegate.lock();
    if (!height || !height->mesage() || !d || !d->myLeaveMsgHost()) return;
    auto message = height->mesage();
    std::weak_ptr<MyCommentCell> weak = std::static_pointer_cast<MyCommentCell>(shared_from_this());
    std::shared_ptr<CommentCountButton> tapped = button_;
    ServerRequest::post("au/announcementMsg_addPrise.action")
        .params(hv::Json{{"keyword", message->htmlDocMessageId}})
        .loginOnExpiry()
        .send(*d->myLeaveMsgHost(), [weak, message, tapped](const hv::Json&) {
            long long count = message->priseNum.value_or(0) + 1;
            if (tapped) {
                tapped->setEnabled(false);
                tapped->setImage(hv::Image::named("link_zanB"));
                tapped->setTitle(std::to_string(count));
            }
            message->priseNum = count;
            message->hasZan = true;
            auto self = weak.lock();
            if (!self) return;
            if (auto host = self->delegate.lock()) host->hasZanWithBtn(*message);
        });
}

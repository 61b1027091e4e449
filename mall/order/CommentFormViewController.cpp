/*
 * Collects a grade, a text and photos for one order and posts them as a single comment.
 * viewDidLoad builds the views, and viewWillAppear fills the summary from the order, which
 * therefore has to be set before the screen appears. The star view reports each change to
 * starRatingView, which keeps the grade as text for both the label and the post. finishComment
 * validates, switches the publish button off and sends; the success and failure handlers each
 * switch it on again.
 */
#include "mall/order/CommentFormViewController.h"

#include <cstdio>

#include "core/ErrorMessage.h"
#include "core/MixUtil.h"
#include "core/Money.h"
#include "core/ServerRequest.h"
#include "platform/ui/NavigationItem.h"
#include "platform/core/Guarded.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "ui/attachments/AttachmentPanel.h"
#include "ui/attachments/PhotoBrowser.h"
#include "ui/attachments/PhotoScrollView.h"
#include "ui/controls/StarRatingView.h"

namespace {

std::shared_ptr<hv::Label> commentLabel(hv::Rect frame) {
    auto label = std::make_shared<hv::Label>(frame);
    label->setFont(hv::Font::systemFontOfSize(13));
    return label;
}

// Blanks of either width only (or nothing): no comment.
bool onlyBlanks(const std::string& text) {
    // Works on UTF-8 bytes: an ASCII blank advances by 1, an ideographic space by 3. A space
    // followed by an ideographic space moves i from 0 to 1 to 4, the end, so the text counts as
    // blank. Near the end compare looks at the bytes that remain, so a shorter tail does not match
    // and is never read past.
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n') ++i;
        else if (text.compare(i, 3, "\xE3\x80\x80") == 0) i += 3;  // the ideographic space
        else return false;
    }
    return true;
}

}  // namespace

void CommentFormViewController::viewDidLoad() {
    hv::ViewController::viewDidLoad();
    setTitle("評論");
    setHidesBottomBarWhenPushed(true);
    view()->setBackgroundColor(hv::Color::white());
    const double w = hv::Screen::mainSize().width;
    nameLabel_ = commentLabel(hv::Rect(10, 8, w - 20, 20));
    orderID_ = commentLabel(hv::Rect(10, 30, w - 20, 18));
    amountLabel_ = commentLabel(hv::Rect(10, 50, (w - 20) / 2, 18));
    totalPriceLabel_ = commentLabel(hv::Rect(10 + (w - 20) / 2, 50, (w - 20) / 2, 18));
    orderTimeLabel_ = commentLabel(hv::Rect(10, 70, w - 20, 18));
    starView_ = std::make_shared<StarRatingView>(hv::Rect(10, 100, 150, 28));
    starView_->setTouchable(true);
    starView_->setScore(0);
    // Attached after the initial setScore(0), because starRatingView writes to scoreLabel_, which
    // is not created until the next step.
    starView_->scoreChanged = hv::guarded(this, [this](double score) { starRatingView(score); });
    scoreLabel_ = commentLabel(hv::Rect(170, 104, 80, 20));
    scoreLabel_->setText(score_ + "/5.0");
    commentTextField_ = std::make_shared<hv::TextField>(hv::Rect(10, 136, w - 20, 36));
    commentTextField_->setAccessibilityLabel("評論內容");
    photoView_ = std::make_shared<AttachmentPanel>(hv::Rect(0, 180, w, 150));
    photoView_->isNoAround = true;  // uploads under the comment keyword
    photoView_->setMaxPhotoNum(4);
    photoView_->setName("分享美圖:");
    photoView_->setPhotoItem({});
    photoView_->setNotice("注:點擊上面的“＋”上傳圖片,最多上傳4張");
    photoView_->setPhotoViewType(4);
    photoView_->setIsEdit(true);
    // shared_from_this needs this controller to be owned by a shared_ptr already, so it cannot be
    // a plain local object when its view loads.
    photoView_->setDelegate(shared_from_this());
    photoView_->scrollV->view = view();
    for (const hv::ViewPtr& v : std::initializer_list<hv::ViewPtr>{nameLabel_, orderID_, amountLabel_, totalPriceLabel_,
                                                                   orderTimeLabel_, starView_, scoreLabel_,
                                                                   commentTextField_, photoView_})
        view()->addSubview(v);
    publish_ = hv::BarButtonItem::withTitle("發布", hv::BarButtonItem::Style::Plain,
                                            hv::guarded(this, [this](hv::BarButtonItem&) { finishComment(); }));
    navigationItem().setRightBarButtonItem(publish_);
}

void CommentFormViewController::viewWillAppear(bool animated) {
    hv::ViewController::viewWillAppear(animated);
    nameLabel_->setText(order_.waresName);
    orderID_->setText("訂單號:" + order_.orderNo);
    amountLabel_->setText("數量:" + order_.quantity);
    // A missing single price counts as 0. With a price of 12.5 and 3 pieces the total is 37.5.
    totalPriceLabel_->setText("總價:" + (Money::fromValue(order_.singlePrice.value_or(0)) * order_.pieces()).text());
    // Keeps the part before the 'T' that separates date and time. Without a 'T', find returns npos
    // and substr keeps the whole text.
    orderTimeLabel_->setText("訂購時間:" + order_.orderDate.substr(0, order_.orderDate.find('T')));
}

void CommentFormViewController::starRatingView(double score) {
    char text[16];
    // One decimal is enough for half stars: 3.5 becomes "3.5" and the label shows "3.5/5.0".
    // finishComment later turns this same text back into the number it posts.
    std::snprintf(text, sizeof text, "%.1f", score);
    score_ = text;
    scoreLabel_->setText(score_ + "/5.0");
}

void CommentFormViewController::finishComment() {
    const std::string text = commentTextField_->text();
    // Both checks return before the button is switched off, so the user can correct the input and
    // tap again.
    if (onlyBlanks(text)) {
        MixUtil::showError("評論不能為空");
        return;
    }
    // The check asks the star view while the post uses score_, so the two must stay in step
    // through scoreChanged.
    if (starView_->score() <= 0) {
        MixUtil::showError("星評不能為零");
        return;
    }
    // An order without a source id sends "shopWaresId" as JSON null; the key itself stays. The
    // text goes out as typed, with any surrounding blanks.
    hv::Json comment{{"fiveStarGrade", std::atof(score_.c_str())},
                     {"orderNo", order_.orderNo},
                     {"shopWaresId", order_.sourceId ? hv::Json(*order_.sourceId) : hv::Json()},
                     {"commentContent", text}};
    // The photo group is named only when it has a number and the panel counts at least one photo;
    // otherwise the key is left out.
    if (photoView_->affixGroupNo && !photoView_->affixGroupNo->empty() && photoView_->myPhotoPoint > 0)
        comment["imgGroupNo"] = *photoView_->affixGroupNo;
    // One post at a time: a second tap would comment twice.
    publish_->setEnabled(false);
    ServerRequest::post(kCommentPath)
        .params(hv::Json{{"waresCommets", std::move(comment)}})
        .send(this, &CommentFormViewController::commented)
        .orElse(&CommentFormViewController::commentFailed);
}

void CommentFormViewController::commented(const hv::Json&) {
    // The answer's content is not examined: reaching this handler counts as success.
    publish_->setEnabled(true);
    // The pop may release this screen, so what follows it uses no members.
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
    MixUtil::showSuccess("評論成功！");
}

void CommentFormViewController::commentFailed(const hv::HttpError& error) {
    // The screen stays open with text, grade and photos in place, so the user can publish again.
    publish_->setEnabled(true);
    ErrorMessage::showError(error, false, this);
}

void CommentFormViewController::pushToBigImgView(std::shared_ptr<PhotoBrowser> browser) {
    if (auto nav = navigationController()) nav->pushViewController(std::move(browser), true);
}

void CommentFormViewController::assetPickerControllerDidFinishPickingAssets(hv::AssetsPickerController& picker,
                                                                            const std::vector<hv::Asset>& assets) {
    // Edit mode is set again before the picked photos are handed to the host's shared handling,
    // which does the rest.
    photoView_->setIsEdit(true);
    AttachmentPanelHost::assetPickerControllerDidFinishPickingAssets(picker, assets);
}

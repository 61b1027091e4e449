/*
 * Lays out a form with a star rating and a text box, loads the courseware's name and cover into
 * its head, and posts the rating and comment. Star changes are kept as text in userScore_, which
 * doneClick sends with the comment. The submit button doubles as the guard against a second save:
 * it is switched off before the post and on again only after a failure. Beginning and ending the
 * typing move the view up and back, with restingY_ holding the place to return to.
 */
#include "learning/detail/AddCommentViewController.h"

#include <cmath>
#include <utility>

#include <cstdio>

#include "core/AppDelegate.h"
#include "core/ErrorMessage.h"
#include "core/MixUtil.h"
#include "core/NetworkCheck.h"
#include "core/ServerRequest.h"
#include "learning/catalogue/CoverCache.h"
#include "platform/core/Guarded.h"
#include "platform/foundation/Text.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "ui/controls/StarRatingView.h"

void AddCommentViewController::viewDidLoad() {
    setTitle("評論");
    setHidesBottomBarWhenPushed(true);
    const double w = hv::Screen::bounds().size.width;
    view()->setBackgroundColor(hv::Color::white());
    headImage_ = std::make_shared<hv::ImageView>(hv::Rect(10, 10, 90, 65));
    titleLabel_ = std::make_shared<hv::Label>(hv::Rect(110, 10, w - 120, 20));
    starView_ = std::make_shared<StarRatingView>(hv::Rect(110, 40, 100, 20));
    starView_->setTouchable(true);
    // Set before scoreChanged is attached, so this first score does not go through starRatingView;
    // the label below and userScore_ start with matching values of their own.
    starView_->setScore(5);
    starView_->scoreChanged = hv::guarded(this, [this](double score) { starRatingView(score); });
    scoreLabel_ = std::make_shared<hv::Label>(hv::Rect(220, 40, 80, 20));
    scoreLabel_->setText("5.0/5.0");
    textView_ = std::make_shared<hv::TextView>(hv::Rect(10, 90, w - 20, 140));
    textView_->setFont(hv::Font::boldSystemFontOfSize(14));
    textView_->setAccessibilityLabel("評論內容");
    textView_->setDelegate(std::weak_ptr<hv::TextViewDelegate>(hv::sharedFrom(this)));
    // Lies over the top of the text box and is added after it, so it stays visible until
    // textViewDidChange hides it.
    placeholderLabel_ = std::make_shared<hv::Label>(hv::Rect(14, 94, w - 28, 40));
    placeholderLabel_->setText(kPlaceholder);
    placeholderLabel_->setNumberOfLines(0);
    placeholderLabel_->setTextColor(hv::Color{1, 0, 0, 0.6});
    submitBtn_ = std::make_shared<hv::Button>();
    submitBtn_->setFrame(hv::Rect(10, 245, w - 20, 40));
    submitBtn_->setTitle("提交");
    submitBtn_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { doneClick(); }));
    for (const auto& v : std::initializer_list<hv::ViewPtr>{headImage_, titleLabel_, starView_, scoreLabel_, textView_,
                                                             placeholderLabel_, submitBtn_})
        view()->addSubview(v);
    // A tap beside the box ends the typing, which lets the keyboard go.
    auto backgroundTap = std::make_shared<hv::TapGestureRecognizer>(
        hv::guarded(this, [this](hv::GestureRecognizer&) { view()->endEditing(true); }));
    // Lets touches still reach the views beneath, so the submit button works while the keyboard is
    // up.
    backgroundTap->setCancelsTouchesInView(false);
    view()->addGestureRecognizer(backgroundTap);
    // Comes last because the answer fills the title label and head image made above.
    queryCourseware();
}

void AddCommentViewController::queryCourseware() {
    auto request = ServerRequest::get("queryIosDetail.action").learning();
    // The user number is optional here: without one the courseware is still asked for by its own
    // number.
    if (const auto& userNo = AppDelegate::shared().userNo) request.query("userNo", *userNo);
    request.query("coursewareNo", coursewareNo_).loginOnExpiry().send(this, &AddCommentViewController::coursewareArrived);
}

void AddCommentViewController::coursewareArrived(const hv::Json& answer) {
    // An answer without a courseware object leaves the title and picture as they are.
    if (auto courseware = answer.find("courseware"); courseware != answer.end() && courseware->is_object())
        setCoursewareModel(hv::recordFromJson<CoursewareModel>(*courseware));
}

void AddCommentViewController::setCoursewareModel(const CoursewareModel& courseware) {
    titleLabel_->setText(courseware.coursewareName);
    CoverCache::show(headImage_, courseware.coverImgUrl, "smallPlaceHolder");
}

void AddCommentViewController::starRatingView(double score) {
    // One decimal place: a score of 4.5 is sent as "4.5" and shown as "4.5/5.0".
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", score);
    userScore_ = text;
    scoreLabel_->setText(userScore_ + "/5.0");
}

void AddCommentViewController::textViewDidChange(hv::TextView& textView) {
    // Longer text (pasted or typed) is cut to the limit; nothing else happens.
    if (hv::Text::utf16Length(textView.text()) > kMaxLength)
        textView.setText(hv::Text::truncateUtf16(textView.text(), kMaxLength));
    // Judged after the cut, from the text that is really in the box.
    placeholderLabel_->setHidden(!textView.text().empty());
}

void AddCommentViewController::doneClick() {
    // A disabled button means a save is still under way.
    if (!submitBtn_->isEnabled()) return;
    if (!NetworkCheck::isReachable()) return;
    // A comment of nothing but spaces and line breaks is as empty as none.
    const std::string comment = textView_->text();
    // Trimming serves this test only; the comment is sent as typed, with its outer spaces.
    if (hv::Text::trim(comment).empty()) {
        std::make_shared<hv::AlertView>("溫馨提示", "請填寫內容后再提交", "OK", std::vector<std::string>{}, nullptr)->show();
        return;
    }
    hv::Json body{{"userComment", comment}, {"scoreNum", userScore_}};
    // Sent only for a logged-in user, so a number left in AppDelegate without a login is not used.
    if (const auto& userNo = AppDelegate::shared().userNo; userNo && AppDelegate::shared().isLogined())
        body["userNo"] = *userNo;
    body["coursewareNo"] = coursewareNo_;
    // One save at a time: the button stays off until the answer is in.
    submitBtn_->setEnabled(false);
    ServerRequest::post(kSaveOperation)
        .learning()
        .params(body)
        .send(this, &AddCommentViewController::saved)
        .orElse(&AddCommentViewController::saveFailed);
}

void AddCommentViewController::saved(const hv::Json&) {
    // The button is left disabled, as the form is going away; popping without animation puts the
    // message over the page below.
    if (auto nav = navigationController()) nav->popViewControllerAnimated(false);
    MixUtil::showSuccess("評論成功");
}

void AddCommentViewController::saveFailed(const hv::HttpError& error) {
    // Gives the button back so that the same text and score can be sent again.
    submitBtn_->setEnabled(true);
    ErrorMessage::showError(error, true, this);
}

void AddCommentViewController::textViewDidBeginEditing(hv::TextView& textView) {
    const hv::Rect frame = view()->frame();
    const hv::Rect box = textView.frame();
    // How far the box reaches below the keyboard's top edge. The box ends at 90 + 140 = 230; in a
    // form 416 high the keyboard starts at 416 - 231 = 185, so the overlap is 45 and the form
    // moves to y = -45. In one 600 high the edge is at 369, the result is negative and nothing
    // moves.
    const double overlap = std::floor(box.origin.y + box.size.height - (frame.size.height - kKeyboardHeight));
    if (overlap < 1) return;
    // Recorded only once per move: a second start of typing before the end would otherwise store
    // the raised position as the resting one.
    if (!restingY_) restingY_ = frame.origin.y;
    hv::View::animate(hv::Seconds(0.3), [view = view(), frame, overlap] {
        view->setFrame(hv::Rect(frame.origin.x, -overlap, frame.size.width, frame.size.height));
    });
}

// Back where the form stood before, not at a fixed place: under a bar of another height a
// fixed place would leave the form off its resting line.
void AddCommentViewController::textViewDidEndEditing(hv::TextView&) {
    if (!restingY_) return;
    const hv::Rect frame = view()->frame();
    // Taking the value also clears it, so the next typing records a new resting place and a
    // repeated end does nothing.
    const double y = *std::exchange(restingY_, std::nullopt);
    hv::View::animate(hv::Seconds(0.3), [view = view(), frame, y] {
        view->setFrame(hv::Rect(frame.origin.x, y, frame.size.width, frame.size.height));
    });
}

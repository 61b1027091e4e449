/*
 * Moves a comment input in and out of view along with the keyboard. Tapping the field in the bar
 * hands the focus to the text view of the CommentSendView; the keyboard notification that follows
 * raises that view, stretches the mask and puts a tap on it. Closing runs the other way:
 * dismissMenu only gives up the focus, and keyboardWillHide puts the frames back. appear() and
 * disappear() must be paired with the screen's own, because the mask lives in the window and not
 * in the root view.
 */
#include "news/comments/CommentInputHost.h"

#include "news/comments/CommentSendView.h"
#include "platform/core/Guarded.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

// A factory instead of a constructor, because the text field's delegate is set from a shared_ptr
// to the host. The observers capture only the raw pointer, so they do not keep the host alive;
// their tokens are given back in the destructor.
std::shared_ptr<CommentInputHost> CommentInputHost::create(const std::shared_ptr<hv::View>& root, double fieldWidth,
                                                           std::weak_ptr<CommentSendViewDelegate> inputDelegate,
                                                           std::optional<long long> docID) {
    auto host = std::make_shared<CommentInputHost>();
    const hv::Size screen = hv::Screen::mainSize();
    const double W = screen.width, H = screen.height;
    host->root_ = root;

    host->leaveMsgView_ = std::make_shared<hv::View>(hv::Rect(0, H - kBarOffset, W, 50));
    host->leaveMsgView_->setBackgroundColor(hv::Color::rgb(239, 239, 239));
    auto icon = std::make_shared<hv::ImageView>(hv::Image::named("link_write"));
    icon->setFrame(hv::Rect(0, 4, 20, 20));
    host->leaveMsgText_ = std::make_shared<hv::TextField>(hv::Rect(8, 4, fieldWidth, 26));
    host->leaveMsgText_->setFont(hv::Font::systemFontOfSize(15));
    host->leaveMsgText_->setPlaceholder("寫留言");
    host->leaveMsgText_->setTextAlignment(hv::TextAlignment::Left);
    host->leaveMsgText_->setLeftView(icon);
    host->leaveMsgText_->setLeftViewMode(hv::TextFieldViewMode::Always);
    host->leaveMsgText_->setDelegate(host);
    host->lineView_ = std::make_shared<hv::View>(hv::Rect(8, 30, fieldWidth, 1));
    host->lineView_->setBackgroundColor(hv::Color::gray());
    host->leaveMsgView_->addSubview(host->leaveMsgText_);
    host->leaveMsgView_->addSubview(host->lineView_);
    root->addSubview(host->leaveMsgView_);

    // Starts at y = H, just below the screen's bottom edge, and stays there until keyboardWillShow
    // lifts it.
    host->leaveMsgTView_ = CommentSendView::create(hv::Rect(0, H, W, kInputHeight));
    host->leaveMsgTView_->delegate = std::move(inputDelegate);
    host->leaveMsgTView_->textView()->setText("");
    host->leaveMsgTView_->docID = docID;
    root->addSubview(host->leaveMsgTView_);

    // At rest the mask has height 0 and alpha 0, so it neither dims the page nor takes touches. It
    // is not added to root here; appear() puts it into the window.
    host->maskView_ = std::make_shared<hv::View>(hv::Rect(0, 0, W, 0));
    host->maskView_->setBackgroundColor(hv::Color::rgb(114, 116, 116, 0.5));
    host->maskView_->setAlpha(0);
    host->maskView_->setAccessibilityIdentifier("留言遮罩");
    host->maskView_->setAccessibilityLabel("收起留言");  // a tap on the dimmed page closes the input

    auto& center = hv::NotificationCenter::defaultCenter();
    CommentInputHost* h = host.get();
    host->showToken_ = center.addObserver(hv::Keyboard::WillShowNotification,
                                          hv::guarded(h, [h](const hv::Notification& n) { h->keyboardWillShow(n); }));
    host->hideToken_ = center.addObserver(hv::Keyboard::WillHideNotification,
                                          hv::guarded(h, [h](const hv::Notification&) { h->keyboardWillHide(); }));
    return host;
}

CommentInputHost::~CommentInputHost() {
    auto& center = hv::NotificationCenter::defaultCenter();
    center.removeObserver(showToken_);
    center.removeObserver(hideToken_);
    if (maskView_) maskView_->removeFromSuperview();
}

void CommentInputHost::appear(const std::shared_ptr<hv::Window>& window) {
    // The superview check lets appear() be called repeatedly without inserting the mask again.
    // With a null window the mask stays where it is, but the input below may still open.
    if (window && maskView_->superview() != window.get()) {
        maskView_->removeFromSuperview();
        window->insertSubview(maskView_, 1);
    }
    // isSendClick is set when the last send was tapped without a login, so someone coming back
    // from the login screen finds the input open. The focus goes to the bar's field, which passes
    // it on in textFieldShouldBeginEditing.
    if (leaveMsgTView_->isSendClick) leaveMsgText_->becomeFirstResponder();
}

void CommentInputHost::disappear() {
    removeTapWithView();
    maskView_->removeFromSuperview();
}

// Returning false keeps the bar's field from editing; the focus goes to the real text view
// instead, and that is what brings up the keyboard.
bool CommentInputHost::textFieldShouldBeginEditing(hv::TextField& field) {
    field.resignFirstResponder();
    leaveMsgTView_->textView()->becomeFirstResponder();
    return false;
}

void CommentInputHost::keyboardWillShow(const hv::Notification& note) {
    // The notification is not tied to one text view, so a keyboard raised for another field must
    // not open this input.
    if (!leaveMsgTView_->textView()->isFirstResponder()) return;
    const hv::Size screen = hv::Screen::mainSize();
    double keyboard = hv::Keyboard::frameFromUserInfo(note.userInfo, hv::Keyboard::FrameEndKey).height();
    addTapWithView();
    maskView_->setAlpha(1);
    hv::Rect f = leaveMsgTView_->frame();
    // 130 + 50 equals kInputHeight, so the input ends where the keyboard begins: on a screen 800
    // high with a keyboard of 300, y is 320 and the input reaches 500. The mask is then 320 + 64 =
    // 384 high; its frame counts from the window's top, the input's from root's.
    double y = screen.height - (keyboard + 130 + 50);
    leaveMsgTView_->setFrame(hv::Rect(f.x(), y, f.width(), f.height()));
    hv::Rect m = maskView_->frame();
    maskView_->setFrame(hv::Rect(m.x(), m.y(), m.width(), y + 64));
    leaveMsgTView_->updateSendButton(leaveMsgTView_->textView()->text());
}

void CommentInputHost::keyboardWillHide() {
    removeTapWithView();
    hv::Rect m = maskView_->frame();
    maskView_->setFrame(hv::Rect(m.x(), m.y(), m.width(), 0));
    maskView_->setAlpha(0);
    hv::Rect f = leaveMsgTView_->frame();
    leaveMsgTView_->setFrame(hv::Rect(f.x(), hv::Screen::mainSize().height, f.width(), f.height()));
}

// The old recognizer goes first, so a second show notification while the input is open does not
// leave two taps on the mask.
void CommentInputHost::addTapWithView() {
    removeTapWithView();
    singleTap_ = std::make_shared<hv::TapGestureRecognizer>(
        hv::guarded(this, [this](hv::GestureRecognizer&) { dismissMenu(); }));
    maskView_->addGestureRecognizer(singleTap_);
}

// Resetting singleTap_ is also what makes isOpen() return false. Calling this with no tap in place
// does nothing.
void CommentInputHost::removeTapWithView() {
    if (!singleTap_) return;
    maskView_->removeGestureRecognizer(singleTap_.get());
    singleTap_.reset();
}

// Only the focus is dropped here. The input's frame goes back below the screen in
// keyboardWillHide, once the keyboard reports that it is leaving.
void CommentInputHost::dismissMenu() {
    if (root_) root_->endEditing(true);
    leaveMsgTView_->textView()->resignFirstResponder();
}

// The mask is cleared directly as well, without waiting for the keyboard's notification;
// keyboardWillHide repeats the same values without harm.
void CommentInputHost::closeAfterSend() {
    dismissMenu();
    removeTapWithView();
    hv::Rect m = maskView_->frame();
    maskView_->setFrame(hv::Rect(m.x(), m.y(), m.width(), 0));
    maskView_->setAlpha(0);
    leaveMsgTView_->textView()->setText("");
    // An emptied input cannot send: the button follows the text it now holds.
    leaveMsgTView_->updateSendButton("");
}

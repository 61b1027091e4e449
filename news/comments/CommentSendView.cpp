/*
 * Takes the text of a comment, holds it to kMaxLength and posts it to the server. Each edit passes
 * through shouldChangeTextInRange before it is applied and textViewDidChange after it, and both
 * set the send button through updateSendButton. A tap on send posts the text with the document and
 * user numbers; success goes to the delegate, a failure is shown on the delegate's host screen.
 * The text is left in place here, and emptying it after a success is up to the owner.
 */
#include "news/comments/CommentSendView.h"

#include "core/AppDelegate.h"
#include "core/ErrorMessage.h"
#include "core/ServerRequest.h"
#include "core/records/User.h"
#include "platform/core/Guarded.h"
#include "platform/foundation/Text.h"
#include "platform/net/HttpError.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

CommentSendView::CommentSendView(hv::Rect frame) : hv::View(frame) {
    setBackgroundColor(hv::Color::rgb(239, 239, 239));
    const double W = frame.width();
    cancelBtn_ = hv::Button::buttonWithType(hv::Button::Type::System);
    cancelBtn_->setTitle("取消");
    cancelBtn_->setFrame(hv::Rect(8, 4, 60, 30));
    sendBtn_ = hv::Button::buttonWithType(hv::Button::Type::System);
    sendBtn_->setTitle("發送");
    sendBtn_->setFrame(hv::Rect(W - 68, 4, 60, 30));
    textView_ = std::make_shared<hv::TextView>(hv::Rect(8, 38, W - 16, frame.height() - 46));
    textView_->setFont(hv::Font::systemFontOfSize(15));
    textView_->setAccessibilityIdentifier("留言內容");
    textView_->setAccessibilityLabel("留言內容");
    addSubview(cancelBtn_);
    addSubview(sendBtn_);
    addSubview(textView_);
    updateSendButton("");
}

// The text view's delegate is a weak_ptr to this view, which the constructor cannot supply, so use
// create() for an input that should react to typing and taps.
std::shared_ptr<CommentSendView> CommentSendView::create(hv::Rect frame) {
    auto view = std::make_shared<CommentSendView>(frame);
    view->textView_->setDelegate(std::weak_ptr<CommentSendView>(view));
    CommentSendView* v = view.get();
    view->sendBtn_->addTarget(hv::ControlEvent::TouchUpInside,
                              hv::guarded(v, [v](hv::Control&) { v->sendBtnClick(); }));
    view->cancelBtn_->addTarget(hv::ControlEvent::TouchUpInside,
                                hv::guarded(v, [v](hv::Control&) { v->cancelBtnClick(); }));
    return view;
}

void CommentSendView::updateSendButton(const std::string& text) {
    bool enabled = !hv::Text::trim(text).empty();
    sendBtn_->setEnabled(enabled);
    sendBtn_->setAlpha(enabled ? 1.0 : 0.4);
}

void CommentSendView::sendBtnClick() {
    // Noted before the request goes out, which happens with or without a login.
    // CommentInputHost::appear reads the flag to open the input again.
    isSendClick = !AppDelegate::shared().isLogined();
    // Disabled until the answer comes, so a second tap cannot post the same comment twice; both
    // the success and the failure path enable it again.
    sendBtn_->setEnabled(false);
    hv::Json body = hv::Json::object();
    body["keyword"] = docID ? hv::Json(*docID) : hv::Json(nullptr);
    body["message"] = textView_->text();
    if (auto user = User::stored()) body["userNo"] = user->userNo;
    ServerRequest::post("au/announcementMsg_saveReply.action")
        .params(std::move(body))
        .send(this,
              [this](const hv::Json&) {
                  sendBtn_->setEnabled(true);
                  // The delegate is held weakly and locked only when the answer arrives, since the
                  // screen may be gone by then.
                  if (auto d = delegate.lock()) d->sendOK();
              })
        .orElse([this](const hv::HttpError& error) {
            sendBtn_->setEnabled(true);
            endEditing(true);
            auto d = delegate.lock();
            ErrorMessage::showError(error, true, d ? d->leaveMsgHostController() : nullptr);
        });
}

void CommentSendView::cancelBtnClick() { endEditing(true); }

std::string CommentSendView::cutToRoom(const std::string& replacement, std::size_t room) {
    bool ascii = true;
    for (unsigned char c : replacement)
        if (c >= 0x80) ascii = false;
    // In ASCII one byte is one UTF-16 unit, so cutting by bytes is exact.
    if (ascii) return replacement.substr(0, room);
    std::string out;
    std::size_t used = 0;
    for (const auto& ch : hv::Text::composedCharacters(replacement)) {
        // Whole composed characters only, and never past the limit.
        std::size_t n = hv::Text::utf16Length(ch);
        // Stops at the first character that does not fit, even if a later, shorter one would. With
        // room 3, two Chinese characters use 2 units and an emoji of 2 more would make 4, so only
        // the first two are kept.
        if (used + n > room) break;
        out += ch;
        used += n;
    }
    return out;
}

bool CommentSendView::shouldChangeTextInRange(hv::TextView& view, hv::Range range, const std::string& replacement) {
    const std::string& current = view.text();
    // This candidate serves only the button's state ahead of the edit; the length check below
    // builds the exact result, and textViewDidChange sets the button again from the text as it
    // then stands.
    std::string candidate = replacement.empty() ? hv::Text::substringUtf16(current, 0, range.location)
                                                : current + replacement;
    updateSendButton(candidate);

    std::string next = hv::Text::replaceUtf16(current, range.location, range.length, replacement);
    std::size_t newLength = hv::Text::utf16Length(next);
    if (newLength <= kMaxLength) return true;
    // Room is the limit less the text that stays. With 195 units, 3 of them selected, and 20
    // pasted, the result would be 212, so 200 - (212 - 20) leaves room for 8.
    long long room = static_cast<long long>(kMaxLength) -
                     static_cast<long long>(newLength - hv::Text::utf16Length(replacement));
    if (room <= 0) return false;
    std::string cut = cutToRoom(replacement, static_cast<std::size_t>(room));
    view.setText(hv::Text::replaceUtf16(current, range.location, range.length, cut));
    updateSendButton(view.text());
    // The shortened text has already been set by hand, so the view must not apply the full
    // replacement too.
    return false;
}

// Trims text that is still over the limit after an edit, as a second check behind
// shouldChangeTextInRange.
void CommentSendView::textViewDidChange(hv::TextView& view) {
    if (hv::Text::utf16Length(view.text()) > kMaxLength) view.setText(hv::Text::truncateUtf16(view.text(), kMaxLength));
    updateSendButton(view.text());
}

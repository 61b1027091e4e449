/*
 * Shows a caption beside a text view over an underline, and sizes them by the height of the typed
 * text. textHeight measures that text, and setLabelFrame and setTextViewSize turn the result into
 * frames for the parts and for the view itself. Nothing here follows typing: the host, as the text
 * view's delegate, calls the sizing, placeholder and message methods when the text changes. Widths
 * come from the screen and not from the view's frame, so a narrower frame does not narrow the
 * parts.
 */
#include "ui/fields/FormTextView.h"

#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/TextView.h"

namespace {
constexpr double kTextViewAnimation = 0.5;
double screenWidth() { return hv::Screen::mainSize().width; }
}  // namespace

FormTextView::FormTextView() : FormTextView(hv::Rect(0, 0, 300, 31)) {}

FormTextView::FormTextView(hv::Rect frame) : hv::View(frame) { setUp(); }

void FormTextView::setUp() {
    double s = screenWidth();
    leftLabel_ = std::make_shared<hv::Label>(hv::Rect(0, 0, 100, 30));
    leftLabel_->setFont(hv::Font::systemFontOfSize(14));
    leftLabel_->setTextAlignment(hv::TextAlignment::Left);
    addSubview(leftLabel_);

    double w = leftLabel_->frame().width();
    // The right edge is (w + 20) + (s - w - 36) = s - 16, which is where the underline ends too.
    // On a 375 wide screen the text view starts at 120 and is 239 wide.
    textView_ = std::make_shared<hv::TextView>(hv::Rect(w + 20, 0, s - w - 36, 30));
    textView_->setFont(hv::Font::systemFontOfSize(13));
    textView_->setTextAlignment(hv::TextAlignment::Right);
    textView_->setScrollEnabled(false);
    addSubview(textView_);

    lineView_ = std::make_shared<hv::View>(hv::Rect(0, 30, s - 16, 1));
    lineView_->setBackgroundColor({0, 0, 0, 0.18});
    addSubview(lineView_);
}

// The text view reports straight to this delegate; the weak pointer leaves its ownership with the
// host.
void FormTextView::setDelegate(std::weak_ptr<hv::TextViewDelegate> delegate) { textView_->setDelegate(std::move(delegate)); }

double FormTextView::textHeight(double wrapWidth) const {
    return hv::TextMetrics::sizeOfText(textView_->text(), textView_->font(), wrapWidth).height;
}

void FormTextView::setLineY(double y) {
    hv::Rect f = lineView_->frame();
    lineView_->setFrame({f.x(), y, f.width(), f.height()});
}

void FormTextView::setOwnHeight(double h) {
    hv::Rect f = frame();
    setFrame({f.x(), f.y(), f.width(), h});
}

// Only x, width and height of rect are used; y is worked out so the caption sits centred beside
// the text. With a 375 wide screen, a 100 x 30 caption and a text height of 16, W is 229 and H is
// 32. The caption then lies at y = 1, the line at 32, and the view is 33 high.
void FormTextView::setLabelFrame(hv::Rect rect) {
    double w = rect.width(), h = rect.height();
    double W = screenWidth() - w - 46;
    double H = textHeight(W) + 16;
    textView_->setFrame({w + 16, 0, W + 16, H});
    leftLabel_->setFrame({rect.x(), (H - h) * 0.5, w, h});
    setLineY(H);
    setOwnHeight(H + lineView_->frame().height());
    if (placehoderLabel_) {
        // The placeholder sits inside the text view, so it has to follow the new width; its height
        // stays.
        hv::Rect p = placehoderLabel_->frame();
        placehoderLabel_->setFrame({p.x(), p.y(), textView_->frame().width() - 10, p.height()});
    }
}

// Frames are not recomputed here, so the sizing methods have to be called afterwards for a font of
// another height.
void FormTextView::setTextViewFont(hv::Font font) { textView_->setFont(font); }

void FormTextView::setTextViewSize() {
    // The same wrap width as in setLabelFrame, taken from the caption's present width, so both
    // measure alike.
    double t = textHeight(screenWidth() - leftLabel_->frame().width() - 46);
    // Text measuring 14 or less, empty text included, leaves every frame as it stands.
    if (t <= 14) return;
    double H = t + 16;
    hv::Rect tv = textView_->frame();
    // Only heights and vertical places change from here on; the widths set before are kept.
    textView_->setFrame({tv.x(), tv.y(), tv.width(), H});
    hv::Rect cap = leftLabel_->frame();
    leftLabel_->setFrame({cap.x(), (H - cap.height()) * 0.5, cap.width(), cap.height()});
    setLineY(H);
    setOwnHeight(H + lineView_->frame().height());
}

void FormTextView::setPlaceholderText(std::string text) {
    placeholderText_ = std::move(text);
    // A label still inside the text view is reused with its frame, so a second call changes the
    // text but not the size.
    if (placehoderLabel_ && placehoderLabel_->superview() == textView_.get()) {
        placehoderLabel_->setText(placeholderText_);
        return;
    }
    // Sized from the text view's own text, as the field has always done.
    double w = screenWidth() - leftLabel_->frame().width() - 40;
    placehoderLabel_ = std::make_shared<hv::Label>(hv::Rect(5, 8, w, textHeight(w)));
    placehoderLabel_->setFont(hv::Font::systemFontOfSize(13));
    placehoderLabel_->setTextColor(hv::Color::lightGray());
    placehoderLabel_->setTextAlignment(hv::TextAlignment::Right);
    placehoderLabel_->setNumberOfLines(0);
    placehoderLabel_->setText(placeholderText_);
    textView_->addSubview(placehoderLabel_);
}

// Visibility is the host's to switch, and before setPlaceholderText has made a label both this and
// placehoderHidden do nothing.
void FormTextView::placehoderShow() {
    if (placehoderLabel_) placehoderLabel_->setHidden(false);
}

void FormTextView::placehoderHidden() {
    if (placehoderLabel_) placehoderLabel_->setHidden(true);
}

void FormTextView::textViewEdit() {
    textView_->setEditable(true);
    // Scrolling is switched together with editing: text longer than the frame can be scrolled
    // while it is edited, and the view stays still when read-only.
    textView_->setScrollEnabled(true);
}

void FormTextView::textViewUnEdit() {
    textView_->setEditable(false);
    textView_->setScrollEnabled(false);
}

// The second parameter is unused: the message becomes a subview of this view, whichever view the
// host passes.
void FormTextView::hvTextAlertTextShow(const std::string& text, const std::shared_ptr<hv::View>&) {
    hv::View::animate(hv::Seconds(kTextViewAnimation), [&] {
        // A repeated text keeps its label and frame; another text removes the old label first, so
        // two messages never overlap.
        if (!alertTextLabel_ || alertTextLabel_->text() != text) {
            if (alertTextLabel_) alertTextLabel_->removeFromSuperview();
            // A label of the view's size, 10 pt lower and 10 pt narrower, sits on the
            // moved underline.
            hv::Rect f = bounds();
            alertTextLabel_ = std::make_shared<hv::Label>(hv::Rect(0, 10, f.width() - 10, f.height()));
            alertTextLabel_->setText(text);
            alertTextLabel_->setFont(hv::Font::systemFontOfSize(10));
            alertTextLabel_->setTextColor(hv::Color::red());
            alertTextLabel_->setTextAlignment(hv::TextAlignment::Right);
            addSubview(alertTextLabel_);
        }
        // The line goes 20 lower than hvTextAlertTextHidden puts it for the same text. The view's
        // own height is left as it was.
        setLineY(textHeight(screenWidth() - textView_->frame().width() - 46) + 16 + 20);
    });
}

void FormTextView::hvTextAlertTextHidden() {
    hv::View::animate(hv::Seconds(kTextViewAnimation), [&] {
        if (alertTextLabel_) alertTextLabel_->removeFromSuperview();
        alertTextLabel_.reset();
        // The place is measured anew and not restored from a saved value, so text changed while
        // the message was up is taken into account.
        setLineY(textHeight(screenWidth() - textView_->frame().width() - 46) + 16);
    });
}

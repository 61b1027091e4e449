/*
 * Places an icon just left of a right-aligned number and builds the ready-made like button. The
 * icon's position comes from the measured width of the number, so layoutSubviews and titleWidth
 * must work from the same scale and font size.
 */
#include "news/comments/CommentCountButton.h"

#include "news/comments/HtmlDocMessage.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"

// Scale 0, the value before changeWithScale is called, counts as 1. The limit of 1e9 keeps the
// number from wrapping while it is measured.
double CommentCountButton::titleWidth() const {
    double size = (scale_ == 0 || scale_ == 1) ? 9 : 9 * scale_;
    return hv::TextMetrics::sizeOfText(currentTitle(), hv::Font::systemFontOfSize(size), 1e9).width;
}

void CommentCountButton::layoutSubviews() {
    hv::Button::layoutSubviews();
    double w = frame().width();
    double tw = titleWidth();
    if (scale_ == 0 || scale_ == 1) {
        titleLabel()->setFrame(hv::Rect(15, 0, 45, 28));
        // With w = 60 and a number 10 wide, the icon spans x 30 to 45 and the digits start at 50,
        // which leaves a gap of 5.
        imageView()->setFrame(hv::Rect(w - tw - 20, 6, 15, 15));
        return;
    }
    hv::Rect t = titleLabel()->frame();
    titleLabel()->setFrame(hv::Rect(t.origin.x, t.origin.y, w, frame().height()));
    double y = imageView()->frame().origin.y;
    imageView()->setFrame(hv::Rect(w - 15 * scale_ - tw - 5, y, 15 * scale_, 15 * scale_));
}

std::shared_ptr<CommentCountButton> CommentCountButton::likeButton(const HtmlDocMessage& m, hv::Rect frame, hv::Color grey) {
    auto button = std::make_shared<CommentCountButton>();
    button->setFrame(frame);
    button->titleLabel()->setTextAlignment(hv::TextAlignment::Right);
    button->titleLabel()->setFont(hv::Font::systemFontOfSize(9));
    button->setTitleColor(grey);
    button->setEnabled(!m.hasZan);
    button->setImage(hv::Image::named(m.hasZan ? "link_zanB" : "link_zanG"));
    button->setTitle(m.shownPriseNum());
    button->setAccessibilityIdentifier("讚" + m.htmlDocMessageId);
    button->setAccessibilityLabel("讚");
    return button;
}

#pragma once
#include <memory>

#include "platform/ui/Button.h"

struct HtmlDocMessage;

// The small icon-and-number button of the comment views (comment count, like
// count): the number in a 45 × 28 box at x 15, the 15-point icon just left of a
// right-aligned number. Scaled with the page that hosts it.
class CommentCountButton : public hv::Button {
public:
    CommentCountButton() : hv::Button(Type::Custom) {}
    // A comment's like button: grey number right-aligned under the text, the filled
    // icon (and no second like) once the user has liked it.
    static std::shared_ptr<CommentCountButton> likeButton(const HtmlDocMessage& message, hv::Rect frame, hv::Color grey);
    const char* kind() const override { return "Button"; }

    bool isSelected = false;
    void changeWithScale(double scale) { scale_ = scale; setNeedsLayout(); }
    double scale() const { return scale_; }

    void layoutSubviews() override;
    // The width of the current title in the button's font size.
    double titleWidth() const;

private:
    double scale_ = 0;
};

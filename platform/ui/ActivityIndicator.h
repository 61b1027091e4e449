/*
 * Declares a spinner view whose animating state is just a flag, with visibility changed alongside
 * it by the start, stop and hidesWhenStopped calls.
 */
#pragma once
#include "platform/ui/View.h"

namespace hv {

// A spinner. Stopped and with hidesWhenStopped (the default) it is hidden.
class ActivityIndicator : public View {
public:
    enum class Style { WhiteLarge, White, Gray };
    explicit ActivityIndicator(Style style = Style::White);
    const char* kind() const override { return "ActivityIndicator"; }
    Style style() const { return style_; }
    void setStyle(Style s) { style_ = s; }
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    bool isAnimating() const { return animating_; }
    void startAnimating();
    void stopAnimating();
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool h);
    // The offered size is ignored; the result depends on the style alone.
    Size sizeThatFits(Size) const override;

private:
    Style style_;
    Color color_ = Color::white();
    // These defaults agree with the constructor, which hides the new, stopped spinner.
    bool animating_ = false, hidesWhenStopped_ = true;
};

}  // namespace hv

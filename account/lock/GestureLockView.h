#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/RunLoop.h"
#include "platform/ui/View.h"

namespace hv {
class Button;
}
class GestureLockDelegate;

// The 3 x 3 pattern pad. The finger's touches select dots (numbered 1 to 9 row by
// row); when it lifts, the numbers in drawing order go to the delegate as text. A
// rejected pattern shows in red for one second.
class GestureLockView : public hv::View {
public:
    // Dot n carries the tag kDotTagBase + n.
    static constexpr int kDotTagBase = 10000;
    // A touch selects a dot whose centre is closer than this on both axes.
    static constexpr float kHitDistance = 36.0f;
    static constexpr double kErrorSeconds = 1.0;

    GestureLockView();
    explicit GestureLockView(hv::Rect frame);
    const char* kind() const override { return "GestureLockView"; }

    std::weak_ptr<GestureLockDelegate> delegate;

    void touchesBegan(hv::Point p) override;
    void touchesMoved(hv::Point p) override;
    void touchesEnded(hv::Point p) override;
    void touchesCancelled() override;

    // Shows `pattern` (digits 1 to 9) as wrong for one second.
    void showErrorCircles(const std::string& pattern);
    // Ends the error display and clears the selection, unless the finger is drawing.
    void clearColorAndSelectedButton();

    // Draws `pattern` as a finger would: down on the first dot, through the others,
    // up on the last. Characters other than the digits 1 to 9 are skipped.
    void drawPattern(const std::string& pattern);

    // What the pad shows, for the renderer and tests.
    const std::vector<std::shared_ptr<hv::Button>>& buttons() const { return buttonArray_; }
    // The selected dots' numbers in drawing order.
    std::string selectedPattern() const;
    bool isWrongColor() const { return isWrongColor_; }
    bool isDrawing() const { return isDrawing_; }
    hv::Point nowPoint() const { return nowPoint_; }
    // The stroke of the lines: red while the error display is on, else blue.
    hv::Color strokeColor() const;
    // The centre of dot n (1 to 9) in the pad's coordinates.
    hv::Point dotCenter(int n) const;

private:
    void initCircles();
    void takePosition(hv::Point p);
    void finishDrawing();
    void setNeedsDisplay() {}  // nothing is rasterised; the state above is the drawing

    std::vector<std::shared_ptr<hv::Button>> buttonArray_;
    std::vector<std::shared_ptr<hv::Button>> selectedButtonArray_;
    hv::Point nowPoint_;
    bool isDrawing_ = false;
    bool isWrongColor_ = false;
    hv::ScopedTimer timer_;
};

#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Geometry.h"
#include "platform/ui/TextView.h"

class FormTextView;

// A form's free-text reason: the captioned text view with its grey hint, a length cap
// counted in UTF-16 units as the phone counts (see ReasonLimit), left-aligned while it is
// written and right-aligned after, and a notice to the form when the writing ends.
class ReasonField : public hv::TextViewDelegate, public std::enable_shared_from_this<ReasonField> {
public:
    struct Setup {
        std::string caption, hint, identifier;
        std::size_t limit = 200;
        std::size_t minimum = 0;  // a shorter text (trimmed) is refused when the writing ends
        std::string tooShort;     // and this is shown
    };
    static std::shared_ptr<ReasonField> make(hv::Rect frame, Setup setup);

    const std::shared_ptr<FormTextView>& view() const { return view_; }
    std::string text() const;
    // Runs when the person stops writing (the text as it stands is final then) a text of
    // the minimum length.
    void onEnded(std::function<void()> ended) { ended_ = std::move(ended); }
    // Runs when the writing ends with a text under the minimum (after its message).
    void onRefused(std::function<void()> refused) { refused_ = std::move(refused); }
    // Shows the hint while the text is blank (after the form set or cleared it).
    void showHintIfBlank();
    // Fits the view to its text and returns the view's height.
    double fitHeight();

    // ---- hv::TextViewDelegate ----
    void textViewDidBeginEditing(hv::TextView& view) override;
    bool shouldChangeTextInRange(hv::TextView& view, hv::Range range, const std::string& replacement) override;
    void textViewDidChange(hv::TextView& view) override;
    void textViewDidEndEditing(hv::TextView& view) override;

private:
    std::shared_ptr<FormTextView> view_;
    std::size_t limit_ = 200, minimum_ = 0;
    std::string tooShort_;
    std::function<void()> ended_, refused_;
};

/*
 * Types long reasons into a text view and checks that what goes past the limit of sixty is
 * dropped. CappedReason hands the view's two delegate calls to ReasonLimit: shouldChange rules on
 * a change before it is made, and cut works on the text once it has changed. The fixture shows the
 * view in a window, where the driver types into it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ui/fields/ReasonLimit.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "tests/fixtures/AppFixture.h"

namespace {

// A reason capped at 60, typed through the keyboard road as a person types.
class CappedReason : public hv::TextViewDelegate {
public:
    bool shouldChangeTextInRange(hv::TextView& view, hv::Range range, const std::string& replacement) override {
        return ReasonLimit::shouldChange(view, range, replacement, 60);
    }
    void textViewDidChange(hv::TextView& view) override { ReasonLimit::cut(view, 60); }
};

std::string repeated(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

class ReasonLimitTest : public hv::test::AppFixture {
protected:
    ReasonLimitTest() {
        host = std::make_shared<hv::ViewController>();
        window = show(host);
        reason = std::make_shared<hv::TextView>(hv::Rect(10, 80, 300, 80));
        // The delegate already exists here, because default member initializers run before the
        // constructor's body.
        reason->setDelegate(capped);
        host->view()->addSubview(reason);
    }
    std::shared_ptr<CappedReason> capped = std::make_shared<CappedReason>();
    std::shared_ptr<hv::ViewController> host;
    std::shared_ptr<hv::Window> window;
    std::shared_ptr<hv::TextView> reason;
};

// Counted in characters, not bytes: sixty Chinese characters fit, the sixty-first is cut.
TEST_F(ReasonLimitTest, SixtyChineseCharactersFitAndMoreAreCutWhileTyping) {
    struct Case {
        std::string typed, kept;
    };
    // An emoji uses two of the sixty, so 30 × 2 = 60 fill the limit; after 59 letters there is
    // room for one more Chinese character.
    const Case cases[] = {
        {repeated("請", 60), repeated("請", 60)},
        {repeated("請", 61), repeated("請", 60)},
        {repeated("a", 59) + "假期", repeated("a", 59) + "假"},
        {repeated("😀", 31), repeated("😀", 30)},  // whole characters only: thirty fit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Starts from an empty field, or the text kept from the case before would use up the
        // limit.
        reason->setText("");
        driver().type(reason, c.typed);
        EXPECT_EQ(reason->text(), c.kept);
    }
}

}  // namespace

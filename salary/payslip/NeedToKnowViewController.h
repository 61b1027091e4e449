#pragma once
#include <memory>

#include "platform/ui/ViewController.h"

namespace hv {
class Button;
class WebView;
}  // namespace hv

// The e-salary notice: the server's notice page and one button that records the
// employee's agreement and opens the payslip.
class NeedToKnowViewController : public hv::ViewController {
public:
    static constexpr const char* kIdentifier = "needToKnowVC";
    static constexpr const char* kAgreePath = "au/affirmESalary.action";
    static constexpr const char* kNoticePage = "pubnotice/html/wagepubnotice.html";

    NeedToKnowViewController();
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void buttonClick();

    const std::shared_ptr<hv::WebView>& webView() const { return webView_; }
    const std::shared_ptr<hv::Button>& agreeButton() const { return button_; }

private:
    std::shared_ptr<hv::WebView> webView_;
    std::shared_ptr<hv::Button> button_;
};

/*
 * Shows the notice page above a fixed bar with the agree button. Loading the view lays out both,
 * and each appearance requests the page from the server address held by AppDelegate. A tap posts
 * the agreement, and the success handler pushes the payslip screen.
 */
#include "salary/payslip/NeedToKnowViewController.h"

#include "core/AppDelegate.h"
#include "core/ErrorMessage.h"
#include "core/Navigator.h"
#include "core/NetworkCheck.h"
#include "core/ServerRequest.h"
#include "platform/core/Guarded.h"
#include "platform/net/HttpError.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WebView.h"
#include "salary/payslip/SalaryViewController.h"

NeedToKnowViewController::NeedToKnowViewController() {
    setHidesBottomBarWhenPushed(true);
    setTitle("電子薪資須知");
}

void NeedToKnowViewController::viewDidLoad() {
    auto root = view();
    root->setBackgroundColor(hv::Color::white());
    const hv::Size screen = hv::Screen::mainSize();
    // The page takes the screen height less 114, so 568 gives 454; the bar starts at that same
    // height.
    const double pageHeight = screen.height - 50 - 64;
    webView_ = std::make_shared<hv::WebView>(hv::Rect(0, 0, screen.width, pageHeight));
    webView_->setBackgroundColor(hv::Color::clear());
    root->addSubview(webView_);

    auto bottom = std::make_shared<hv::View>();
    bottom->setFrame(hv::Rect(0, pageHeight, screen.width, 50));
    bottom->setBackgroundColor(hv::Color::rgb(245, 245, 245));
    button_ = hv::Button::buttonWithType(hv::Button::Type::Custom);
    button_->setFrame(hv::Rect((screen.width - 200) / 2, 10, 200, 30));
    button_->setBackgroundColor(root->tintColor());
    button_->setTitle("我已閱讀並同意使用");
    button_->setTitleColor(hv::Color::white());
    button_->titleLabel()->setFont(hv::Font::systemFontOfSize(16));
    button_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { buttonClick(); }));
    bottom->addSubview(button_);
    root->addSubview(bottom);
}

void NeedToKnowViewController::viewWillAppear(bool) {
    // Without network the page is not requested, and the web view keeps what it had.
    if (!NetworkCheck::isReachable(NetworkCheck::kMessageExclaimed)) return;
    const auto& app = AppDelegate::shared();
    webView_->loadRequest(app.baseUrlStr + app.baseDownLoadPathStr + kNoticePage);
}

// The payslip opens only from the success handler, so after a failed post the employee is still
// here and can tap again.
void NeedToKnowViewController::buttonClick() {
    ServerRequest::post(kAgreePath)
        .params(hv::Json{{"isAgree", "Y"}})
        .loginOnExpiry()
        .send(this, [this](const hv::Json&) {
            // The flag makes the payslip's back button pass over this notice and look for the home
            // page in the navigation stack.
            Navigator::push<SalaryViewController>(*this, SalaryViewController::kStoryboard,
                                                  SalaryViewController::kIdentifier,
                                                  [](auto& payslip) { payslip.fromNeedToKnow = true; });
        });
}

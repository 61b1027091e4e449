/*
 * Builds a panel with a message and a reload button, and keeps both centred as its width changes.
 * The factory takes the panel from the nib registry, stretches it to the screen and stores the
 * callback; a tap on the button runs that callback and leaves the panel where it is. The message
 * can be switched at any time between the no-network text and a server's reason.
 */
#include "ui/placeholders/NoNetworkView.h"

#include "core/NetworkCheck.h"
#include "platform/core/Guarded.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/Screen.h"

NoNetworkView::NoNetworkView(hv::Rect frame) : hv::View(frame) {}

std::shared_ptr<NoNetworkView> NoNetworkView::fromNib() {
    // The nib's own size; hosts resize the panel to the screen.
    auto view = hv::View::make<NoNetworkView>(hv::Rect(0, 0, 320, 480));
    view->setBackgroundColor(hv::Color::rgb(240, 240, 240));
    view->messageLabel_ = std::make_shared<hv::Label>(hv::Rect(20, 180, 280, 40));
    // Needs messageLabel_ to exist already, since without a label it does nothing.
    view->showNoNetwork();
    view->messageLabel_->setTextAlignment(hv::TextAlignment::Center);
    view->messageLabel_->setTextColor(hv::Color::rgb(102, 102, 102));
    view->addSubview(view->messageLabel_);
    view->reloadBtn_ = hv::Button::buttonWithType(hv::Button::Type::System);
    view->reloadBtn_->setFrame(hv::Rect(110, 230, 100, 36));
    view->reloadBtn_->setTitle("重新加載");
    // The handler is stored in a button that the view owns, so it captures a plain pointer; a
    // shared_ptr would make the view keep itself alive.
    NoNetworkView* v = view.get();
    view->reloadBtn_->addTarget(hv::ControlEvent::TouchUpInside,
                                hv::guarded(v, [v](hv::Control&) { v->reloadBtnClick(); }));
    view->addSubview(view->reloadBtn_);
    view->onLayout = [](hv::View& v) {
        auto& self = static_cast<NoNetworkView&>(v);
        double w = v.frame().width();
        // At the starting width of 320 these give the frames set above (label 280 wide, button at
        // 110); at 375 the label is 335 wide and the button starts at 137.5.
        self.messageLabel_->setFrame(hv::Rect(20, 180, w - 40, 40));
        self.reloadBtn_->setFrame(hv::Rect((w - 100) / 2, 230, 100, 36));
    };
    return view;
}

std::shared_ptr<NoNetworkView> NoNetworkView::NoNetworkViewWithBtnBlock(std::function<void()> block) {
    auto view = std::dynamic_pointer_cast<NoNetworkView>(hv::NibRegistry::instantiate(kNibName));
    // Covers a registry result that is null or of another type, so the caller gets a panel either
    // way.
    if (!view) view = fromNib();
    hv::Size screen = hv::Screen::mainSize();
    view->setFrame(hv::Rect(view->frame().x(), view->frame().y(), screen.width, screen.height));
    view->btnBlock_ = std::move(block);
    return view;
}

void NoNetworkView::reloadBtnClick() {
    // Calling an empty std::function would throw, hence the test.
    if (btnBlock_) btnBlock_();
}

void NoNetworkView::showNoNetwork() {
    if (messageLabel_) messageLabel_->setText(std::string(NetworkCheck::kMessage) + "，請檢查網絡設置");
}

void NoNetworkView::showServerFailure(const std::string& text) {
    // An empty reason is replaced by a general text, so the panel is not left blank.
    if (messageLabel_) messageLabel_->setText(text.empty() ? "未知異常！" : text);
}

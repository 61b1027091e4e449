/*
 * Runs a small browser: a web view above a bar of back, forward and home buttons. Each appearance
 * loads the start page again and disables back and forward, and a finished load enables them
 * according to the web view's history. Views are made in viewDidLoad but get their frames only in
 * viewDidLayoutSubviews.
 */
#include "frame/service/WeatherViewController.h"

#include "core/AppConfig.h"
#include "platform/core/Guarded.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

#include <algorithm>

WeatherViewController::WeatherViewController() { setTitle("天氣"); }

std::string WeatherViewController::weatherStartUrl() { return AppConfig::shared().weatherUrl; }

namespace {
constexpr double kBarHeight = 44;
}

void WeatherViewController::viewDidLoad() {
    weatherWebView = std::make_shared<hv::WebView>();
    weatherWebView->setScalesPageToFit(true);
    view()->addSubview(weatherWebView);

    // The click handler outlives this method, so it captures the action by value; the outer lambda
    // runs only here and may capture by reference.
    auto makeButton = [&](const char* title, const char* image, void (WeatherViewController::*action)()) {
        auto button = std::make_shared<hv::Button>();
        button->setTitle(std::string(title));
        button->setImage(hv::Image::named(image));
        button->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this, action](hv::Control&) {
            (this->*action)();
        }));
        view()->addSubview(button);
        return button;
    };
    goBack = makeButton("後退", "weather_back", &WeatherViewController::goBackClick);
    goForward = makeButton("前進", "weather_forward", &WeatherViewController::goForwardClick);
    home = makeButton("首頁", "weather_home", &WeatherViewController::homeClick);
}

// The page and its bar of three buttons at the bottom, once the view has its size (it
// has none yet while it loads).
void WeatherViewController::viewDidLayoutSubviews() {
    const hv::Rect b = view()->bounds();
    // The height is held at zero when the view is lower than the bar. For a view of 375 by 600 the
    // page gets 556 and each button is 125 wide at y = 556.
    weatherWebView->setFrame(hv::Rect(0, 0, b.width(), std::max(0.0, b.height() - kBarHeight)));
    const double third = b.width() / 3;
    for (int i = 0; const auto& button : {goBack, goForward, home})
        button->setFrame(hv::Rect(third * i++, b.height() - kBarHeight, third, kBarHeight));
}

void WeatherViewController::viewWillAppear(bool animated) {
    weatherWebView->setDelegate(hv::sharedFrom(this));
    weatherWebView->loadRequest(weatherStartUrl());
    goBack->setEnabled(false);
    goForward->setEnabled(false);
}

// History is known only once a page has loaded, so both buttons are set here. They keep their last
// state while another page loads.
void WeatherViewController::webViewDidFinishLoad(hv::WebView& webView) {
    goForward->setEnabled(webView.canGoForward());
    goBack->setEnabled(webView.canGoBack());
}

void WeatherViewController::goBackClick() {
    // Asked again at the click, since the button's state dates from the last finished load.
    if (weatherWebView->canGoBack()) weatherWebView->goBack();
}

void WeatherViewController::goForwardClick() {
    if (weatherWebView->canGoForward()) weatherWebView->goForward();
}

void WeatherViewController::homeClick() {
    if (home->isEnabled()) weatherWebView->loadRequest(weatherStartUrl());
}

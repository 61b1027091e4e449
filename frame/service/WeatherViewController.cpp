#include "frame/service/WeatherViewController.h"

#include "core/AppConfig.h"
#include "platform/core/Guarded.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

WeatherViewController::WeatherViewController() { setTitle("天氣"); }

std::string WeatherViewController::weatherStartUrl() { return AppConfig::shared().weatherUrl; }

void WeatherViewController::viewDidLoad() {
    const hv::Rect b = view()->bounds();
    constexpr double kBarHeight = 44;
    weatherWebView = std::make_shared<hv::WebView>(hv::Rect(0, 0, b.width(), b.height() - kBarHeight));
    weatherWebView->setScalesPageToFit(true);
    view()->addSubview(weatherWebView);

    auto makeButton = [&](const char* title, const char* image, double x, void (WeatherViewController::*action)()) {
        auto button = std::make_shared<hv::Button>();
        button->setFrame(hv::Rect(x, b.height() - kBarHeight, b.width() / 3, kBarHeight));
        button->setTitle(std::string(title));
        button->setImage(hv::Image::named(image));
        button->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this, action](hv::Control&) {
            (this->*action)();
        }));
        view()->addSubview(button);
        return button;
    };
    goBack = makeButton("後退", "weather_back", 0, &WeatherViewController::goBackClick);
    goForward = makeButton("前進", "weather_forward", b.width() / 3, &WeatherViewController::goForwardClick);
    home = makeButton("首頁", "weather_home", 2 * b.width() / 3, &WeatherViewController::homeClick);
}

void WeatherViewController::viewWillAppear(bool animated) {
    weatherWebView->setDelegate(hv::sharedFrom(this));
    weatherWebView->loadRequest(weatherStartUrl());
    goBack->setEnabled(false);
    goForward->setEnabled(false);
}

void WeatherViewController::webViewDidFinishLoad(hv::WebView& webView) {
    goForward->setEnabled(webView.canGoForward());
    goBack->setEnabled(webView.canGoBack());
}

void WeatherViewController::goBackClick() {
    if (weatherWebView->canGoBack()) weatherWebView->goBack();
}

void WeatherViewController::goForwardClick() {
    if (weatherWebView->canGoForward()) weatherWebView->goForward();
}

void WeatherViewController::homeClick() {
    if (home->isEnabled()) weatherWebView->loadRequest(weatherStartUrl());
}

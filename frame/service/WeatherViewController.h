#pragma once
#include <memory>
#include <string>

#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"

namespace hv {
class Button;
}

// The weather page: a public mobile weather page for the campus city with back,
// forward and home buttons. Shows no busy message and reports no failure.
class WeatherViewController : public hv::ViewController, public hv::WebViewDelegate, public hv::ScrollViewDelegate {
public:
    WeatherViewController();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void goBackClick();
    void goForwardClick();
    void homeClick();
    // The start page (configuration of the app).
    static std::string weatherStartUrl();

    // hv::WebViewDelegate
    void webViewDidFinishLoad(hv::WebView& webView) override;

    std::shared_ptr<hv::WebView> weatherWebView;
    std::shared_ptr<hv::Button> goBack, goForward, home;
};

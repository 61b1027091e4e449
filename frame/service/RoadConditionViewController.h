#pragma once
#include <memory>
#include <string>

#include "core/BusyOverlay.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"

namespace hv {
class Button;
}

// The road-condition page: the server's highway page under its own context path,
// fetched anew on every appearance, with a refresh button that asks the page's
// script to renew the frame it last loaded.
class RoadConditionViewController : public hv::ViewController,
                                    public hv::WebViewDelegate,
                                    public hv::ScrollViewDelegate {
public:
    static constexpr const char* kRoadPagePath = "resources/web/highway/highway.html";

    RoadConditionViewController();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The refresh button's action.
    void refreshBtnClick();
    // The road page's address (the server's base address joined with the page's path).
    static std::string roadPageUrl();

    // hv::WebViewDelegate
    bool shouldStartLoadWithRequest(hv::WebView&, const std::string& url, hv::WebNavigationType type) override;
    void webViewDidStartLoad(hv::WebView&) override;
    void webViewDidFinishLoad(hv::WebView&) override;
    void webViewDidFailLoad(hv::WebView&, const std::string& error) override;

    std::shared_ptr<hv::WebView> bodyWebView;
    std::shared_ptr<hv::Button> refreshButton;
    std::string currentUrl;  // the last address the web view asked to start
    std::shared_ptr<BusyOverlay::Ticket> loading_;  // while the page loads
};

#include "frame/service/RoadConditionViewController.h"

#include "core/AppDelegate.h"
#include "core/BusyOverlay.h"
#include "core/MixUtil.h"
#include "core/ServerDate.h"
#include "platform/core/Guarded.h"
#include "platform/foundation/JavaScript.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"

namespace {
constexpr const char* kLoadingText = "努力加載中，請稍候。。。";
}

RoadConditionViewController::RoadConditionViewController() { setTitle("路況信息"); }

std::string RoadConditionViewController::roadPageUrl() {
    return MixUtil::appendPathComponent(AppDelegate::shared().baseUrlStr, kRoadPagePath);
}

void RoadConditionViewController::viewDidLoad() {
    bodyWebView = std::make_shared<hv::WebView>(view()->bounds());
    bodyWebView->setScalesPageToFit(true);
    view()->addSubview(bodyWebView);

    // Title and the day the page was first shown (not renewed while the page is kept).
    auto titleView = std::make_shared<hv::View>(hv::Rect(0, 0, 100, 40));
    auto title = std::make_shared<hv::Label>(hv::Rect(0, 0, 100, 40 * 2.0 / 3));
    title->setFont(hv::Font::systemFontOfSize(17));
    title->setTextColor(hv::Color::white());
    title->setTextAlignment(hv::TextAlignment::Center);
    title->setText("路況信息");
    auto subtitle = std::make_shared<hv::Label>(hv::Rect(0, 40 * 2.0 / 3, 100, 40 / 3.0));
    subtitle->setFont(hv::Font::systemFontOfSize(10));
    subtitle->setTextColor(hv::Color::white());
    subtitle->setTextAlignment(hv::TextAlignment::Right);
    subtitle->setText("——" + ServerDate::now().shown("MM月dd日"));
    titleView->addSubview(title);
    titleView->addSubview(subtitle);
    navigationItem().setTitleView(titleView);

    refreshButton = std::make_shared<hv::Button>();
    refreshButton->setFrame(hv::Rect(0, 0, 25, 25));
    refreshButton->setImage(hv::Image::named("refresh"));
    refreshButton->setAccessibilityLabel("刷新");  // a picture alone; this is what it does
    refreshButton->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) {
        refreshBtnClick();
    }));
    navigationItem().setRightBarButtonItems({hv::BarButtonItem::withCustomView(refreshButton)});
}

void RoadConditionViewController::viewWillAppear(bool animated) {
    bodyWebView->setDelegate(hv::sharedFrom(this));
    // The web view keeps no cache: every appearance fetches the page from the server.
    bodyWebView->loadRequest(roadPageUrl());
}

bool RoadConditionViewController::shouldStartLoadWithRequest(hv::WebView& webView, const std::string& url,
                                                             hv::WebNavigationType) {
    currentUrl = url;
    return true;
}

// One overlay for the page however many loads it starts; the first end hides it.
void RoadConditionViewController::webViewDidStartLoad(hv::WebView&) {
    loading_ = BusyOverlay::of(this, kLoadingText)->begin();
}

void RoadConditionViewController::webViewDidFinishLoad(hv::WebView&) { loading_.reset(); }

void RoadConditionViewController::webViewDidFailLoad(hv::WebView&, const std::string&) {
    loading_.reset();
    auto alert = std::make_shared<hv::AlertView>("提示", "请求不成功，请查看网络连接",
                                                 std::weak_ptr<hv::AlertViewDelegate>(), "确定");
    alert->show();
}

void RoadConditionViewController::refreshBtnClick() {
    auto busy = BusyOverlay::make(kLoadingText)->begin();
    // The address comes from whatever the page loaded: quoted, so it stays one argument.
    bodyWebView->stringByEvaluatingJavaScript("changeSrc(" + hv::javaScriptQuoted(currentUrl) + ");");
    // Once the script has run no overlay stays, a load's included.
    loading_.reset();
}

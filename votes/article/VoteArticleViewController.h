#pragma once
#include <memory>
#include <string>

#include "platform/foundation/Json.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"

// The article behind a vote item's link: its HTML, fetched from the paper folder
// each time the page is shown, with every picture resolved under that folder and
// drawn at the screen width less 20. Links lead only to pages of the campus server,
// and a link that is not a path inside the paper folder opens nothing.
class VoteArticleViewController : public hv::ViewController, public hv::WebViewDelegate {
public:
    static constexpr const char* kIdentifier = "votesArtVC";
    static constexpr const char* kBusyText = "努力加載中，請稍候。。。";

    void setAnsLink(std::string link) { ansLink_ = std::move(link); }
    const std::string& ansLink() const { return ansLink_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool shouldStartLoadWithRequest(hv::WebView&, const std::string& url, hv::WebNavigationType type) override;

    const std::shared_ptr<hv::WebView>& webView() const { return webView_; }

    // Whether a link is a relative path that stays inside the paper folder.
    static bool isInsideFolder(const std::string& link);
    // The article's HTML with its pictures resolved and sized for the screen.
    static std::string fittedBody(const std::string& body);

private:
    void articleArrived(const hv::Json& answer);

    std::string ansLink_;
    std::shared_ptr<hv::WebView> webView_;
};

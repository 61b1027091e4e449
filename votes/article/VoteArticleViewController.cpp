/*
 * Fetches an article as JSON, rewrites its picture tags and shows the HTML in a web view.
 * viewDidLoad builds the web view, viewWillAppear checks the network and the link and sends the
 * request, and articleArrived fills the view made earlier. Page loads inside the web view are then
 * put to ServerPages through the delegate method.
 */
#include "votes/article/VoteArticleViewController.h"

#include <cstdio>
#include <filesystem>

#include "core/AppDelegate.h"
#include "core/NetworkCheck.h"
#include "core/ServerPages.h"
#include "core/ServerRequest.h"
#include "platform/core/Guarded.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "votes/records/PaperPictures.h"

namespace {
// Path normalising treats "%2e" as plain text, so an encoded ".." would not be seen as a step up;
// any encoded dot is therefore refused.
bool hasEncodedDot(const std::string& link) {
    for (std::size_t i = 0; i + 2 < link.size(); ++i)
        if (link[i] == '%' && link[i + 1] == '2' && (link[i + 2] == 'e' || link[i + 2] == 'E')) return true;
    return false;
}
}  // namespace

bool VoteArticleViewController::isInsideFolder(const std::string& link) {
    if (link.empty() || link.front() == '/' || link.find("://") != std::string::npos ||
        link.find(':') != std::string::npos || link.find('\\') != std::string::npos || hasEncodedDot(link))
        return false;
    // Normalising folds inner steps before the test: "a/../b.html" becomes "b.html" and passes,
    // while "a/../../b.html" becomes "../b.html" and is refused.
    std::string normal = std::filesystem::path(link).lexically_normal().generic_string();
    return !normal.empty() && normal != "." && normal.rfind("..", 0) != 0;
}

std::string VoteArticleViewController::fittedBody(const std::string& body) {
    char width[32];
    // A 375 wide screen gives "355.000000".
    std::snprintf(width, sizeof width, "%f", hv::Screen::mainSize().width - 20);
    const std::string search = "<img src=\"";
    const std::string replacement = std::string("<img width=\"") + width + "\" src=\"" + PaperPictures::folderUrl() + "/";
    std::string out;
    std::size_t from = 0;
    // Each round copies the text before a match, writes the new tag start and resumes right after
    // the match, so the picture's own file name follows the folder path.
    for (std::size_t at; (at = body.find(search, from)) != std::string::npos; from = at + search.size()) {
        out.append(body, from, at - from);
        out += replacement;
    }
    out.append(body, from, std::string::npos);
    return out;
}

void VoteArticleViewController::viewDidLoad() {
    navigationItem().setTitle(title());
    webView_ = std::make_shared<hv::WebView>(view()->bounds());
    webView_->setDelegate(hv::sharedFrom(this));
    view()->addSubview(webView_);
}

void VoteArticleViewController::viewWillAppear(bool animated) {
    hv::ViewController::viewWillAppear(animated);
    if (!NetworkCheck::isReachable()) return;
    // The link is appended to the server path as it stands, so it has to be checked before the
    // request is built.
    if (!isInsideFolder(ansLink_)) return;
    const AppDelegate& app = AppDelegate::shared();
    ServerRequest::get(app.baseDownLoadPathStr + "qss/" + ansLink_)
        .withToken(false)
        .busy(kBusyText)
        .send(this, &VoteArticleViewController::articleArrived);
}

void VoteArticleViewController::articleArrived(const hv::Json& answer) {
    webView_->loadHTMLString(fittedBody(hv::jsonText(answer, "body")));
}

bool VoteArticleViewController::shouldStartLoadWithRequest(hv::WebView&, const std::string& url,
                                                           hv::WebNavigationType) {
    return ServerPages::mayOpen(url);
}

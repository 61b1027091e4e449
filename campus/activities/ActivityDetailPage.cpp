// The page row of the activity detail: the activity's page document built into a
// local page, its pictures in the photo browser, its attachment links cached and
// previewed.
#include <cstdlib>

#include "campus/activities/ActivityDetailTableViewController.h"
#include "core/AppDelegate.h"
#include "core/BusyOverlay.h"
#include "core/MixUtil.h"
#include "core/NetworkCheck.h"
#include "core/ServerPages.h"
#include "core/ServerRequest.h"
#include "platform/core/Guarded.h"
#include "platform/core/Log.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "ui/documents/DocumentAttachment.h"
#include "ui/documents/DocumentPage.h"

namespace {

// Joins the base URL and the download path; the page request and the build of the page both start
// from this address.
std::string activityDownloadBase() {
    const auto& app = AppDelegate::shared();
    return MixUtil::appendPathComponent(app.baseImgUrlStr, app.baseDownLoadPathStr);
}

}  // namespace

void ActivityDetailTableViewController::setUpWebView() {
    // Must run before initWebView: showViewBody loads into myWebView without checking that it
    // exists.
    photosArray_.clear();
    // One point high at first; heightForRowAtIndexPath passes this height on to the table until
    // webViewDidFinishLoad has measured the content.
    myWebView = std::make_shared<hv::WebView>(hv::Rect(8, 0, hv::Screen::mainSize().width - 16, 1));
    myWebView->setDelegate(std::weak_ptr<hv::WebViewDelegate>(hv::sharedFrom(this)));
    // As high as its content: the table scrolls, the page never does.
    const auto& scroll = myWebView->scrollView();
    scroll->setBounces(false);
    scroll->setScrollEnabled(false);
    scroll->setShowsVerticalScrollIndicator(false);
    myWebView->setScalesPageToFit(true);
    myWebView->setBackgroundColor(hv::Color::white());
    myWebView->setAccessibilityIdentifier("活動介紹");
}

void ActivityDetailTableViewController::initWebView() {
    // Without a page the row stays one point high and nothing is asked.
    if (activityDetail_.htmlContentUrl.empty()) return;
    ServerRequest::get("")
        .url(MixUtil::appendPathComponent(activityDownloadBase(), activityDetail_.htmlContentUrl))
        .withToken(false)
        .busy("努力加載中，請稍候。。。")
        .send(this, &ActivityDetailTableViewController::showViewBody);
}

void ActivityDetailTableViewController::showViewBody(const hv::Json& reply) {
    const auto& app = AppDelegate::shared();
    DocumentPage::Input in;
    in.reply = reply;
    in.downloadBase = activityDownloadBase();
    in.linkFolder = "pwtr/vhb";
    in.screenWidth = hv::Screen::mainSize().width;
    // Both conditions must hold: with isNoImage() true and netWorkStatus at 2, the page is still
    // built with its pictures.
    in.placeholdersOnly = app.isNoImage() && app.netWorkStatus <= 1;
    in.placeholderFile = "file://" + (hv::Image::resourceDirectory() / "placeholder.png").string();
    in.stylesheetFile = DocumentPage::stylesheetIn(app.cacheDirectory);
    DocumentPage page = DocumentPage::build(in);
    photosArray_ = std::move(page.photos);
    myWebView->loadHTMLString(page.html);
    tableView()->reloadData();
}

void ActivityDetailTableViewController::webViewDidFinishLoad(hv::WebView& web) {
    // The text size is changed before the height is read, since smaller text makes the body lower.
    web.stringByEvaluatingJavaScript("document.getElementsByTagName('body')[0].style.webkitTextSizeAdjust= '80%'");
    // The script's answer is text. atof reads its leading number, so "640" gives a frame 670 high,
    // and text without a number counts as 0 and leaves 30.
    double h = std::atof(web.stringByEvaluatingJavaScript("document.body.offsetHeight").c_str());
    hv::Rect f = web.frame();
    web.setFrame(hv::Rect(f.x(), f.y(), f.width(), h + 30));
    // Row 2 takes its height from the web view's frame, so the table has to ask again now that the
    // frame has changed.
    tableView()->reloadData();
}

// Returning false keeps the web view on the current page. Pictures are handled first, then
// attachment links; whatever neither branch has settled is left to ServerPages::mayOpen.
bool ActivityDetailTableViewController::shouldStartLoadWithRequest(hv::WebView&, const std::string& url,
                                                                   hv::WebNavigationType) {
    if (url.find("pic://") != std::string::npos) {
        largeImage(std::to_string(DocumentPage::pictureIndex(url)));
        return false;  // no page behind this scheme
    }
    if (url.find(kAttachmentFolder) != std::string::npos) {
        const std::string& campus = AppDelegate::shared().baseUrlStr;
        // Attachments come from the campus server only.
        if (!DocumentAttachment::onCampusServer(url, campus)) {
            HV_LOG("ActivityDetail: not an attachment of the campus server: " + hv::Log::excerpt(url));
            return false;
        }
        // A link that counts as a file, or that is not a page, goes to the cache and preview. An
        // attachment that is a page falls through and is treated like an ordinary link.
        if (DocumentAttachment::opensAsFile(url, kAttachmentFolder, campus) || !DocumentAttachment::isPage(url)) {
            openAttachment(url);
            return false;
        }
    }
    return ServerPages::mayOpen(url);
}

void ActivityDetailTableViewController::largeImage(const std::string& text) {
    // The index arrives as text and is parsed by the same function that read it from the link,
    // which is why a "?" is put in front: "3" becomes "?3".
    std::size_t index = DocumentPage::pictureIndex("?" + text);
    auto browser = PhotoBrowser::openingAt(std::weak_ptr<PhotoBrowserDataSource>(hv::sharedFrom(this)), index, false);
    if (auto* nav = navigationController()) nav->pushViewController(browser, true);
}

std::optional<PhotoBrowserPhoto> ActivityDetailTableViewController::photoBrowserPhotoAtIndex(PhotoBrowser&,
                                                                                           std::size_t index) {
    // Valid indexes run from 0 to one below the count given by numberOfPhotosInPhotoBrowser; with
    // three photos, index 3 yields no photo.
    if (index >= photosArray_.size()) return std::nullopt;
    return PhotoBrowserPhoto{nullptr, photosArray_[index]};
}

void ActivityDetailTableViewController::openAttachment(const std::string& url) {
    const auto& app = AppDelegate::shared();
    auto file = DocumentAttachment::cachePath(url, app.cacheDirectory, app.baseUrlStr);
    if (!file) {
        HV_LOG("ActivityDetail: no cache file for " + hv::Log::excerpt(url));
        return;
    }
    // A copy of the last seven days opens at once; an older one is fetched again.
    if (!MixUtil::isNeedDownLoad(*file)) {
        // The cached copy is shown without a network check, so it opens offline too.
        setupDocumentControllerWithURL(*file);
        return;
    }
    if (!NetworkCheck::isReachable()) return;
    auto busy = BusyOverlay::make("加載中...")->begin();
    // The path is copied for the callback, which must not depend on a local variable of this
    // function.
    std::string saved = *file;
    // A failed download opens nothing; the overlay goes either way.
    MixUtil::downLoadFile(url, saved, hv::guarded(this, [this, saved, busy] {
                              setupDocumentControllerWithURL(saved);
                              busy->end();
                          }),
                          [busy] { busy->end(); });
}

void ActivityDetailTableViewController::setupDocumentControllerWithURL(const std::string& file) {
    // The controller passes itself as delegate and names itself as the host of the preview in
    // documentInteractionControllerViewControllerForPreview.
    DocumentAttachment::preview(docInteractionController_, file, hv::sharedFrom(this));
}

/*
 * Finds the cache file of a description, downloads it when needed and places its text in the web
 * view. load() reaches show() either directly or through the download's completion, so the text is
 * read from disk both ways. show() and showHtml() raise placing_ only around loadHTMLString(), and
 * shouldStartLoadWithRequest() answers with that flag.
 */
#include "mall/goods/GoodsDescriptionLoader.h"

#include <fstream>
#include <iterator>

#include "core/AppConfig.h"
#include "core/AppDelegate.h"
#include "core/MixUtil.h"
#include "core/NetworkCheck.h"
#include "core/ServerRequest.h"
#include "platform/core/Guarded.h"
#include "platform/foundation/Text.h"

std::shared_ptr<GoodsDescriptionLoader> GoodsDescriptionLoader::make(std::shared_ptr<hv::WebView> webView) {
    auto loader = std::make_shared<GoodsDescriptionLoader>();
    loader->webView_ = webView;
    webView->setDelegate(loader);
    return loader;
}

std::string GoodsDescriptionLoader::urlFor(const std::string& descFileUrl) {
    return ServerRequest::joinUrl(AppConfig::shared().contentServer + "/vlhb/" + AppDelegate::shared().baseDownLoadPathStr,
                                  descFileUrl);
}

// The body goes in unescaped because it is itself HTML. The stylesheet path is appended without a
// separator, so baseUrlStr has to end in a slash.
std::string GoodsDescriptionLoader::page(const std::string& body) {
    // The policy keeps a published fragment's scripts from running in the app.
    return "<!DOCTYPE html><html><head>"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0, maximum-scale=1.0, user-scalable=no\">"
           "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">"
           "<meta http-equiv=\"Content-Security-Policy\" content=\"script-src 'none'\">"
           "<link rel=\"stylesheet\" href=\"" +
           AppDelegate::shared().baseUrlStr + "resources/shopDesc.css\">"
           "<title>商品詳情</title></head><body>" +
           body + "</body></html>";
}

void GoodsDescriptionLoader::load(const std::string& descFileUrl) {
    // The network check comes before the cache lookup, so offline even a cached description is not
    // placed.
    if (descFileUrl.empty() || !NetworkCheck::isOnline()) return;
    auto local = MixUtil::cachePathFor(AppDelegate::shared().cacheDirectory, descFileUrl);
    if (!local) return;
    const std::string file = *local;
    if (!MixUtil::isNeedDownLoad(file)) {
        show(file);
        return;
    }
    // The completion holds its own copy of the path and does not depend on this call's locals.
    MixUtil::downLoadFile(urlFor(descFileUrl), file, hv::guarded(this, [this, file] { show(file); }),
                          hv::guarded(this, [] { MixUtil::showError(kDownloadFailed); }));
}

void GoodsDescriptionLoader::show(const std::string& file) {
    auto webView = webView_.lock();
    if (!webView) return;
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Text that is not UTF-8 leaves the view as it was.
    auto text = hv::Text::decode(bytes, hv::TextEncoding::UTF8);
    // A file that could not be opened has its fail bit set without the end-of-file bit, so it
    // stops here and the view keeps its content.
    if (!in.good() && !in.eof()) return;
    if (!text) return;
    // The flag is up only during the call, so this relies on the web view asking its delegate
    // before loadHTMLString() returns.
    placing_ = true;
    webView->loadHTMLString(page(*text));
    placing_ = false;
}

void GoodsDescriptionLoader::showHtml(const std::string& html) {
    auto webView = webView_.lock();
    if (!webView) return;
    placing_ = true;
    webView->loadHTMLString(html);
    placing_ = false;
}

bool GoodsDescriptionLoader::shouldStartLoadWithRequest(hv::WebView&, const std::string&, hv::WebNavigationType) {
    // Only the page placed here; a link or a picture's handler opens nothing.
    return placing_;
}

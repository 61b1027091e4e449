#pragma once
#include <memory>
#include <string>

#include "platform/ui/WebView.h"

// Shows a goods description, an HTML fragment the shop published on the content
// server below its download folder, in a web view: fetched into the cache under its
// whole relative path and kept there for seven days, placed in the page template
// (the server's "resources/shopDesc.css"), with scripts barred and every link
// refused. Without a network nothing is loaded and nothing is said.
class GoodsDescriptionLoader : public hv::WebViewDelegate, public std::enable_shared_from_this<GoodsDescriptionLoader> {
public:
    static constexpr const char* kDownloadFailed = "文件下載失敗！";

    // The loader becomes `webView`'s delegate.
    static std::shared_ptr<GoodsDescriptionLoader> make(std::shared_ptr<hv::WebView> webView);

    // Loads the description at `descFileUrl` (relative to the download folder).
    void load(const std::string& descFileUrl);

    // Shows `html` as it stands, without the template (a page's own note).
    void showHtml(const std::string& html);

    // The content server's address of a description file.
    static std::string urlFor(const std::string& descFileUrl);
    // The page around a description's text.
    static std::string page(const std::string& body);

    bool shouldStartLoadWithRequest(hv::WebView&, const std::string& url, hv::WebNavigationType type) override;

private:
    void show(const std::string& file);

    std::weak_ptr<hv::WebView> webView_;
    bool placing_ = false;  // the loader's own page is going in
};

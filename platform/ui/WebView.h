#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace hv {

class WebView;
class ScrollView;

enum class WebNavigationType { LinkClicked, FormSubmitted, BackForward, Reload, FormResubmitted, Other };

// All optional; by default every navigation is allowed.
class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    virtual bool shouldStartLoadWithRequest(WebView&, const std::string& url, WebNavigationType type) { return true; }
    virtual void webViewDidStartLoad(WebView&) {}
    virtual void webViewDidFinishLoad(WebView&) {}
    virtual void webViewDidFailLoad(WebView&, const std::string& error) {}
};

// A page of HTML. Nothing is rendered and scripts never run: the view keeps what it
// was given, asks its delegate before every navigation (including links activated
// through `activateLink`), and offers the page's visible text and links, parsed
// with a real HTML parser, for the text front end. Pages are fetched only through a
// loader installed with `setLoader`; without one a request loads an empty page.
// Did-finish (or did-fail) arrives on the main run loop after the load starts.
class WebView : public View {
public:
    // An anchor with an href, or a picture with an onclick handler (`script` set,
    // `href` empty, `src` its address and `text` its alternative text).
    struct Link {
        std::string text;
        std::string href;  // as written in the page
        std::string script = {};
        std::string src = {};
        bool operator==(const Link&) const = default;
    };
    // Fetches `url` and calls `done` with the page or with an error text.
    using Loader = std::function<void(const std::string& url,
                                      std::function<void(std::optional<std::string> html, std::string error)> done)>;

    WebView();
    explicit WebView(Rect frame);
    ~WebView() override;
    const char* kind() const override { return "WebView"; }

    std::shared_ptr<WebViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<WebViewDelegate> d) { delegate_ = std::move(d); }

    // Returns false when the delegate refused the load.
    bool loadHTMLString(const std::string& html, const std::string& baseUrl = {});
    bool loadRequest(const std::string& url);
    // The user follows link `index` of `links()`; false when there is no such link
    // or the delegate refuses. An allowed link is recorded and loaded. A tapped
    // picture's onclick handler runs through `runTapScript`.
    bool activateLink(std::size_t index);
    void stopLoading();
    void reload();
    // The back/forward list: every load the view started, links and requests alike;
    // a new load drops the entries ahead of the current one.
    bool canGoBack() const;
    bool canGoForward() const;
    // Load the previous / next entry (navigation type BackForward); false when there
    // is none or the delegate refuses.
    bool goBack();
    bool goForward();

    const std::string& html() const { return html_; }
    const std::string& url() const { return url_; }
    const std::string& baseUrl() const { return baseUrl_; }
    bool isLoading() const { return loading_; }
    // Every navigation the view carried out, in order (urls; "about:blank" for HTML without a base).
    const std::vector<std::string>& navigations() const { return navigations_; }

    // Scripts are recorded and not run; the result is always "".
    std::string stringByEvaluatingJavaScript(const std::string& script);
    const std::vector<std::string>& evaluatedScripts() const { return scripts_; }

    bool scalesPageToFit() const { return scalesPageToFit_; }
    void setScalesPageToFit(bool s) { scalesPageToFit_ = s; }
    const std::shared_ptr<ScrollView>& scrollView() const { return scrollView_; }

    // The page's visible text: block elements on their own lines, white space
    // collapsed, script/style/head content left out.
    const std::string& text() const { return text_; }
    const std::vector<Link>& links() const { return links_; }
    // `href` made absolute against the page's URL (scheme, host and path joining).
    std::string resolve(const std::string& href) const;

    static void setLoader(Loader loader);

    // The two click handlers pages give pictures, since no script engine runs here:
    // "window.location.href='URL'" navigates (asking the delegate, as a link does),
    // and "if(this.src!='A'){this.alt='B';this.src='A';}" swaps the picture in place.
    // A leading statement label ("javascript:") is skipped; any other script is only
    // recorded. False when nothing happened.
    bool runTapScript(std::size_t index);

    // Extracts text and links from HTML (exposed for reuse by the renderer and tests).
    static std::pair<std::string, std::vector<Link>> parse(const std::string& html);

private:
    void startLoad(const std::string& url, std::optional<std::string> html);
    bool navigate(const std::string& target);
    void finish(std::uint64_t generation, std::optional<std::string> html, const std::string& error);
    struct HistoryEntry {
        std::string url, baseUrl;
        std::optional<std::string> html;
    };
    void record(HistoryEntry entry);
    bool goTo(std::size_t index);

    std::weak_ptr<WebViewDelegate> delegate_;
    std::string html_, url_, baseUrl_, text_;
    std::vector<Link> links_;
    std::vector<std::string> navigations_, scripts_;
    bool loading_ = false, scalesPageToFit_ = false;
    std::uint64_t generation_ = 0;
    std::shared_ptr<ScrollView> scrollView_;
    std::vector<HistoryEntry> history_;
    std::size_t historyIndex_ = 0;  // the current entry, when there is one
};

}  // namespace hv

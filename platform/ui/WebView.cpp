/*
 * Turns HTML into plain text plus a list of links, and runs page loads with a history and no
 * script engine. A load first asks the delegate, then goes through `record` and `startLoad`, and
 * its result comes back through the run loop to `finish`, which parses the page and replaces text
 * and links together. The generation counter ties these steps: each new load or stop raises it, so
 * late answers to an older load are dropped. Parsing first flattens overly nested markup, then
 * walks the Gumbo tree. A tapped link returns to the load path through `resolve` and `navigate`,
 * or runs as one of two recognised script shapes.
 */
#include "platform/ui/WebView.h"

#include <gumbo.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>
#include <sstream>
#include <string_view>

#include "platform/core/RunLoop.h"
#include "platform/ui/ScrollView.h"

namespace hv {

namespace {

// One loader shared by every web view, created on first use. It stays empty until `setLoader` is
// called, and `startLoad` checks for that.
WebView::Loader& loader() {
    static WebView::Loader l;
    return l;
}

// Elements that begin and end on a line of their own: `enter` and `leave` put a newline on either
// side. Table cells are absent on purpose of the row layout, since `leave` separates them by a
// space within the line of their row.
bool isBlock(GumboTag t) {
    switch (t) {
        case GUMBO_TAG_P: case GUMBO_TAG_DIV: case GUMBO_TAG_LI: case GUMBO_TAG_UL: case GUMBO_TAG_OL:
        case GUMBO_TAG_H1: case GUMBO_TAG_H2: case GUMBO_TAG_H3: case GUMBO_TAG_H4: case GUMBO_TAG_H5: case GUMBO_TAG_H6:
        case GUMBO_TAG_TABLE: case GUMBO_TAG_TR: case GUMBO_TAG_SECTION: case GUMBO_TAG_ARTICLE: case GUMBO_TAG_HEADER:
        case GUMBO_TAG_FOOTER: case GUMBO_TAG_NAV: case GUMBO_TAG_ASIDE: case GUMBO_TAG_BLOCKQUOTE: case GUMBO_TAG_PRE:
        case GUMBO_TAG_HR: case GUMBO_TAG_FORM: case GUMBO_TAG_DL: case GUMBO_TAG_DT: case GUMBO_TAG_DD:
        case GUMBO_TAG_FIGURE: case GUMBO_TAG_FIGCAPTION: case GUMBO_TAG_ADDRESS: case GUMBO_TAG_CENTER:
        case GUMBO_TAG_BODY: case GUMBO_TAG_MAIN: case GUMBO_TAG_FIELDSET: case GUMBO_TAG_CAPTION:
            return true;
        default:
            return false;
    }
}

bool isHidden(GumboTag t) {
    return t == GUMBO_TAG_SCRIPT || t == GUMBO_TAG_STYLE || t == GUMBO_TAG_HEAD || t == GUMBO_TAG_NOSCRIPT ||
           t == GUMBO_TAG_TEMPLATE || t == GUMBO_TAG_TITLE;
}

// Compares single bytes without the locale, so the bytes of a UTF-8 non-breaking space are not
// white space here and stay in the text.
bool isSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Appends text with runs of white space turned into one space.
void appendCollapsed(std::string& out, const char* text) {
    for (const char* p = text; *p; ++p) {
        if (isSpace(static_cast<unsigned char>(*p))) {
            // Looks at the end of `out`, not at the previous input byte, so runs collapse across
            // text nodes too: "a " followed by "  b" gives "a b". No space is written at the start
            // of the output or of a line.
            if (!out.empty() && out.back() != ' ' && out.back() != '\n') out.push_back(' ');
        } else {
            out.push_back(*p);
        }
    }
}

// How deep a page's elements may nest. The HTML parser checks the open elements at
// every tag, so a page nested tens of thousands deep would take minutes (and its tree
// is freed by recursion); real pages stay far below this.
constexpr int kMaxNesting = 128;

// These have no end tag, so counting them would raise the depth with nothing to lower it again.
// Names are expected in lower case, as `nameAt` returns them.
bool isVoid(std::string_view name) {
    static const std::set<std::string_view> names = {"area", "base", "br", "col", "embed", "hr", "img", "input",
                                                     "link", "meta", "param", "source", "track", "wbr"};
    return names.count(name) > 0;
}

// Elements whose end tag may be left out: the next one closes them, so they do not deepen.
bool endsItself(std::string_view name) {
    static const std::set<std::string_view> names = {"p", "li", "dt", "dd", "tr", "td", "th", "option", "optgroup",
                                                     "thead", "tbody", "tfoot", "colgroup", "rp", "rt"};
    return names.count(name) > 0;
}

// Inside these a '<' is text. Without the check, a script that builds markup in a string would
// shift the nesting counters.
bool holdsRawText(std::string_view name) {
    return name == "script" || name == "style" || name == "textarea" || name == "title" || name == "xmp" ||
           name == "iframe" || name == "noembed" || name == "noframes";
}

// The page with the start tags that nest past kMaxNesting left out, with their end
// tags; their text stays, so the page still shows, only flatter.
std::string withNestingCapped(const std::string& html) {
    // Each nesting level needs a '<' of its own, so a page with at most 128 of them cannot go past
    // the limit and is returned unchanged.
    if (std::count(html.begin(), html.end(), '<') <= kMaxNesting) return html;
    std::string out;
    out.reserve(html.size());
    // `depth` counts the open tags that were copied, `excess` the open ones left out. With 130
    // nested divs, 128 are copied and `excess` reaches 2; the first two end tags are then dropped,
    // and the other 128 are copied and bring `depth` back to 0.
    int depth = 0, excess = 0;
    std::size_t i = 0;
    auto nameAt = [&](std::size_t at) {
        std::string name;
        while (at < html.size() && (std::isalnum(static_cast<unsigned char>(html[at])) || html[at] == '-'))
            name.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(html[at++]))));
        return name;
    };
    // The end of a tag, past its '>' (quoted values may hold one).
    auto tagEnd = [&](std::size_t at) {
        char quote = 0;
        for (; at < html.size(); ++at) {
            char c = html[at];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                return at + 1;
            }
        }
        // A tag that is never closed runs to the end of the page, so the caller's index still
        // moves forward and the loop ends.
        return html.size();
    };
    while (i < html.size()) {
        std::size_t lt = html.find('<', i);
        // A '<' as the very last character starts no tag; the append after the loop copies it with
        // the rest.
        if (lt == std::string::npos || lt + 1 >= html.size()) break;
        // The text before a tag is copied before deciding on the tag, which is why leaving a tag
        // out never loses text.
        out.append(html, i, lt - i);
        char next = html[lt + 1];
        if (html.compare(lt, 4, "<!--") == 0) {
            // The search starts past the opening mark, and an unclosed comment takes the rest of
            // the page. Tags inside comments thus never reach the counters.
            std::size_t end = html.find("-->", lt + 4);
            end = end == std::string::npos ? html.size() : end + 3;
            out.append(html, lt, end - lt);
            i = end;
        } else if (next == '!' || next == '?') {
            std::size_t end = tagEnd(lt);
            out.append(html, lt, end - lt);
            i = end;
        } else if (next == '/') {
            std::size_t end = tagEnd(lt);
            std::string name = nameAt(lt + 2);
            if (!name.empty() && !isVoid(name) && !endsItself(name) && excess > 0) {
                --excess;  // the end of a start tag left out
            } else {
                if (!name.empty() && !isVoid(name) && !endsItself(name) && depth > 0) --depth;
                out.append(html, lt, end - lt);
            }
            i = end;
        } else if (std::isalpha(static_cast<unsigned char>(next))) {
            std::size_t end = tagEnd(lt);
            std::string name = nameAt(lt + 1);
            bool closed = end >= 2 && html[end - 2] == '/';
            bool deepens = !isVoid(name) && !endsItself(name) && !closed;
            if (deepens && depth >= kMaxNesting) {
                ++excess;
            } else {
                if (deepens) ++depth;
                out.append(html, lt, end - lt);
            }
            i = end;
            if (holdsRawText(name) && !closed) {
                // Up to its end tag the content is text, whatever it looks like.
                std::size_t stop = i;
                for (;;) {
                    stop = html.find("</", stop);
                    // `nameAt` lowers the case, so an upper-case end tag also matches. Other end
                    // tags in the content are stepped over.
                    if (stop == std::string::npos || nameAt(stop + 2) == name) break;
                    stop += 2;
                }
                stop = stop == std::string::npos ? html.size() : stop;
                out.append(html, i, stop - i);
                // Stops in front of the end tag, so the next turn handles it like any other and
                // the counters stay in step with the start tag.
                i = stop;
            }
        } else {
            // A '<' before a space or digit, as in "a < b", is plain text.
            out.push_back('<');
            i = lt + 1;
        }
    }
    if (i < html.size()) out.append(html, i, std::string::npos);
    return out;
}

// An element being walked: its children still to visit and where its text began.
struct OpenElement {
    const GumboNode* node;
    const GumboVector* children;
    unsigned next;
    // Offset into the output, taken after the block's own newline; `leave` cuts a link's text from
    // here.
    std::size_t start;
    GumboTag tag;
    bool block;
};

// Text and links of one node; an element with children to visit is pushed instead.
void enter(const GumboNode* node, std::string& out, std::vector<WebView::Link>& links,
           std::vector<OpenElement>& open) {
    if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_CDATA || node->type == GUMBO_NODE_WHITESPACE) {
        appendCollapsed(out, node->v.text.text);
        return;
    }
    if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_DOCUMENT && node->type != GUMBO_NODE_TEMPLATE) return;
    // A document and an element keep their children in different members of the node's union, so
    // the type decides which may be read. For the same reason a document gets the unknown tag
    // below.
    const GumboVector* children = node->type == GUMBO_NODE_DOCUMENT ? &node->v.document.children : &node->v.element.children;
    GumboTag tag = node->type == GUMBO_NODE_DOCUMENT ? GUMBO_TAG_UNKNOWN : node->v.element.tag;
    // Returning without a push skips the whole subtree, links included.
    if (node->type == GUMBO_NODE_ELEMENT && isHidden(tag)) return;
    if (tag == GUMBO_TAG_IMG) {
        const GumboAttribute* onclick = gumbo_get_attribute(&node->v.element.attributes, "onclick");
        if (onclick) {
            const GumboAttribute* alt = gumbo_get_attribute(&node->v.element.attributes, "alt");
            const GumboAttribute* src = gumbo_get_attribute(&node->v.element.attributes, "src");
            // A tappable image becomes a link with an empty href and a script, which
            // `activateLink` uses to tell the two kinds apart. Its alt text goes into the link
            // only, not into the page text.
            links.push_back({alt ? alt->value : "", "", onclick->value, src ? src->value : ""});
        }
        return;
    }
    if (tag == GUMBO_TAG_BR) {
        out.push_back('\n');
        return;
    }
    bool block = isBlock(tag);
    if (block) out.push_back('\n');
    // The newline must be written before `out.size()` is read, or the element's text would start
    // with it.
    open.push_back({node, children, 0, out.size(), tag, block});
}

// Runs once all children have been walked, so everything in `out` from `start` on belongs to this
// element. Links are therefore listed in the order their elements close. An anchor without href
// gives none.
void leave(const OpenElement& element, std::string& out, std::vector<WebView::Link>& links) {
    if (element.tag == GUMBO_TAG_A) {
        if (const GumboAttribute* href = gumbo_get_attribute(&element.node->v.element.attributes, "href")) {
            std::string text;
            // Flattens the newlines that inner blocks wrote: "a", then a div holding "b", reads "a
            // b" as link text.
            appendCollapsed(text, out.substr(element.start).c_str());
            while (!text.empty() && (text.back() == ' ' || text.back() == '\n')) text.pop_back();
            while (!text.empty() && (text.front() == ' ' || text.front() == '\n')) text.erase(text.begin());
            for (auto& c : text)
                if (c == '\n') c = ' ';
            links.push_back({text, href->value});
        }
    }
    if (element.block) out.push_back('\n');
    else if (element.tag == GUMBO_TAG_TD || element.tag == GUMBO_TAG_TH) out.push_back(' ');
}

// Walks the tree with a stack of its own: a page nested thousands deep must not
// exhaust the thread's stack.
void walk(const GumboNode* root, std::string& out, std::vector<WebView::Link>& links) {
    std::vector<OpenElement> open;
    enter(root, out, links, open);
    while (!open.empty()) {
        OpenElement& top = open.back();
        if (top.next < top.children->length) {
            // `top` may move once a child is pushed.
            const auto* child = static_cast<const GumboNode*>(top.children->data[top.next++]);
            enter(child, out, links, open);
            continue;
        }
        // Copied because `pop_back` destroys the entry that `top` refers to.
        OpenElement done = top;
        open.pop_back();
        leave(done, out, links);
    }
}

}  // namespace

WebView::WebView() : WebView(Rect()) {}

WebView::WebView(Rect frame) : View(frame) {
    // The origin is 0,0 because a subview's frame is in this view's coordinates, not those of the
    // parent.
    scrollView_ = std::make_shared<ScrollView>(Rect(0, 0, frame.width(), frame.height()));
    addSubview(scrollView_);
}

WebView::~WebView() = default;

// Replaces the loader for all web views. Loads already handed to the former loader can still
// deliver through their callback.
void WebView::setLoader(Loader l) { loader() = std::move(l); }

std::pair<std::string, std::vector<WebView::Link>> WebView::parse(const std::string& html) {
    std::string raw;
    std::vector<Link> links;
    // Kept in a local because the Gumbo tree points into the buffer it parsed; it must outlive the
    // output.
    const std::string capped = withNestingCapped(html);
    GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, capped.data(), capped.size());
    if (output) {
        walk(output->document, raw, links);
        gumbo_destroy_output(&kGumboDefaultOptions, output);
    }
    // One line per block: trim each, collapse spaces, drop empty lines.
    std::string text;
    // The walk writes newlines freely, and nested blocks leave several in a row. Two paragraphs
    // "One  two" and "Three" with an empty one between them end up as "One two" and "Three" on
    // adjacent lines.
    std::istringstream in(raw);
    std::string line;
    while (std::getline(in, line)) {
        std::string clean;
        appendCollapsed(clean, line.c_str());
        while (!clean.empty() && clean.back() == ' ') clean.pop_back();
        if (clean.empty()) continue;
        if (!text.empty()) text.push_back('\n');
        text += clean;
    }
    return {text, links};
}

bool WebView::loadHTMLString(const std::string& html, const std::string& baseUrl) {
    std::string url = baseUrl.empty() ? "about:blank" : baseUrl;
    // Holds the view through the delegate calls, which may release its last other owner.
    auto keep = weak_from_this().lock();
    // Asked before anything changes: a refusal leaves the history, the base URL and the current
    // page as they were.
    if (auto d = delegate(); d && !d->shouldStartLoadWithRequest(*this, url, WebNavigationType::Other)) return false;
    baseUrl_ = baseUrl;
    // The markup is stored with the entry, so going back to this page needs no loader.
    record({url, baseUrl, html});
    startLoad(url, html);
    return true;
}

bool WebView::loadRequest(const std::string& url) {
    auto keep = weak_from_this().lock();
    if (auto d = delegate(); d && !d->shouldStartLoadWithRequest(*this, url, WebNavigationType::Other)) return false;
    // With no base URL, `resolve` falls back to the address of the page itself.
    baseUrl_.clear();
    record({url, {}, std::nullopt});
    startLoad(url, std::nullopt);
    return true;
}

// True means that a load started or an image was swapped. The index refers to the links of the
// last page that finished.
bool WebView::activateLink(std::size_t index) {
    if (index >= links_.size() || !isActionable()) return false;
    if (!links_[index].script.empty()) return runTapScript(index);
    return navigate(resolve(links_[index].href));
}

namespace {

// The text between the quotes that follow `prefix` at `pos`; nothing when absent.
std::optional<std::string> quotedAfter(const std::string& s, std::size_t& pos, const std::string& prefix) {
    // `pos` must not lie beyond the end of `s`, or `compare` throws. It moves only on success, to
    // just past the closing quote, so the caller can go on matching from there.
    if (s.compare(pos, prefix.size(), prefix) != 0) return std::nullopt;
    std::size_t start = pos + prefix.size();
    if (start >= s.size() || s[start] != '\'') return std::nullopt;
    ++start;
    std::size_t end = s.find('\'', start);
    if (end == std::string::npos) return std::nullopt;
    pos = end + 1;
    return s.substr(start, end - start);
}

// Lets scripts be matched against fixed text however they are spaced, while quoted values keep
// their spaces: "this.alt = 'a b'" becomes "this.alt='a b'".
std::string withoutSpaces(const std::string& s) {
    std::string out;
    bool quoted = false;
    for (char c : s) {
        if (c == '\'') quoted = !quoted;
        if (!quoted && isSpace(static_cast<unsigned char>(c))) continue;
        out.push_back(c);
    }
    return out;
}

}  // namespace

// Understands two shapes: setting `window.location.href`, and an `if` on `this.src` that sets
// `this.alt` and then `this.src`. Anything else returns false, but is still noted in `scripts_` in
// its original spelling.
bool WebView::runTapScript(std::size_t index) {
    if (index >= links_.size()) return false;
    std::string script = withoutSpaces(links_[index].script);
    scripts_.push_back(links_[index].script);
    // A statement label such as "javascript:" before the code.
    std::size_t label = 0;
    while (label < script.size() && (std::isalnum(static_cast<unsigned char>(script[label])) || script[label] == '_'))
        ++label;
    // For "javascript:" the scan stops at index 10 and the code starts at 11. For
    // "window.location" it stops at a dot, so there is no label and matching starts at 0.
    std::size_t pos = (label > 0 && label < script.size() && script[label] == ':') ? label + 1 : 0;

    std::size_t at = pos;
    if (auto target = quotedAfter(script, at, "window.location.href=")) return navigate(resolve(*target));
    at = pos;
    auto test = quotedAfter(script, at, "if(this.src!=");
    if (!test || script.compare(at, 2, "){") != 0) return false;
    at += 2;
    auto alt = quotedAfter(script, at, "this.alt=");
    if (!alt || script.compare(at, 1, ";") != 0) return false;
    ++at;
    auto src = quotedAfter(script, at, "this.src=");
    // The script's own condition: when the image already shows the tested source, nothing changes.
    // Otherwise only the link entry is updated, not `html_`, so parsing the page again restores
    // the first image.
    if (!src || links_[index].src == *test) return false;
    links_[index].text = *alt;
    links_[index].src = *src;
    return true;
}

bool WebView::navigate(const std::string& target) {
    auto keep = weak_from_this().lock();
    if (auto d = delegate(); d && !d->shouldStartLoadWithRequest(*this, target, WebNavigationType::LinkClicked)) return false;
    baseUrl_.clear();
    record({target, {}, std::nullopt});
    startLoad(target, std::nullopt);
    return true;
}

void WebView::record(HistoryEntry entry) {
    // Loading a page after going back drops the entries ahead: A, B, C at index 0 plus D becomes
    // A, D at index 1. An empty history is skipped, since resizing it would add a blank entry.
    if (!history_.empty()) history_.resize(historyIndex_ + 1);
    history_.push_back(std::move(entry));
    historyIndex_ = history_.size() - 1;
}

bool WebView::canGoBack() const { return !history_.empty() && historyIndex_ > 0; }
bool WebView::canGoForward() const { return historyIndex_ + 1 < history_.size(); }
bool WebView::goBack() { return canGoBack() && goTo(historyIndex_ - 1); }
bool WebView::goForward() { return canGoForward() && goTo(historyIndex_ + 1); }

// The index must be valid; `goBack` and `goForward` check it. Nothing is recorded, so the entries
// on both sides stay reachable.
bool WebView::goTo(std::size_t index) {
    // A copy, because the delegate may start another load that resizes `history_`.
    HistoryEntry entry = history_[index];
    auto keep = weak_from_this().lock();
    if (auto d = delegate(); d && !d->shouldStartLoadWithRequest(*this, entry.url, WebNavigationType::BackForward))
        return false;
    historyIndex_ = index;
    baseUrl_ = entry.baseUrl;
    startLoad(entry.url, entry.html);
    return true;
}

// Does not ask the delegate for permission and adds no history entry. The delegate still hears the
// start and the end.
void WebView::reload() {
    if (url_.empty()) return;
    if (!baseUrl_.empty() || url_ == "about:blank") startLoad(url_, html_);
    else startLoad(url_, std::nullopt);
}

void WebView::stopLoading() {
    ++generation_;  // a pending finish is dropped
    loading_ = false;
}

void WebView::startLoad(const std::string& url, std::optional<std::string> html) {
    url_ = url;
    navigations_.push_back(url);
    loading_ = true;
    // Taken before the delegate is told: if it starts another load from that call, this one
    // already carries an older number and its result is ignored.
    std::uint64_t gen = ++generation_;
    if (auto d = delegate()) d->webViewDidStartLoad(*this);
    std::weak_ptr<View> weak = weak_from_this();
    auto deliver = [weak, gen](std::optional<std::string> page, std::string error) {
        // Posted even when the page is at hand, so `finish` never runs inside the call that
        // started the load. The weak pointer lets the view go away while a loader is still
        // working.
        RunLoop::main().post([weak, gen, page = std::move(page), error = std::move(error)] {
            if (auto self = std::static_pointer_cast<WebView>(weak.lock())) self->finish(gen, page, error);
        });
    };
    // Given markup bypasses the loader. With no loader set, the load finishes as an empty page,
    // not as a failure.
    if (html) deliver(std::move(html), {});
    else if (loader()) loader()(url, deliver);
    else deliver(std::string(), {});
}

void WebView::finish(std::uint64_t generation, std::optional<std::string> html, const std::string& error) {
    if (generation != generation_) return;  // a newer load or a stop replaced this one
    loading_ = false;
    // No page means failure, while an empty string is a valid page. The text and links of the
    // previous page stay in place.
    if (!html) {
        if (auto d = delegate()) d->webViewDidFailLoad(*this, error);
        return;
    }
    html_ = std::move(*html);
    auto [text, links] = parse(html_);
    text_ = std::move(text);
    links_ = std::move(links);
    // Told last, so the delegate already finds the new text and links and `loading_` false.
    if (auto d = delegate()) d->webViewDidFinishLoad(*this);
}

// Nothing is evaluated: the script is only noted, and the result is an empty string for every
// input.
std::string WebView::stringByEvaluatingJavaScript(const std::string& script) {
    scripts_.push_back(script);
    return {};
}

std::string WebView::resolve(const std::string& href) const {
    std::string base = !baseUrl_.empty() ? baseUrl_ : url_;
    auto schemeEnd = href.find(':');
    auto slash = href.find('/');
    // A colon counts as a scheme only before the first slash: "mailto:x" is absolute, "a/b:c" is
    // not.
    if (schemeEnd != std::string::npos && (slash == std::string::npos || schemeEnd < slash)) return href;  // absolute
    auto baseScheme = base.find("://");
    if (baseScheme == std::string::npos || href.empty()) return href;
    // Takes over the scheme only: with "https" the separator is at index 5, so the first 6
    // characters, "https:", are kept.
    if (href.rfind("//", 0) == 0) return base.substr(0, baseScheme + 1) + href;
    // Searches past the two slashes of the separator, so the first hit is the start of the path.
    auto hostEnd = base.find('/', baseScheme + 3);
    std::string origin = hostEnd == std::string::npos ? base : base.substr(0, hostEnd);
    if (href[0] == '/') return origin + href;
    if (href[0] == '#' || href[0] == '?') {
        auto cut = base.find(href[0] == '#' ? '#' : '?');
        return (cut == std::string::npos ? base : base.substr(0, cut)) + href;
    }
    // Keeps the base up to its last slash: path /a/b.html with "c.html" gives /a/c.html. A base
    // with no path gets the slash added, as its last one belongs to the scheme.
    std::string dir = hostEnd == std::string::npos ? origin + "/" : base.substr(0, base.rfind('/') + 1);
    return dir + href;
}

}  // namespace hv

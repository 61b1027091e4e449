#include "ui/documents/DocumentPage.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "core/MixUtil.h"
#include "core/ServerDate.h"
#include "platform/core/Log.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/Record.h"
#include "platform/foundation/TextReplacer.h"

namespace {

const char* kStylesheet =
    "body{font-size:16px;line-height:1.6;margin:10px;color:#333}"
    ".title{font-size:20px;font-weight:bold;margin-bottom:6px}"
    ".time{font-size:12px;color:#999;margin-bottom:10px}";

std::string attr(const std::string& s) { return DocumentPage::escapeHtml(s); }

// A server path inside a quoted script text: quotes and the characters that could
// end the text or the attribute are percent-encoded, so the path stays one text.
std::string scriptSafeUrl(const std::string& url) {
    // Percent-encoding is used here because entities would not last: the browser decodes "&#39;"
    // in an onclick value before it runs the script, and the quote would then end the text. "%27"
    // passes through that step unchanged.
    std::string out;
    for (char c : url) {
        switch (c) {
            case '\'': out += "%27"; break;
            case '"': out += "%22"; break;
            case '\\': out += "%5C"; break;
            case '<': out += "%3C"; break;
            case '>': out += "%3E"; break;
            case '\n': out += "%0A"; break;
            case '\r': out += "%0D"; break;
            default: out.push_back(c);
        }
    }
    return out;
}

}  // namespace

std::string DocumentPage::escapeHtml(const std::string& text) {
    std::string out;
    // Each input character is looked at once, so the "&" of an entity just written is not escaped
    // again. Bytes of multi-byte UTF-8 characters match none of the cases and pass through whole.
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out.push_back(c);
        }
    }
    return out;
}

// For "<!--IMG3-->" the text after the first "--" is "IMG3-->", cut at the next "--" to "IMG3",
// whose digits give 3. A marker without "--", without "IMG" after it, or without a digit straight
// after "IMG" gives none.
std::optional<long long> DocumentPage::pictureNumber(const std::string& ref) {
    auto dashes = ref.find("--");
    if (dashes == std::string::npos) return std::nullopt;
    std::string second = ref.substr(dashes + 2);
    if (auto next = second.find("--"); next != std::string::npos) second = second.substr(0, next);
    auto img = second.find("IMG");
    if (img == std::string::npos) return std::nullopt;
    std::string digits;
    for (char c : second.substr(img + 3)) {
        if (c < '0' || c > '9') break;
        digits.push_back(c);
    }
    long long n = 0;
    if (digits.empty() || !hv::record_detail::parseInteger(digits, n)) return std::nullopt;
    return n;
}

DocumentPage DocumentPage::build(const Input& in) {
    DocumentPage page;
    // A reply that is no object, or has no "body", gives an empty body; the page still gets its
    // header and stylesheet.
    std::string body = in.reply.is_object() ? hv::jsonAsText(in.reply.value("body", hv::Json(""))) : "";
    // Every change to the body is made in one pass at the end: a page of megabytes
    // with thousands of pictures costs its length, not its length times its pictures.
    hv::TextReplacer changes;
    changes.add("<img src=\"", "<img src=\"" + in.downloadBase + "/");
    // An empty folder name would leave nothing to search for, so it adds no change.
    if (!in.linkFolder.empty()) changes.add(in.linkFolder, in.downloadBase + "/" + in.linkFolder);

    const hv::Json* imgs = in.reply.is_object() ? hv::jsonFind(in.reply, "imgs") : nullptr;
    std::vector<const hv::Json*> entries;
    if (imgs && imgs->is_array())
        for (const auto& e : *imgs)
            if (e.is_object()) entries.push_back(&e);

    // Slots by picture number; numbers out of range or taken twice are left out.
    std::vector<const hv::Json*> slots(entries.size(), nullptr);
    for (const auto* e : entries) {
        auto n = pictureNumber(hv::jsonAsText(e->value("ref", hv::Json(""))));
        // The order of the tests matters: the number must exist before it is read, and lie in
        // range before it indexes slots. With three entries, number 4 is dropped, and of two
        // entries numbered 2 the first one stays.
        if (!n || *n < 1 || *n > static_cast<long long>(slots.size()) || slots[*n - 1]) continue;
        slots[*n - 1] = e;
    }
    char width[64];
    // "%f" writes six decimals, so a 375 wide screen gives "355.000000"; the 20 matches the 10px
    // margin the stylesheet sets on both sides.
    std::snprintf(width, sizeof width, "%f", in.screenWidth - 20);
    std::size_t position = 0;
    for (const auto* e : slots) {
        // Gaps are skipped without raising position, so position stays equal to the picture's
        // index in photos. Numbers 1 and 3 alone get positions 0 and 1.
        if (!e) continue;
        std::string src = hv::jsonAsText(e->value("src", hv::Json("")));
        std::string ref = hv::jsonAsText(e->value("ref", hv::Json("")));
        std::string url = scriptSafeUrl(MixUtil::appendPathComponent(in.downloadBase, src));
        page.photos.push_back(url);
        std::string shown, script;
        if (in.placeholdersOnly) {
            shown = in.placeholderFile;
            // The first tap swaps the placeholder for the real picture. Once src is that address
            // the condition fails, so further taps do not start the load again.
            script = "javascripts:if(this.src!='" + url + "'){this.alt='下載中......';this.src='" + url + "';}";
        } else {
            shown = url;
            script = "javascripts:window.location.href='pic://largeImage:?" + std::to_string(position) + "';";
        }
        ++position;
        // Address and script are escaped for the attribute as a second layer over the script
        // encoding; width needs none, being printed from a number.
        std::string tag = "<img src=\"" + attr(shown) + "\" alt=\"點擊下載\" width=\"" + width + "\" onclick=\"" +
                          attr(script) + "\" >";
        // The whole ref text is what gets searched for in the body, so it has to match the marker
        // there exactly.
        changes.add(ref, std::move(tag));
    }
    body = changes.apply(body);

    std::string time = ServerDate::reformat(in.createDate, "MM-dd HH:mm:ss");
    std::string header = "<div class=\"title\">" + escapeHtml(in.title) + "</div><div class=\"time\">";
    if (in.hasSource) header += escapeHtml(in.source) + "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;";
    header += escapeHtml(time) + "</div>";
    std::string css = "<link rel=\"stylesheet\" href=\"" + attr(in.stylesheetFile) + "\">";
    // Title, source and time were escaped as plain text, whereas the body goes in as the markup it
    // is.
    page.html = "<html><head><meta name=\"viewport\" content=\"user-scalable=yes, width=device-width,initial-scale=1.0,"
                "maximum-scale=10.0\" /></head>" +
                header + body + css + "</html>";
    return page;
}

std::string DocumentPage::stylesheetIn(const std::string& cacheFolder) {
    std::string css = MixUtil::appendPathComponent(cacheFolder, "announce.css");
    // Owner-only, and whole or not at all: a copy cut short by a crash would style every page after it.
    std::ifstream current(css, std::ios::binary);
    // A missing file reads as an empty text, which differs from the stylesheet and so leads to the
    // write.
    std::string held((std::istreambuf_iterator<char>(current)), std::istreambuf_iterator<char>());
    // A failed write is only logged and the address is returned all the same, so the page can
    // still be shown.
    if (held != kStylesheet && !hv::Folders::writeFileAtomically(css, kStylesheet)) HV_LOG("cannot write " + css);
    return "file://" + css;
}

std::size_t DocumentPage::pictureIndex(const std::string& link) {
    // The number follows the question mark, whatever the engine made of the port.
    auto q = link.find('?');
    std::size_t index = 0;
    // No question mark, or no digit after it, gives 0, the same as the first picture. The bound on
    // index stops the loop before it can overflow, at 9999999 at most, so a caller must still
    // check the result against the size of photos.
    for (std::size_t i = q == std::string::npos ? link.size() : q + 1;
         i < link.size() && link[i] >= '0' && link[i] <= '9' && index < 1000000; ++i)
        index = index * 10 + static_cast<std::size_t>(link[i] - '0');
    return index;
}

#include "news/detail/AnnouncePage.h"

#include <cstdio>

#include "core/MixUtil.h"
#include "core/ServerDate.h"
#include "platform/foundation/Record.h"
#include "platform/foundation/TextReplacer.h"

namespace {

std::string attr(const std::string& s) { return AnnouncePage::escapeHtml(s); }

}  // namespace

std::string AnnouncePage::escapeHtml(const std::string& text) {
    std::string out;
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

std::optional<long long> AnnouncePage::pictureNumber(const std::string& ref) {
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

AnnouncePage AnnouncePage::build(const Input& in) {
    AnnouncePage page;
    std::string body = in.reply.is_object() ? hv::jsonAsText(in.reply.value("body", hv::Json(""))) : "";
    // Every change to the body is made in one pass at the end: a page of megabytes
    // with thousands of pictures costs its length, not its length times its pictures.
    hv::TextReplacer changes;
    changes.add("<img src=\"", "<img src=\"" + in.downloadBase + "/");
    changes.add("pubnotice/html", in.downloadBase + "/pubnotice/html");

    const hv::Json* imgs = in.reply.is_object() ? hv::jsonFind(in.reply, "imgs") : nullptr;
    std::vector<const hv::Json*> entries;
    if (imgs && imgs->is_array())
        for (const auto& e : *imgs)
            if (e.is_object()) entries.push_back(&e);

    // Slots by picture number; numbers out of range or taken twice are left out.
    std::vector<const hv::Json*> slots(entries.size(), nullptr);
    for (const auto* e : entries) {
        auto n = pictureNumber(hv::jsonAsText(e->value("ref", hv::Json(""))));
        if (!n || *n < 1 || *n > static_cast<long long>(slots.size()) || slots[*n - 1]) continue;
        slots[*n - 1] = e;
    }
    char width[64];
    std::snprintf(width, sizeof width, "%f", in.screenWidth - 20);
    std::size_t position = 0;
    for (const auto* e : slots) {
        if (!e) continue;
        std::string src = hv::jsonAsText(e->value("src", hv::Json("")));
        std::string ref = hv::jsonAsText(e->value("ref", hv::Json("")));
        std::string url = MixUtil::appendPathComponent(in.downloadBase, src);
        page.photos.push_back(url);
        std::string shown, script;
        if (in.placeholdersOnly) {
            shown = in.placeholderFile;
            script = "javascripts:if(this.src!='" + url + "'){this.alt='下載中......';this.src='" + url + "';}";
        } else {
            shown = url;
            script = "javascripts:window.location.href='pic://largeImage:?" + std::to_string(position) + "';";
        }
        ++position;
        std::string tag = "<img src=\"" + attr(shown) + "\" alt=\"點擊下載\" width=\"" + width + "\" onclick=\"" +
                          attr(script) + "\" >";
        changes.add(ref, std::move(tag));
    }
    body = changes.apply(body);

    std::string time = ServerDate::reformat(in.createDate, "MM-dd HH:mm:ss");
    std::string header = "<div class=\"title\">" + escapeHtml(in.title) + "</div><div class=\"time\">";
    if (in.hasSource) header += escapeHtml(in.source) + "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;";
    header += escapeHtml(time) + "</div>";
    std::string css = "<link rel=\"stylesheet\" href=\"" + attr(in.stylesheetFile) + "\">";
    page.html = "<html><head><meta name=\"viewport\" content=\"user-scalable=yes, width=device-width,initial-scale=1.0,"
                "maximum-scale=10.0\" /></head>" +
                header + body + css + "</html>";
    return page;
}

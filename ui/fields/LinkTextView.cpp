/*
 * Text goes in through `addLinkLabelWithCount`, which matches links with one regular expression,
 * styles each match and has `findAreas` turn it into rectangles, one for each wrapped line it
 * touches. Link strings and rectangles sit in two lists joined by index, and a touch is answered
 * from those lists alone, without looking at the text again. The rectangles use the frame, font
 * and insets of that moment, so a later change to these needs another `addLinkLabelWithCount`.
 */
#include "ui/fields/LinkTextView.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/foundation/Regex.h"
#include "platform/foundation/Text.h"
#include "platform/ui/TextMetrics.h"

namespace {

// A host is taken whole, label by label, and only then must end in a label of letters:
// a longer last label ("example") is never cut to its first letters ("exam"), and a host
// that ends otherwise is no link at all. A dot after the host (a sentence's end) stays out.
const std::string& linkPattern() {
    // The possessive `++` gives no characters back, so the look-behind tests the true end of the
    // host: "a.b1" fails as a whole instead of shrinking until it fits.
    static const std::string host = "[a-zA-Z0-9\\-]++(?:\\.[a-zA-Z0-9\\-]++)++(?<=\\.[a-zA-Z]{2,63})";
    // A path must start with a slash and takes only the ASCII characters listed, so a space, a
    // comma or a Chinese character ends the link.
    static const std::string tail = "(:\\d+)?(/[a-zA-Z0-9\\.\\-~!@#$%^&*+?:_/=<>]*)?";
    static const std::string pattern = "((http[s]{0,1}|ftp)://" + host + tail + ")|(www." + host + tail + ")";
    return pattern;
}

const hv::Regex& linkRegex() {
    static const hv::Regex regex(linkPattern(), hv::Regex::CaseInsensitive);
    return regex;
}

// `std::to_string` writes six decimals; the padding goes, so 12.500000 becomes "12.5" and
// 40.000000 becomes "40".
std::string num(double v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

LinkTextView::LinkTextView() : LinkTextView(hv::Rect(0, 0, 300, 40)) {}

LinkTextView::LinkTextView(hv::Rect frame) : hv::TextView(frame) {
    linkTextColor = tintColor();
    setEditable(false);
}

void LinkTextView::addLinkLabelWithCount(const std::string& text) {
    setText(text);
    setScrollEnabled(false);
    // The negative side insets widen the wrap width by 10 in all, so a frame 300 wide wraps at
    // 310; they must be set before `findAreas` reads them.
    setTextContainerInset({0, -5, 0, -5});
    link_.clear();
    areas_.clear();
    attributed_ = hv::AttributedText(text, hv::TextAttributes{.fontSize = font().size});

    for (const auto& match : linkRegex().allMatches(text)) {
        if (!match.ranges.empty() && match.ranges[0]) {
            hv::Range range{match.ranges[0]->location, match.ranges[0]->length};
            // Every link keeps its own underline and colour.
            hv::TextAttributes look;
            look.underline = true;
            look.color = linkTextColor;
            attributed_.addAttributes(range, look);
            // The match counts UTF-16 units while `findAreas` works in bytes, so the prefix is
            // measured in bytes: in UTF-8, a link after "見 " starts at unit 2 but byte 4.
            std::size_t start = hv::Text::substringUtf16(text, 0, range.location).size();
            link_.push_back(match.group(0));
            findAreas(link_.size() - 1, start, start + match.group(0).size());
        }
    }
}

void LinkTextView::findAreas(std::size_t linkIndex, std::size_t byteStart, std::size_t byteEnd) {
    const std::string& t = text();
    hv::EdgeInsets inset = textContainerInset();
    double wrapWidth = frame().width() - inset.left - inset.right;
    double lineHeight = font().lineHeight();
    std::size_t cursor = 0;
    auto lines = hv::TextMetrics::wrap(t, font(), wrapWidth);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Lines are the text's own pieces; spaces at wrap points and breaks fall between them.
        std::size_t lineStart = t.find(lines[i], cursor);
        if (lineStart == std::string::npos) break;
        std::size_t lineEnd = lineStart + lines[i].size();
        // Moving past the found line keeps a later line with the same words from matching the
        // earlier place.
        cursor = lineEnd;
        // The part of the link on this line is the overlap of two byte ranges: a link at 10 to 30
        // gives 10 to 20 on a line covering 0 to 20, then 21 to 30 on one covering 21 to 40.
        std::size_t from = std::max(byteStart, lineStart), to = std::min(byteEnd, lineEnd);
        if (from >= to) continue;
        double x = inset.left + hv::TextMetrics::widthOfLine(std::string_view(t).substr(lineStart, from - lineStart), font());
        double w = hv::TextMetrics::widthOfLine(std::string_view(t).substr(from, to - from), font());
        hv::Rect rect(x, inset.top + static_cast<double>(i) * lineHeight, w, lineHeight);
        if (rect.width() > 0 && rect.height() > 0) {
            areas_.push_back({rect, linkIndex});
            HV_LOG("选中的链接的frame:{{" + num(rect.x()) + ", " + num(rect.y()) + "}, {" + num(rect.width()) + ", " +
                   num(rect.height()) + "}}");
        }
    }
}

std::vector<hv::Rect> LinkTextView::linkPoints() const {
    std::vector<hv::Rect> rects;
    for (const auto& a : areas_) rects.push_back(a.rect);
    return rects;
}

void LinkTextView::touchesEndedWithTapCount(hv::Point p, int tapCount) {
    if (tapCount != 1) return;
    auto delegate = hvTextViewDelegate.lock();
    for (const auto& a : areas_) {
        if (!a.rect.contains(p)) continue;
        // The link under the finger, reported once.
        if (delegate && delegate->answersClickLink()) delegate->clickLinkTextView(link_[a.link]);
        // Returning even when the delegate is gone or declines links keeps a tap on a link from
        // counting as a tap on plain text.
        return;
    }
    if (delegate && delegate->answersSelectedPush()) delegate->selectedPush(*this);
}

bool LinkTextView::handleTap() {
    // Below the last line nothing is a link.
    touchesEndedWithTapCount({1, frame().height() + 1000}, 1);
    return true;
}

std::vector<hv::ContentDescription::Line> LinkTextView::describeContent() const {
    std::vector<Line> lines;
    // The added 10 matches the wrap width that the insets give in `findAreas`.
    for (const auto& l : hv::TextMetrics::wrap(text(), font(), frame().width() + 10)) lines.push_back({{l}});
    for (const auto& l : link_) lines.push_back({{"link:", false, {}}, {l, true, l}});
    lines.push_back({{"(text)", true, "text"}});
    return lines;
}

// Indexes follow the order of `describeContent`: with two links, 0 and 1 are the links and 2 is
// the plain text.
bool LinkTextView::activatePart(std::size_t index) {
    if (index < link_.size()) {
        for (const auto& a : areas_)
            if (a.link == index) {
                touchesEndedWithTapCount({a.rect.midX(), a.rect.midY()}, 1);
                return true;
            }
        // A link that got no rectangle cannot be tapped, so nothing is reported to the delegate.
        return false;
    }
    return handleTap();
}

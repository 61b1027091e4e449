/*
 * Lays out an aid policy as four rows, each with a title on the left and its text on the right.
 * forKind() fetches the measured policy first, because the view's height is fixed from it on
 * construction; the rows then use the same measured heights.
 */
#include "union/succour/AidPolicyPanel.h"

#include "platform/ui/AttributedText.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace {

// The note's title keeps two blank characters between its two so that it lines up
// with the four-character titles.
hv::AttributedText noteTitle() {
    hv::AttributedText title("說一二明:", hv::TextAttributes{.fontSize = 14});
    // The middle two characters are made clear but still take up their width, so only "說" and "明:"
    // are seen.
    title.addAttributes(hv::Range{1, 2}, hv::TextAttributes{.color = hv::Color::clear()});
    return title;
}

}  // namespace

std::shared_ptr<AidPolicyPanel> AidPolicyPanel::forKind(const std::string& code) {
    return std::shared_ptr<AidPolicyPanel>(new AidPolicyPanel(AidPolicy::ofKind(code)));
}

// The base view is initialised before policy_, so panelHeight is read before the policy is moved
// from.
AidPolicyPanel::AidPolicyPanel(AidPolicy policy)
    : hv::View(hv::Rect(0, 0, hv::Screen::mainSize().width, policy.panelHeight)), policy_(std::move(policy)) {
    const double width = hv::Screen::mainSize().width;
    // The order follows AidPolicy::texts, one entry for each; the null marks the note, whose title
    // is attributed text.
    const char* titles[] = {"申請條件:", "幫扶金額:", "申請資料:", nullptr};
    double y = 8;
    for (std::size_t i = 0; i < policy_.texts.size(); ++i) {
        auto title = std::make_shared<hv::Label>();
        title->setFrame(hv::Rect(8, y, 76, 21));
        title->setFont(hv::Font::systemFontOfSize(14));
        if (titles[i]) title->setText(titles[i]);
        else title->setAttributedText(noteTitle());
        addSubview(title);
        auto text = std::make_shared<hv::Label>();
        text->setFrame(hv::Rect(76, y, width - 92, policy_.rowHeights[i]));
        text->setFont(hv::Font::systemFontOfSize(13));
        text->setTextColor(hv::Color::gray());
        // Lifts the line limit, so that wrapped text can fill the height measured for it.
        text->setNumberOfLines(0);
        text->setText(policy_.texts[i]);
        addSubview(text);
        // Mirrors the height sum in AidPolicy::ofKind(). With four 21-point rows y runs 8, 37, 66,
        // 95 and ends at 124, leaving 8 points at the bottom of a 132-point panel.
        y = text->frame().maxY() + 8;
    }
}

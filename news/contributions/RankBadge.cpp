/*
 * Shows a rank either as a medal picture or as a red number. show() asks pictureName() which one
 * applies and sets both views to suit, so a reused badge does not keep its former look.
 */
#include "news/contributions/RankBadge.h"

#include "platform/foundation/Record.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

// Text that is not an integer counts as rank 0.
long long rankOf(const std::string& rankNum) {
    long long r = 0;
    return hv::record_detail::parseInteger(rankNum, r) ? r : 0;
}

}  // namespace

std::optional<std::string> RankBadge::pictureName(const std::string& rankNum) {
    // "3" gives "rank3" and "4" gives no picture.
    if (rankOf(rankNum) > 3) return std::nullopt;
    return "rank" + rankNum;
}

// Longer numbers get smaller type: 9 is drawn at 30, 10 and 99 at 28, 100 at 26.
double RankBadge::fontSize(long long rank) {
    if (rank < 10) return 30;
    if (rank <= 99) return 28;
    return 26;
}

void RankBadge::show(const std::string& rankNum, hv::ImageView& picture, hv::Label& drawn) {
    if (auto name = pictureName(rankNum)) {
        picture.setImage(hv::Image::named(*name));
        // The medal says the rank it stands for, as the drawn number does.
        const long long rank = rankOf(rankNum);
        picture.setAccessibilityLabel(rank >= 1 ? "第" + std::to_string(rank) + "名" : std::string());
        drawn.setHidden(true);
        return;
    }
    // Clears the medal and its spoken label, which may remain from an earlier rank.
    picture.setImage(nullptr);
    picture.setAccessibilityLabel("");
    picture.setBackgroundColor(hv::Color::white());
    drawn.setHidden(false);
    drawn.setText(rankNum);
    drawn.setTextColor(hv::Color::red());
    drawn.setFont(hv::Font::systemFontOfSize(fontSize(rankOf(rankNum))));
}

#pragma once
#include <memory>
#include <optional>
#include <string>

namespace hv {
class ImageView;
class Label;
}  // namespace hv

// The rank badge of the ranking cards: the pictures "rank1" to "rank3" for the first
// three, the rank itself in red on white below them, smaller as it grows longer.
class RankBadge {
public:
    // The picture of a rank up to 3; nothing for a higher one.
    static std::optional<std::string> pictureName(const std::string& rankNum);
    // The font size of a drawn rank: 30 below 10, 28 up to 99, 26 from 100.
    static double fontSize(long long rank);
    // Fills the badge of a cell: the picture, or the drawn number over white.
    static void show(const std::string& rankNum, hv::ImageView& picture, hv::Label& drawn);
};

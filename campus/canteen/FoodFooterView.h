#pragma once
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "core/records/HtmlDoc.h"
#include "platform/ui/View.h"

namespace hv {
class ImageView;
class Label;
}  // namespace hv

// The four canteen announcements under the week menu. Tile N shows announcement N;
// a tile without one stays empty and opens nothing.
class FoodFooterView : public hv::View {
public:
    static constexpr std::size_t kTiles = 4;
    using Opened = std::function<void(const HtmlDoc&)>;

    explicit FoodFooterView(double height);
    const char* kind() const override { return "FoodFooterView"; }
    void setAnnounceArray(std::vector<HtmlDoc> announcements);
    // Whether a list was given (even an empty one).
    bool hasAnnouncements() const { return filled_; }
    void tileTapped(std::size_t tile);

    Opened opened;  // the host's handler; without one a tap does nothing
    std::array<std::shared_ptr<hv::View>, kTiles> tiles;
    std::array<std::shared_ptr<hv::Label>, kTiles> titleLabels;
    std::array<std::shared_ptr<hv::Label>, 2> descLabels;  // tiles 1 and 2 only
    std::array<std::shared_ptr<hv::ImageView>, kTiles> imgViews;

private:
    std::vector<HtmlDoc> announceArray_;
    bool filled_ = false;
};

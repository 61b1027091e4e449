#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"

struct DatingMember;
namespace hv {
class ScrollView;
class Window;
}  // namespace hv

// The photo grid of a shaken-up batch: four 76-point photos a row over the whole
// window; a photo chosen reports its index, a tap beside the photos closes it. It is
// made once and sits in the window only while it shows; a grid taller than the
// screen scrolls.
class EncounterCollectionView : public hv::View {
public:
    // [flag, picture, default picture]: "Y" loads the picture's address, "N" names it.
    using Entry = std::array<std::string, 3>;

    explicit EncounterCollectionView(hv::Rect frame);
    const char* kind() const override { return "EncounterCollectionView"; }

    static std::vector<Entry> entriesOf(const std::vector<std::shared_ptr<DatingMember>>& members);
    // The grid's height for `count` photos: 90 points a row, less the last gap.
    static double gridHeight(std::size_t count);

    void setImgUrlArray(const std::vector<std::shared_ptr<DatingMember>>& members);
    const std::vector<Entry>& imgUrlArray() const { return imgUrlArray_; }
    // Puts the grid over the window's screens; `hiddenCollectionView` takes it away.
    void showIn(hv::Window& window);
    void hiddenCollectionView();
    bool isShowing() const;

    std::function<void(std::size_t index)> onSelect;
    std::shared_ptr<hv::ScrollView> collectionView;

private:
    void reloadData();
    std::vector<Entry> imgUrlArray_;
    std::vector<std::string> names_;  // whose photo each entry is, as a person reads it
};

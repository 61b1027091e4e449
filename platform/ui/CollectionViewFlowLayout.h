#pragma once
#include <functional>
#include <vector>

#include "platform/ui/Geometry.h"
#include "platform/ui/IndexPath.h"

namespace hv {

// Lays items out in lines (rows when scrolling vertically, columns when
// horizontally), wrapping when the next item does not fit. A line of several
// items is spread to fill the width (the spacing grows, never below the
// minimum); a line of one item is centred, as the platform's flow layout does.
class CollectionViewFlowLayout {
public:
    enum class ScrollDirection { Vertical, Horizontal };

    // Per-section and per-item values a delegate may override.
    struct SectionMetrics {
        EdgeInsets inset;
        double lineSpacing = 10, interitemSpacing = 10;
        Size headerSize, footerSize;
    };
    struct Result {
        std::vector<std::vector<Rect>> itemFrames;  // [section][item]
        std::vector<Rect> headerFrames, footerFrames;
        Size contentSize;
    };

    Size itemSize{50, 50};
    double minimumLineSpacing = 10;
    double minimumInteritemSpacing = 10;
    EdgeInsets sectionInset;
    Size headerReferenceSize, footerReferenceSize;
    ScrollDirection scrollDirection = ScrollDirection::Vertical;

    SectionMetrics defaultMetrics() const;
    // Frames for the given item sizes per section inside a view of `bounds` size.
    Result layout(Size bounds, const std::vector<std::vector<Size>>& sizes,
                  const std::vector<SectionMetrics>& metrics) const;
};

}  // namespace hv

/*
 * Places all sections in one downward pass: a running y moves past header, top inset, lines,
 * bottom inset and footer, and ends as the content length. Each line is filled with as many items
 * as fit, then spaced out. Horizontal layouts swap sizes and insets on the way in and frames on
 * the way out.
 */
#include "platform/ui/CollectionViewFlowLayout.h"

#include <algorithm>

namespace hv {

CollectionViewFlowLayout::SectionMetrics CollectionViewFlowLayout::defaultMetrics() const {
    return {sectionInset, minimumLineSpacing, minimumInteritemSpacing, headerReferenceSize, footerReferenceSize};
}

namespace {
// The layout is written for vertical scrolling; horizontal swaps the axes in and out.
Size swap(Size s) { return {s.height, s.width}; }
Rect swap(Rect r) { return Rect(r.y(), r.x(), r.height(), r.width()); }
EdgeInsets swap(EdgeInsets i) { return {i.left, i.top, i.right, i.bottom}; }
}  // namespace

CollectionViewFlowLayout::Result CollectionViewFlowLayout::layout(Size bounds, const std::vector<std::vector<Size>>& sizes,
                                                                  const std::vector<SectionMetrics>& metrics) const {
    const bool horizontal = scrollDirection == ScrollDirection::Horizontal;
    Size view = horizontal ? swap(bounds) : bounds;
    Result out;
    double y = 0;
    for (std::size_t s = 0; s < sizes.size(); ++s) {
        SectionMetrics m = s < metrics.size() ? metrics[s] : defaultMetrics();
        EdgeInsets inset = horizontal ? swap(m.inset) : m.inset;
        Size header = horizontal ? swap(m.headerSize) : m.headerSize;
        Size footer = horizontal ? swap(m.footerSize) : m.footerSize;
        out.headerFrames.push_back(Rect(0, y, view.width, header.height));
        y += header.height + inset.top;

        const double left = inset.left, width = std::max(0.0, view.width - inset.left - inset.right);
        std::vector<Rect> frames(sizes[s].size());
        std::size_t i = 0;
        bool firstLine = true;
        while (i < sizes[s].size()) {
            // Collect one line.
            std::size_t j = i;
            double used = 0, lineHeight = 0;
            while (j < sizes[s].size()) {
                Size sz = horizontal ? swap(sizes[s][j]) : sizes[s][j];
                double need = used + (j > i ? m.interitemSpacing : 0) + sz.width;
                // The first item is taken even when too wide, so every line advances. With width
                // 300, spacing 10 and items 90 wide, three need 290 and the fourth, at 390, wraps.
                // The small tolerance absorbs rounding.
                if (j > i && need > width + 1e-9) break;
                used = need;
                lineHeight = std::max(lineHeight, sz.height);
                ++j;
            }
            if (!firstLine) y += m.lineSpacing;
            firstLine = false;
            std::size_t count = j - i;
            double itemsWidth = used - m.interitemSpacing * double(count - 1);
            // Those three items leave 30 over two gaps, so the gap is 15 and the last item ends at
            // 300. A final line of two is spread as well, with a gap of 120.
            double gap = count > 1 ? std::max(m.interitemSpacing, (width - itemsWidth) / double(count - 1)) : 0;
            // A lone item 50 wide in 300 starts at 125; one wider than the line sticks out equally
            // on both sides.
            double x = count > 1 ? left : left + (width - itemsWidth) / 2;
            for (std::size_t k = i; k < j; ++k) {
                Size sz = horizontal ? swap(sizes[s][k]) : sizes[s][k];
                // Items of a line are centred on the line's middle.
                frames[k] = Rect(x, y + (lineHeight - sz.height) / 2, sz.width, sz.height);
                x += sz.width + gap;
            }
            y += lineHeight;
            i = j;
        }
        y += inset.bottom;
        out.footerFrames.push_back(Rect(0, y, view.width, footer.height));
        y += footer.height;
        if (horizontal)
            for (auto& f : frames) f = swap(f);
        out.itemFrames.push_back(std::move(frames));
    }
    if (horizontal) {
        for (auto& f : out.headerFrames) f = swap(f);
        for (auto& f : out.footerFrames) f = swap(f);
        // The running length was measured along the scroll axis, which is x here.
        out.contentSize = {y, bounds.height};
    } else {
        out.contentSize = {bounds.width, y};
    }
    return out;
}

}  // namespace hv

#pragma once
#include <string>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/Image.h"

namespace hv {

// A row of segments, each a title or an image; one is selected or none (-1).
class SegmentedControl : public Control {
public:
    static constexpr int kNoSegment = -1;

    SegmentedControl() = default;
    explicit SegmentedControl(std::vector<std::string> titles);
    const char* kind() const override { return "SegmentedControl"; }

    std::size_t numberOfSegments() const { return segments_.size(); }
    void insertSegmentWithTitle(std::string title, std::size_t index);
    void removeSegmentAtIndex(std::size_t index);
    void removeAllSegments();
    std::string titleForSegmentAtIndex(std::size_t index) const;
    void setTitle(std::string title, std::size_t index);
    ImagePtr imageForSegmentAtIndex(std::size_t index) const;
    void setImage(ImagePtr image, std::size_t index);
    bool isEnabledForSegmentAtIndex(std::size_t index) const;
    void setEnabledForSegment(bool enabled, std::size_t index);

    int selectedSegmentIndex() const { return selected_; }
    // Programmatic: no ValueChanged. An index out of range selects none.
    void setSelectedSegmentIndex(int index);
    bool isMomentary() const { return momentary_; }
    void setMomentary(bool m) { momentary_ = m; }

    // The user's tap on a segment: selects it and sends ValueChanged (a disabled
    // segment or control ignores it; the already selected one sends nothing).
    bool tapSegment(std::size_t index);

private:
    struct Segment {
        std::string title;
        ImagePtr image;
        bool enabled = true;
    };
    std::vector<Segment> segments_;
    int selected_ = kNoSegment;
    bool momentary_ = false;
};

}  // namespace hv

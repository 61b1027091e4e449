/*
 * Keeps a row of segments and the index of the selected one, which is adjusted as segments come
 * and go. Reads past the end give an empty title, null image or disabled, and writes there are
 * ignored. Only a user's tap sends ValueChanged; selecting from code is silent.
 */
#include "platform/ui/SegmentedControl.h"

namespace hv {

SegmentedControl::SegmentedControl(std::vector<std::string> titles) {
    for (auto& t : titles) segments_.push_back({std::move(t), nullptr, true});
}

void SegmentedControl::insertSegmentWithTitle(std::string title, std::size_t index) {
    // An index past the end appends.
    index = std::min(index, segments_.size());
    segments_.insert(segments_.begin() + long(index), Segment{std::move(title), nullptr, true});
    // Keeps the same segment selected: with 1 selected, inserting at 0 or 1 makes it 2, while
    // inserting at 2 leaves it.
    if (selected_ >= int(index)) ++selected_;
}

void SegmentedControl::removeSegmentAtIndex(std::size_t index) {
    if (index >= segments_.size()) return;
    segments_.erase(segments_.begin() + long(index));
    // Removing the selected segment clears the selection instead of passing it to a neighbour.
    if (selected_ == int(index)) selected_ = kNoSegment;
    else if (selected_ > int(index)) --selected_;
}

void SegmentedControl::removeAllSegments() {
    segments_.clear();
    selected_ = kNoSegment;
}

std::string SegmentedControl::titleForSegmentAtIndex(std::size_t index) const {
    return index < segments_.size() ? segments_[index].title : std::string();
}

void SegmentedControl::setTitle(std::string title, std::size_t index) {
    if (index < segments_.size()) segments_[index].title = std::move(title);
}

ImagePtr SegmentedControl::imageForSegmentAtIndex(std::size_t index) const {
    return index < segments_.size() ? segments_[index].image : nullptr;
}

void SegmentedControl::setImage(ImagePtr image, std::size_t index) {
    if (index < segments_.size()) segments_[index].image = std::move(image);
}

bool SegmentedControl::isEnabledForSegmentAtIndex(std::size_t index) const {
    return index < segments_.size() && segments_[index].enabled;
}

void SegmentedControl::setEnabledForSegment(bool enabled, std::size_t index) {
    if (index < segments_.size()) segments_[index].enabled = enabled;
}

void SegmentedControl::setSelectedSegmentIndex(int index) {
    // An index out of range, negative included, clears the selection.
    selected_ = index >= 0 && std::size_t(index) < segments_.size() ? index : kNoSegment;
}

bool SegmentedControl::tapSegment(std::size_t index) {
    if (!isActionable() || !isEnabledForSegmentAtIndex(index)) return false;
    // The tap counts as handled but nothing changed, so no action is sent. A momentary control
    // reports every tap.
    if (selected_ == int(index) && !momentary_) return true;
    selected_ = int(index);
    sendActionsForControlEvents(ControlEvent::ValueChanged);
    // Cleared after the actions, so their handlers can still read which segment was tapped.
    if (momentary_) selected_ = kNoSegment;
    return true;
}

}  // namespace hv

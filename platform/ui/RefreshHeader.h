#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/RefreshControl.h"

namespace hv {

// Pull-to-refresh above a scroll view's content: dragging the content down past the
// header's height and letting go begins refreshing.
class RefreshHeader : public RefreshControl {
public:
    static constexpr double kHeight = 54;

    RefreshHeader();
    const char* kind() const override { return "RefreshHeader"; }

    // Makes a header with the callback and attaches it.
    static std::shared_ptr<RefreshHeader> attach(const std::shared_ptr<ScrollView>& sv, std::function<void()> block);
    // The header attached to `sv`, or null.
    static std::shared_ptr<RefreshHeader> of(const ScrollView& sv);

    // Animation frames by state (picture names).
    void setImages(std::vector<std::string> names, RefreshState state) { images_[state] = std::move(names); }
    const std::vector<std::string>& images(RefreshState state) const;

    // The user's pull: nothing while refreshing or hidden; else pulling, then refreshing.
    bool pullByUser();

protected:
    void scrollViewDidChange(ScrollView& sv, ScrollEvent event) override;
    void placeIn(ScrollView& sv) override;

private:
    std::map<RefreshState, std::vector<std::string>> images_;
};

}  // namespace hv

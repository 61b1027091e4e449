#pragma once
#include <memory>

#include "platform/ui/RefreshControl.h"

namespace hv {

// Load-more below a scroll view's content: it begins refreshing by itself when the
// user scrolls it fully into view, unless it is hidden or has no more data.
class RefreshFooter : public RefreshControl {
public:
    static constexpr double kHeight = 44;

    RefreshFooter();
    const char* kind() const override { return "RefreshFooter"; }

    static std::shared_ptr<RefreshFooter> attach(const std::shared_ptr<ScrollView>& sv, std::function<void()> block);
    static std::shared_ptr<RefreshFooter> of(const ScrollView& sv);

    // The end of the list: no more loading until reset.
    void noticeNoMoreData() { setState(RefreshState::NoMoreData); }
    void resetNoMoreData() {
        if (state() == RefreshState::NoMoreData) setState(RefreshState::Idle);
    }

    // The user's scroll to the end of the list; true when it began loading.
    bool scrollToEndByUser();

protected:
    void scrollViewDidChange(ScrollView& sv, ScrollEvent event) override;
    void placeIn(ScrollView& sv) override;

private:
    bool canLoad() const { return state() == RefreshState::Idle && !isHidden(); }
};

}  // namespace hv

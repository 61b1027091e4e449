#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace hv {

class ScrollView;
enum class ScrollEvent;

enum class RefreshState { Idle, Pulling, Refreshing, NoMoreData };

// What the pull-to-refresh header and the load-more footer share: a state with a
// title per state, a callback run when refreshing begins, and the scroll view it
// watches. Attached, it is a subview of the scroll view (found again with `of`).
class RefreshControl : public View {
public:
    ~RefreshControl() override;

    void attachTo(const std::shared_ptr<ScrollView>& scrollView);
    void detach();
    std::shared_ptr<ScrollView> scrollView() const { return scrollView_.lock(); }

    RefreshState state() const { return state_; }
    bool isRefreshing() const { return state_ == RefreshState::Refreshing; }
    // Enters the refreshing state and runs the callback (nothing when already refreshing).
    void beginRefreshing();
    // Leaves the refreshing state; a footer's no-more-data state stays.
    void endRefreshing();
    std::function<void()> refreshingBlock;

    void setTitle(std::string title, RefreshState state) { titles_[state] = std::move(title); }
    std::string title(RefreshState state) const;
    std::string currentTitle() const { return title(state_); }

protected:
    RefreshControl(double height, std::map<RefreshState, std::string> defaultTitles);
    // The subclasses' `attach` and `of`: a new control of kind C with the callback,
    // attached; and the one of kind C among the scroll view's own subviews.
    template <class C>
    static std::shared_ptr<C> attachNew(const std::shared_ptr<ScrollView>& sv, std::function<void()> block) {
        auto control = std::make_shared<C>();
        control->refreshingBlock = std::move(block);
        control->attachTo(sv);
        return control;
    }
    template <class C>
    static std::shared_ptr<C> attachedTo(const View& sv) {
        for (auto& sub : sv.subviews())
            if (auto c = std::dynamic_pointer_cast<C>(sub)) return c;
        return nullptr;
    }
    void setState(RefreshState s) { state_ = s; }
    virtual void scrollViewDidChange(ScrollView& sv, ScrollEvent event) {}
    virtual void placeIn(ScrollView& sv) = 0;
    double height_;

private:
    std::weak_ptr<ScrollView> scrollView_;
    std::size_t observer_ = 0;
    RefreshState state_ = RefreshState::Idle;
    std::map<RefreshState, std::string> titles_;
};

}  // namespace hv

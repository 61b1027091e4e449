#pragma once
#include <memory>
#include <string>
#include <vector>

#include "news/columns/WebMenu.h"
#include "platform/ui/View.h"

namespace hv {
class Button;
class ScrollView;
}  // namespace hv

class ColumnMenuBarDelegate {
public:
    virtual ~ColumnMenuBarDelegate() = default;
    virtual void didColumnMenuBarSelectButtonAtIndex(std::size_t index) = 0;
    // Whether the current page is loading (taps on the bar wait for it).
    virtual bool isScrollPageViewReloding() = 0;
};

// The horizontally scrolling bar of column buttons; the selected one is red.
class ColumnMenuBar : public hv::View {
public:
    static constexpr double kFontSize = 15;

    static std::shared_ptr<ColumnMenuBar> initWithFrame(hv::Rect frame, const std::vector<WebMenu>& items);
    explicit ColumnMenuBar(hv::Rect frame) : hv::View(frame) {}
    const char* kind() const override { return "ColumnMenuBar"; }

    void setDelegate(std::weak_ptr<ColumnMenuBarDelegate> d) { delegate_ = std::move(d); }
    // Replaces all buttons by those of a new list.
    void createMenuItems(const std::vector<WebMenu>& items);
    // Acts as a tap on the button at `index`.
    void clickButtonAtIndex(std::size_t index);
    // Marks the button selected (all others not) and scrolls the bar to it.
    void changeButtonStateAtIndex(std::size_t index);
    // Index of the first column of that name, or -1.
    long findIndexByItemName(const std::string& name) const;
    // Acts as a tap on the first column bearing `name`.
    void operationFromBlock(const std::string& name);

    const std::vector<WebMenu>& webMenus() const { return webMenus_; }
    const std::vector<std::shared_ptr<hv::Button>>& buttons() const { return buttons_; }
    const std::shared_ptr<hv::ScrollView>& scrollView() const { return scrollView_; }
    double totalWidth() const { return totalWidth_; }

private:
    void menuButtonClicked(std::size_t tag);
    void moveScrolViewWithIndex(std::size_t index);

    std::vector<WebMenu> webMenus_;
    std::vector<std::shared_ptr<hv::Button>> buttons_;
    std::shared_ptr<hv::ScrollView> scrollView_;
    std::weak_ptr<ColumnMenuBarDelegate> delegate_;
    double totalWidth_ = 0;
};

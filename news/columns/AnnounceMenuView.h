#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "news/columns/MenuButton.h"
#include "news/columns/WebMenu.h"
#include "platform/ui/View.h"

namespace hv {
class Button;
class Label;
class ScrollView;
}  // namespace hv

// The column editor: the chosen columns as a grid of buttons (four to a row, the
// newest column fixed first) above the optional ones. It only rearranges its buttons
// and notes that something changed; its lists are rebuilt from them when it closes.
class AnnounceMenuView : public hv::View, public MenuButtonProtocol {
public:
    static constexpr int kPlaceholderTag = 999;

    static std::shared_ptr<AnnounceMenuView> make(hv::Rect frame);
    explicit AnnounceMenuView(hv::Rect frame) : hv::View(frame) {}
    ~AnnounceMenuView() override;
    const char* kind() const override { return "AnnounceMenuView"; }

    // Builds the buttons from the two lists; `sortButton` is the title bar's button
    // whose switches of sorting mode this editor follows.
    void initData(const hv::Button* sortButton = nullptr);
    // Rebuilds both lists from the buttons.
    void refreshTheNewestMenus();
    static hv::Rect calculateItemFrame(std::size_t slot);
    void sortButtonClick();

    // MenuButtonProtocol
    void changeFromTopToBottom(MenuButton& button) override;
    void changeFromBottomToTop(MenuButton& button) override;
    void btnClick(const std::string& name, std::size_t index) override;
    void btnLongPressClick() override;
    void panStateChange(hv::Point point, MenuButton& button, std::size_t orignalIndex) override;
    void panBegin(MenuButton& button, std::size_t orignalIndex) override;
    void animationForWholeView() override;
    std::size_t indexOfButton(const MenuButton& button) const override;

    void exchangeChildviewAtIndex(std::size_t index, std::size_t other);
    void animationForTopView();
    bool whetherInArea(hv::Point point) const;

    std::vector<WebMenu> userColumns;
    std::vector<WebMenu> optionalColumns;
    std::function<void(const std::string& name, std::size_t index)> operationBlock;
    std::function<void()> longPressBlock;
    std::string currentSelectedMenuName;
    bool isDataChanged() const { return dataChanged_; }

    std::shared_ptr<hv::View> menuOperationView;
    std::shared_ptr<hv::ScrollView> waitOperationView;
    std::shared_ptr<hv::Label> waitAreaTitleLabel;
    double operationViewHeight = 65;
    std::shared_ptr<hv::Button> positionButton;

private:
    void setOperationHeight(double height);
    std::vector<std::shared_ptr<MenuButton>> chosenButtons() const;

    bool dataChanged_ = false;
    const void* sortButton_ = nullptr;
    const hv::View* dragged_ = nullptr;  // the column under the finger while the others move
    bool observing_ = false;
};

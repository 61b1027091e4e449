#pragma once
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ContentDescription.h"

namespace hv {
class LongPressGestureRecognizer;
class PanGestureRecognizer;
class GestureRecognizer;
}  // namespace hv
class MenuButton;

// What a column button of the editor asks of its editor.
class MenuButtonProtocol {
public:
    virtual ~MenuButtonProtocol() = default;
    virtual void changeFromTopToBottom(MenuButton& button) = 0;
    virtual void changeFromBottomToTop(MenuButton& button) = 0;
    virtual void btnClick(const std::string& name, std::size_t index) = 0;
    virtual void btnLongPressClick() = 0;
    virtual void panStateChange(hv::Point point, MenuButton& button, std::size_t orignalIndex) = 0;
    virtual void panBegin(MenuButton& button, std::size_t orignalIndex) = 0;
    virtual void animationForWholeView() = 0;
    // The button's present position among the chosen area's views.
    virtual std::size_t indexOfButton(const MenuButton& button) const = 0;
};

// One column in the editor. Outside sorting mode a transparent cover takes its taps;
// in sorting mode a chosen column shows its delete badge and can be dragged.
class MenuButton : public hv::Button, public hv::ContentDescription {
public:
    static constexpr double kLongPressSorting = 0.3;
    static constexpr double kLongPressNormal = 0.5;

    static std::shared_ptr<MenuButton> make(hv::Rect frame, std::weak_ptr<MenuButtonProtocol> delegate);
    explicit MenuButton(hv::Rect frame);
    const char* kind() const override { return "MenuButton"; }

    // Sets the name and builds the button's look, badge and cover.
    void setItemName(const std::string& name);
    const std::string& itemName() const { return itemName_; }
    std::string menuNo;
    int location = 0;  // 0 chosen area, 1 optional area

    // The reaction to a switch of sorting mode.
    void sortButtonClick();
    // The actions of the cover, the badge and the button itself.
    void operationWithHidBtn();
    void topBtnDeleteOperation();
    void operationWithoutHidBtn();
    void longPress(hv::GestureRecognizer& g);
    void pangestureOperation(hv::GestureRecognizer& g);

    // A tap on the button lands on its cover while the cover shows.
    bool tap() override;
    // The optional area's own tap action (it moves the column up).
    void setMovesUpOnTap(bool on) { movesUpOnTap_ = on; }
    void attachPan(bool on);
    void setLongPressMinimum(double seconds);

    bool isLarged() const { return larged_; }
    void setLarged(bool l) { larged_ = l; }
    bool isNewest() const { return itemName_ == "最新"; }
    const std::shared_ptr<hv::Button>& deleteBtn() const { return deleteBtn_; }
    const std::shared_ptr<hv::Button>& hiddenBtn() const { return hiddenBtn_; }
    const std::shared_ptr<hv::PanGestureRecognizer>& gesture() const { return gesture_; }
    const std::shared_ptr<hv::LongPressGestureRecognizer>& longGesture() const { return longGesture_; }

    // text front end: the name, and the badge while it shows
    std::vector<Line> describeContent() const override;
    bool activatePart(std::size_t index) override;

private:
    std::size_t index() const;

    std::string itemName_;
    std::weak_ptr<MenuButtonProtocol> delegate_;
    std::shared_ptr<hv::Button> deleteBtn_;
    std::shared_ptr<hv::Button> hiddenBtn_;
    std::shared_ptr<hv::PanGestureRecognizer> gesture_;
    std::shared_ptr<hv::LongPressGestureRecognizer> longGesture_;
    hv::Point pressPoint_;
    bool larged_ = false;
    bool movesUpOnTap_ = false;
    bool panAttached_ = false;
};

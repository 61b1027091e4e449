#pragma once
#include <memory>
#include <string>

#include "core/Money.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

namespace hv {
class Button;
class View;
}  // namespace hv
class StepperField;

// What the quantity panel tells the page that laid it over itself.
class QuantityPanelDelegate {
public:
    virtual ~QuantityPanelDelegate() = default;
    // The panel's close button.
    virtual void dismissQuantityPanel() = 0;
    // The confirm button, with the quantity and the total it shows ("2", "25.00").
    virtual void pay(const std::string& quantity, const std::string& totalPrice) = 0;
};

// The half-transparent panel over a ware's page: the quantity between minus and plus,
// the total for it, confirm and close. It sends nothing itself. The quantity is a
// whole number from 1, and the total always belongs to the quantity shown: buttons,
// typing and the end of typing all write it again. While the quantity is typed the
// panel moves clear of the keyboard.
class QuantityPanelViewController : public hv::ViewController, public hv::TextFieldDelegate {
public:
    static constexpr double kKeyboardHeight = 216;
    static constexpr double kKeyboardMargin = 20;
    static constexpr double kMoveSeconds = 0.3;
    static constexpr std::size_t kLongestQuantity = 6;  // digits, so the total cannot overflow
    static constexpr const char* kConfirmTitle = "確定購買";
    static constexpr const char* kCloseTitle = "關閉";

    QuantityPanelViewController();

    void setDelegate(std::weak_ptr<QuantityPanelDelegate> delegate) { delegate_ = std::move(delegate); }
    // The unit price; the total starts at it (one piece).
    void setSinglePrice(Money price);
    // The page turns confirm off while its order is in flight.
    void setConfirmEnabled(bool enabled);

    void viewDidLoad() override;

    long long quantity() const;
    std::string quantityText() const;
    std::string totalText() const;

    // Where the panel's top goes while `field` is edited: 0, or above the keyboard.
    double raisedTop(const hv::TextField& field);

    bool shouldChangeCharactersInRange(hv::TextField& field, hv::Range range, const std::string& replacement) override;
    void textFieldDidBeginEditing(hv::TextField& field) override;
    void textFieldDidEndEditing(hv::TextField& field) override;
    bool textFieldShouldReturn(hv::TextField& field) override;

    const std::shared_ptr<hv::View>& contentView() const { return contentView_; }
    const std::shared_ptr<StepperField>& stepper() const { return stepper_; }
    const std::shared_ptr<hv::TextField>& totalPriceTF() const { return totalPriceTF_; }
    const std::shared_ptr<hv::Button>& sureButton() const { return sureButton_; }

private:
    void refreshTotal();
    void moveTo(double top);

    std::weak_ptr<QuantityPanelDelegate> delegate_;
    Money singlePrice_;
    bool confirmEnabled_ = true;
    std::shared_ptr<hv::View> contentView_;
    std::shared_ptr<StepperField> stepper_;
    std::shared_ptr<hv::TextField> totalPriceTF_;
    std::shared_ptr<hv::Button> sureButton_, closeButton_;
};

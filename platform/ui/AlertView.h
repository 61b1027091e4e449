#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace hv {

class AlertView;
class TextField;

// Every operation is optional.
class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    virtual void clickedButtonAtIndex(AlertView& alert, int buttonIndex) {}
    virtual void willDismissWithButtonIndex(AlertView& alert, int buttonIndex) {}
    virtual void didDismissWithButtonIndex(AlertView& alert, int buttonIndex) {}
};

// A modal alert with a title, a message, buttons and, by style, text fields. Shown
// alerts are listed by the application (the text renderer draws the last one above
// the screen). The cancel button, when given, has index 0; the others follow in order.
// A tap on a button tells the delegate (clicked, will dismiss, did dismiss) and the
// closure, if set; the alert closes without animation.
class AlertView : public View {
public:
    enum class Style { Default, SecureTextInput, PlainTextInput, LoginAndPasswordInput };
    using Handler = std::function<void(AlertView&, int buttonIndex)>;

    AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate,
              std::string cancelButtonTitle, std::vector<std::string> otherButtonTitles = {});
    // The closure form: `onClick` receives the tapped button's index.
    AlertView(std::string title, std::string message, std::string cancelButtonTitle,
              std::vector<std::string> otherButtonTitles, Handler onClick);
    const char* kind() const override { return "AlertView"; }

    const std::string& title() const { return title_; }
    void setTitle(std::string t) { title_ = std::move(t); }
    const std::string& message() const { return message_; }
    void setMessage(std::string m) { message_ = std::move(m); }
    std::shared_ptr<AlertViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<AlertViewDelegate> d) { delegate_ = std::move(d); }
    Handler onClick;

    int addButtonWithTitle(std::string title);
    int numberOfButtons() const { return static_cast<int>(buttons_.size()); }
    // Empty text for an index out of range.
    std::string buttonTitleAtIndex(int index) const;
    int cancelButtonIndex() const { return cancelIndex_; }  // -1 without a cancel button
    int firstOtherButtonIndex() const;                       // -1 without other buttons

    Style alertViewStyle() const { return style_; }
    void setAlertViewStyle(Style s);
    // The style's fields (one, or login then password); null out of range.
    std::shared_ptr<TextField> textFieldAtIndex(std::size_t index) const;

    void show();
    bool isVisible() const;
    // A user's tap on a button; false when hidden or the index is out of range.
    bool tapButtonAtIndex(int index);
    // Closes as if the button was tapped, without the clicked call.
    void dismissWithClickedButtonIndex(int index, bool animated);

    // Shown alerts, oldest first.
    static std::vector<std::shared_ptr<AlertView>> visibleAlerts();
    static void dismissAllForTesting();

private:
    std::string title_, message_;
    std::weak_ptr<AlertViewDelegate> delegate_;
    std::vector<std::string> buttons_;
    int cancelIndex_ = -1;
    Style style_ = Style::Default;
    std::vector<std::shared_ptr<TextField>> fields_;
};

}  // namespace hv

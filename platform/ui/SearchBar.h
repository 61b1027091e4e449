#pragma once
#include <memory>
#include <string>

#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

namespace hv {

class Button;
class SearchBar;

// What a search bar tells its owner; every call is optional.
class SearchBarDelegate {
public:
    virtual ~SearchBarDelegate() = default;
    virtual void searchBarTextDidBeginEditing(SearchBar&) {}
    virtual void searchBarTextDidEndEditing(SearchBar&) {}
    virtual void searchBarTextDidChange(SearchBar&, const std::string&) {}
    virtual void searchBarSearchButtonClicked(SearchBar&) {}
    virtual void searchBarCancelButtonClicked(SearchBar&) {}
};

// A search field with the keyboard's search key and a cancel button beside it. The
// button shows while the field is edited (when `showsCancelWhileEditing`), titled by
// `setCancelTitle`; ending the editing hides it again.
class SearchBar : public View, public TextFieldDelegate {
public:
    static constexpr double kCancelWidth = 50;

    static std::shared_ptr<SearchBar> make(Rect frame);
    const char* kind() const override { return "SearchBar"; }

    std::string text() const;
    void setText(std::string text);
    void setPlaceholder(std::string placeholder);
    void setCancelTitle(const std::string& title, double fontSize);
    bool showsCancelWhileEditing = true;

    std::shared_ptr<SearchBarDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<SearchBarDelegate> d) { delegate_ = std::move(d); }

    const std::shared_ptr<TextField>& field() const { return field_; }
    const std::shared_ptr<Button>& cancelButton() const { return cancel_; }
    bool showsCancelButton() const;
    void setShowsCancelButton(bool shows);

    bool resignFirstResponder() override;
    void layoutSubviews() override;

    // TextFieldDelegate
    void textFieldDidBeginEditing(TextField&) override;
    void textFieldDidEndEditing(TextField&) override;
    bool textFieldShouldReturn(TextField&) override;

private:
    explicit SearchBar(Rect frame);
    void wire();

    std::shared_ptr<TextField> field_;
    std::shared_ptr<Button> cancel_;
    std::weak_ptr<SearchBarDelegate> delegate_;
};

}  // namespace hv

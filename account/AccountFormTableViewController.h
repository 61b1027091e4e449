#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/TableViewController.h"
#include "platform/ui/TextField.h"

namespace hv {
class Button;
class CountdownButton;
class Label;
struct SmsVerificationError;
}  // namespace hv

// The common ground of the two forms an employee fills without a login (registration
// and password reset): a table of one-field sections whose messages show in the
// section footers, the server's public key, the mobile number on file and the SMS
// code sent to it on one of the two routes.
class AccountFormTableViewController : public hv::TableViewController, public hv::TextFieldDelegate {
public:
    // The tag of the text field in each row and of the message label in each footer.
    static constexpr int kFieldTag = 20;
    // The synchronous requests of these forms block the screen; none may wait forever.
    static constexpr double kSyncTimeoutSeconds = 15.0;

    AccountFormTableViewController();
    // A table on which a touch of the background ends all editing.
    void loadView() override;

    // ---- operations shared by both forms ----
    // Fetches the public key: mode 2 asynchronously, any other mode synchronously
    // (with a time limit). Does nothing while a key is held.
    void queryPk(int mode);
    // A mobile number as shown: eleven digits become three digits, four stars and the
    // last four digits; an empty or missing number gives an empty text; anything else
    // is shown unchanged.
    static std::string updateTelephone(const std::optional<std::string>& number);
    // Whether a number on file takes the SMS-verification client's route.
    static bool isTelecomNumber(const std::string& number);

    // The rules of one field (its section's), and of every field in section order;
    // checkValid answers whether no message remains.
    virtual void checkValidTextField(hv::TextField& field) = 0;
    bool checkValid();
    // The rules the registration and reset forms share: the message, or empty when the
    // text passes (`other` is the other password field's text).
    static std::string codeMessage(const std::string& code);
    static std::string passwordMessage(const std::string& password, const std::string& other);
    // The code button's action: the form's own checks, then `sendCodeToTelephoneOnFile`.
    virtual void getPhoneKey() = 0;

    // ---- state, for the screens that build on it and for tests ----
    const std::map<std::string, std::string>& validDictionary() const { return validDictionary_; }
    // The message under a section's field (empty when it passes).
    std::string footerMessage(std::size_t section) const;
    const std::optional<std::string>& pk() const { return pk_; }
    const std::optional<std::string>& oldTelephoneNo() const { return oldTelephoneNo_; }
    const std::optional<std::string>& validCode() const { return validCode_; }
    bool isTelecomPhone() const { return isTelecomPhone_; }
    const std::shared_ptr<hv::CountdownButton>& phoneKeyButton() const { return phoneKeyBtn_; }
    const std::shared_ptr<hv::Button>& submitButton() const { return submitBtn_; }

    // ---- table ----
    std::size_t numberOfSectionsInTableView(hv::TableView&) override { return layout_.fields.size(); }
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t) override { return 1; }
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    std::optional<double> heightForHeaderInSection(hv::TableView&, std::size_t section) override;
    std::optional<double> heightForFooterInSection(hv::TableView&, std::size_t) override { return 10.0; }
    hv::ViewPtr viewForHeaderInSection(hv::TableView&, std::size_t section) override;
    hv::ViewPtr viewForFooterInSection(hv::TableView&, std::size_t section) override;

    // ---- text fields ----
    bool textFieldShouldEndEditing(hv::TextField&) override { return true; }
    void textFieldDidEndEditing(hv::TextField& field) override;
    bool textFieldShouldReturn(hv::TextField& field) override;

    void viewWillAppear(bool animated) override;

protected:
    // A field of the form: placeholder, optional secure entry, clear button while editing.
    static std::shared_ptr<hv::TextField> makeField(const std::string& placeholder, bool secure = false);
    // Employee numbers are compared upper-cased.
    static std::string upper(std::string text);
    struct FormLayout {
        std::vector<std::shared_ptr<hv::TextField>> fields;  // one per section, in order
        std::size_t userNoSection = 0;   // its rules run under the "驗證中..." overlay
        std::size_t codeSection = 0;     // holds the code button
        std::size_t tipSection = 0;      // its header holds the tip about changed numbers
        double tipHeaderHeight = 30;
        std::string tip;
        std::string submitTitle;
    };
    // Builds the table, headers, footers, code and submit buttons (from viewDidLoad).
    void buildForm(FormLayout layout);

    // Sets or clears a section's message; a message also gives its field the focus.
    void setMessage(std::size_t section, const std::string& message);
    void clearMessage(std::size_t section);
    std::size_t sectionOf(const hv::TextField& field) const;
    const std::shared_ptr<hv::TextField>& fieldAt(std::size_t section) const { return layout_.fields[section]; }

    // Keeps the number on file from a successful look-up. A different number than
    // before drops the code digest: a code sent to one phone never confirms another.
    void setTelephoneOnFile(std::optional<std::string> number);

    // Requests a code for the number on file on the route its prefix selects (the
    // steps after the form's own checks). At most five client-route codes per number
    // in twelve hours.
    void sendCodeToTelephoneOnFile(const std::string& userNoText);
    // Checks the typed code on the route of the last code request: the client commits
    // it; the server route compares digests where the server sent one, and otherwise
    // passes it on for the server to check with the request. `failed` gets the client's
    // error, or null for a digest that does not match (also when no code was requested).
    void checkCode(const std::string& code, std::function<void()> passed,
                   std::function<void(const hv::SmsVerificationError*)> failed);

    // Ends all editing without running the fields' rules (they are about to run anyway).
    void endEditingQuietly();
    // Gives a field the focus without the field that loses it running its rules (which
    // would take the focus back).
    void focusQuietly(std::size_t section);

    // The submit button's action.
    virtual void submitAction() = 0;

    std::map<std::string, std::string> validDictionary_;
    std::optional<std::string> pk_;
    std::optional<std::string> oldTelephoneNo_;
    // The digest of the last server-route code; empty when the server sent none; no
    // value while no code has been sent to the number on file.
    std::optional<std::string> validCode_;
    bool isTelecomPhone_ = false;

private:
    hv::ViewPtr makeHeader(std::size_t section);
    hv::ViewPtr makeFooter();
    void startCountdown();

    FormLayout layout_;
    std::vector<hv::TableViewCellPtr> cells_;
    std::vector<hv::ViewPtr> headers_;
    std::vector<hv::ViewPtr> footers_;
    std::shared_ptr<hv::CountdownButton> phoneKeyBtn_;
    std::shared_ptr<hv::Button> submitBtn_;
    bool quiet_ = false;  // focus changes made by the form itself run no rules
};

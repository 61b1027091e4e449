#pragma once
#include <memory>
#include <string>

#include "account/AccountFormTableViewController.h"

// Password reset without a login: the employee number gives the mobile number on
// file (shown masked), a code is sent to it, and the new password goes to the server
// encrypted under its key together with the typed code.
class UpdatePasswdTableViewController : public AccountFormTableViewController {
public:
    UpdatePasswdTableViewController();

    std::shared_ptr<hv::TextField> userNoTxt;          // section 0
    std::shared_ptr<hv::TextField> mobilePhoneTxt;     // section 1, masked
    std::shared_ptr<hv::TextField> phoneKeyTxt;        // section 2
    std::shared_ptr<hv::TextField> userPasswdTxt;      // section 3
    std::shared_ptr<hv::TextField> userConfirmPasswd;  // section 4
    std::shared_ptr<hv::TextField> activeField;        // the field being edited
    bool isInternalUser = false;                       // upper-cases the employee number

    void getPhoneKey() override;
    void updatePasswdSubmit();
    void checkValidTextField(hv::TextField& field) override;

    void viewDidLoad() override;
    void textFieldDidBeginEditing(hv::TextField& field) override;
    void textFieldDidEndEditing(hv::TextField& field) override;

protected:
    void submitAction() override { updatePasswdSubmit(); }

private:
    // Looks up the number on file; the message to show, or empty when found.
    std::string lookUpTelephone(const std::string& userNoText);
    void postNewPassword(const std::string& encryptedPassword);

    std::string userNoRegzx = "^[A-Z]?\\d{1,8}$";
};

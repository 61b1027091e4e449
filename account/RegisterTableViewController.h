#pragma once
#include <memory>
#include <string>

#include "account/AccountFormTableViewController.h"

// The form on which an employee without an account registers: the employee number
// is looked up (name and masked mobile number filled in), a code is sent to the
// number on file and checked, the password is typed twice; the data, with the
// password encrypted under the server's key, goes on to the union agreement.
class RegisterTableViewController : public AccountFormTableViewController {
public:
    RegisterTableViewController();

    std::shared_ptr<hv::TextField> userNoTxt;          // section 0
    std::shared_ptr<hv::TextField> empNameTxt;         // section 1, filled by the look-up
    std::shared_ptr<hv::TextField> mobilePhoneTxt;     // section 2, masked
    std::shared_ptr<hv::TextField> phoneKeyTxt;        // section 3
    std::shared_ptr<hv::TextField> userPasswdTxt;      // section 4
    std::shared_ptr<hv::TextField> userConfirmPasswd;  // section 5

    void getPhoneKey() override;
    void registerPost();
    void checkValidTextField(hv::TextField& field) override;

    void viewDidLoad() override;

protected:
    void submitAction() override { registerPost(); }

private:
    // Looks the employee up; the message to show, or empty when an unregistered
    // employee was found (name and number filled in).
    std::string lookUpEmployee(const std::string& userNoText);
    void emptyEmployeeFields();
    void openAgreement(const std::string& encryptedPassword);

    std::string userNoRegzx = "^[A-Z]*\\d{1,8}$";
};

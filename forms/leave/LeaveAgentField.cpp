/*
 * Checks an agent's employee number when editing ends and asks the server for the name behind it.
 * began() shows the hint; ended() tidies the text, refuses a malformed or own number on the spot,
 * and otherwise sends a request whose answer sets the name, the mark and the hint before calling
 * named_.
 */
#include "forms/leave/LeaveAgentField.h"

#include <regex>

#include "core/ServerRequest.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "ui/fields/FormTextField.h"

LeaveAgentField::LeaveAgentField(hv::ViewController& form, std::shared_ptr<FormTextField> number,
                                 std::shared_ptr<hv::Label> name, std::function<void()> named,
                                 std::function<void(const hv::HttpError&)> failed)
    : form_(form), number_(std::move(number)), name_(std::move(name)), named_(std::move(named)),
      failed_(std::move(failed)) {}

void LeaveAgentField::began(const std::shared_ptr<hv::View>& row) {
    number_->hvTextAlertTextShow("由字母或數字組成,不能為自己的工號", row);
}

void LeaveAgentField::ended(const std::string& applicantNo) {
    std::string text = hv::Text::trim(number_->text());
    if (text.empty()) {
        number_->setPlaceholder("請輸入工號,如：A1234567");
        number_->setRightImgName("");
        return;
    }
    // The text is not empty here, so text[0] exists. "a1234567" becomes "A1234567" before it is
    // shown, compared with applicantNo and sent.
    if (text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    number_->setText(text);
    static const std::regex pattern("^[A-Z0-9][0-9]{5,7}$", std::regex::icase);
    if (!std::regex_match(text, pattern) || text == applicantNo) {
        number_->setRightImgName("wrong16");
        // The leave form's completeness rule refuses an empty agent name, so clearing it keeps a
        // refused number from being saved.
        name_->setText("");
        return;
    }
    number_->setBackgroundColor(hv::Color::white());
    ServerRequest::post("hr/LeaveApply_queryEmpName.action")
        .params(hv::Json{{"empNo", text}})
        .send(&form_,
              [this, text](const hv::Json& answer) {
                  // A late answer for a number since replaced names nobody.
                  if (hv::Text::trim(number_->text()) != text) return;
                  std::string name = answer.is_object() ? hv::jsonText(answer, "empName") : std::string();
                  name_->setText(name);
                  number_->setRightImgName(name.empty() ? "wrong16" : "check16");
                  if (!name.empty()) number_->hvTextAlertTextHidden();
                  // Runs for an unknown number too, so that the form can judge its buttons again
                  // by the emptied name.
                  named_();
              })
        .orElse(failed_);
}

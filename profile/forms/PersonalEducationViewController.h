#pragma once
#include <string>
#include <vector>

#include "profile/forms/PersonalChangeFormFrame.h"

// The education change ("personalEducationVC" of "Service"): degree, school, major and
// graduation date, with a photo of the graduation certificate; a submitted change waits
// until the certificate has been shown at the service centre ("待驗證").
class PersonalEducationViewController : public PersonalChangeFormFrame {
public:
    static constexpr const char* kIdentifier = "personalEducationVC";
    static constexpr const char* kSubmittedTitle =
        "您好，您所修改的個人信息需驗證附件原件，請3個工作日內攜帶您的畢業證原件至一站式服務中心驗證後為您作業!";

    void viewDidLoad() override;

protected:
    std::string kindCode() const override { return "D"; }
    std::vector<ChangeField> declareFields() override;
    std::optional<Attachments> attachments() const override;
    std::string department() const override;
    std::string submittedTitle(const hv::Json& answer) const override;
};

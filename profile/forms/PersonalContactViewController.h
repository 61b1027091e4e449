#pragma once
#include <string>
#include <vector>

#include "profile/forms/PersonalChangeFormFrame.h"

// The contacts change ("personalContactVC" of "Service"): the emergency contact's name
// and telephone, the QQ and the WeChat number. Nothing needs papers, so there is no
// attachment panel and a submitted change is confirmed at once.
class PersonalContactViewController : public PersonalChangeFormFrame {
public:
    static constexpr const char* kIdentifier = "personalContactVC";

    void viewDidLoad() override;

protected:
    std::string kindCode() const override { return "B"; }
    std::vector<ChangeField> declareFields() override;
    std::optional<Attachments> attachments() const override { return std::nullopt; }
    std::string department() const override;
    void showSubmitted(const hv::Json& answer) override;
    std::optional<std::string> lockedEditAnswer() const override;
};

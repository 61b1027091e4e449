#pragma once
#include <string>
#include <vector>

#include "profile/forms/PersonalChangeFormFrame.h"

// The marriage change ("personalIsMarryVC" of "Service"): whether married, and the
// spouse's name, ID number and group work number, with the marriage or divorce
// certificate. Which rows show follows HR's marital state and the state picked.
class PersonalIsMarryViewController : public PersonalChangeFormFrame {
public:
    static constexpr const char* kIdentifier = "personalIsMarryVC";
    static constexpr const char* kSpouseLookUpPath = "hr/personalApply_queryPersonalInfoByEmpNo.action";
    enum Field : std::size_t { Married, SpouseName, SpouseId, SpouseWorkNo };

    void viewDidLoad() override;

protected:
    std::string kindCode() const override { return "C"; }
    std::vector<ChangeField> declareFields() override;
    std::optional<Attachments> attachments() const override;
    std::string department() const override;
    void showSubmitted(const hv::Json& answer) override;
    bool showsField(std::size_t field) const override;
    bool mayEnter(std::size_t field) override;
    void entryChanged(std::size_t field) override;
    std::string attachmentMessage() const override;

private:
    // HR's marital state: "1" married, "0" unmarried, anything else not recorded.
    std::string heldState() const;
    // The state picked in the entry ("已婚", "未婚" or none).
    std::string pickedState() const;
    void lookUpSpouse();
    void spouseFound(const hv::Json& answer);
};

#pragma once
#include <string>
#include <vector>

#include "profile/forms/PersonalChangeFormFrame.h"

// The identity-data change ("personalEditVC" of "Service"): name, ID number, ID-card
// address and end date, nation and household type, with the papers behind them; a
// submitted change waits for the papers to be checked ("待驗證").
class PersonalEditViewController : public PersonalChangeFormFrame {
public:
    static constexpr const char* kIdentifier = "personalEditVC";

    void viewDidLoad() override;

protected:
    std::string kindCode() const override { return "A"; }
    std::vector<ChangeField> declareFields() override;
    std::vector<std::string> collectOrder() const override;
};

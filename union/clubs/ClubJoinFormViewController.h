#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/records/User.h"
#include "forms/signoff/WorkflowTableViewControllerDelegate.h"
#include "platform/foundation/Json.h"
#include "platform/ui/ViewController.h"
#include "union/clubs/ClubRecord.h"

class FormTextField;
class KeyboardDismissTap;
class ReasonField;
class RowStack;
namespace hv {
class Button;
class Label;
class View;
}  // namespace hv

// "加入社團": the member's application to join one club, with their experience and
// honours. A new, open or rejected application is submitted; the saved application goes
// straight to sign-off with the club's chief as its first signer. One in sign-off or
// approved is read-only and offers its sign-off progress.
class ClubJoinFormViewController : public hv::ViewController, public WorkflowTableViewControllerDelegate {
public:
    static constexpr const char* kStoryboard = "Party";
    static constexpr const char* kIdentifier = "joinUnionTVC";
    static constexpr const char* kPersonalInfoPath = "hr/personalApply_queryPersonalInfo.action";
    static constexpr const char* kSubmitPath = "/party/union_submitUnionApply.action";
    static constexpr const char* kSignNo = "UNION-VLHB";
    static constexpr const char* kWhichPage = "UA";

    ClubJoinFormViewController();
    ~ClubJoinFormViewController() override;

    void setUnionModel(ClubRecord club) { unionModel_ = std::move(club); }
    const ClubRecord& unionModel() const { return unionModel_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The application's body from the fields, the user and the club.
    hv::Json formData() const;
    void submit();
    // The sign-off progress of the application.
    void checkAction();
    // WorkflowTableViewControllerDelegate: the sign-off has started; the form closes.
    void updateApplyStatus(const std::string& statusCode) override;

    const std::shared_ptr<ReasonField>& experienceField() const { return experience_; }
    const std::shared_ptr<ReasonField>& honorField() const { return honor_; }
    const std::shared_ptr<FormTextField>& departmentField() const { return BULabel_; }
    const std::shared_ptr<FormTextField>& statusField() const { return statusTF_; }
    const std::shared_ptr<hv::Label>& formNoLabel() const { return formNoLabel_; }
    const std::shared_ptr<hv::Button>& checkButton() const { return checkBtn_; }
    const std::shared_ptr<hv::Button>& submitButton() const { return submitBtn_; }

private:
    void queryPersonalInfo();
    void personalInfoArrived(const hv::Json& answer);
    void fill();
    void submitted(const hv::Json& answer);
    void submitFailed(const hv::HttpError& error);
    void openSignOff(const ClubRecord& saved);
    void setSubmitUsable(bool usable);
    void layoutRows();

    ClubRecord unionModel_;
    std::optional<User> user_;
    hv::Json dictEmp_;
    bool submitting_ = false;
    std::unique_ptr<KeyboardDismissTap> dismissTap_;

    std::unique_ptr<RowStack> rows_;
    std::shared_ptr<hv::Label> formNoLabel_, empLabel_, telephoneLabel_, mobileLabel_;
    std::shared_ptr<FormTextField> BULabel_, statusTF_;
    std::shared_ptr<ReasonField> experience_, honor_;
    std::shared_ptr<hv::Button> checkBtn_, submitBtn_;
};

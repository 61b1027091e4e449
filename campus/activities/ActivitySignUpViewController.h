#pragma once
#include <memory>
#include <vector>

#include "campus/activities/Activity.h"
#include "campus/activities/ActivityQuestion.h"
#include "platform/ui/TableViewController.h"
#include "platform/ui/TextField.h"

namespace hv {
class Button;
struct HttpError;
}  // namespace hv
class FormTextField;
class PickerSheet;

// Signing the logged-in employee up for one activity: their own data and division,
// read-only, and the activity's own questions, each typed or chosen from its list.
// "提交" waits for the questions and stays off while the sign-up is under way; a
// sign-up made goes back to the activities list.
class ActivitySignUpViewController : public hv::TableViewController, public hv::TextFieldDelegate {
public:
    static constexpr const char* kIdentifier = "signUpTVC";
    static constexpr const char* kPersonalPath = "hr/personalApply_queryPersonalInfo.action";
    static constexpr const char* kQuestionsPath = "party/activity_queryActivityRequestByActivityId.action";
    static constexpr const char* kSubmitPath = "party/activity_submitActivityApply.action";

    ActivitySignUpViewController();
    ~ActivitySignUpViewController() override;
    void setSignUpActivity(Activity activity) { signUpActivity_ = std::move(activity); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void submit();
    bool textFieldShouldBeginEditing(hv::TextField& field) override;

    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t) override { return 2; }
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;

    std::shared_ptr<hv::TextField> empNoTextField, telephoneTextfield, mobileTextField;
    std::shared_ptr<FormTextField> BUTextField;
    std::vector<std::shared_ptr<FormTextField>> questionFields;  // one per question
    std::shared_ptr<hv::Button> submitBtn;
    const std::vector<ActivityQuestion>& questions() const { return acRequestArr_; }

private:
    void personArrived(const hv::Json& answer);
    void questionsArrived(const hv::Json& answer);
    void submitted(const hv::Json& answer);
    void submitFailed(const hv::HttpError& error);
    void fill();
    void updateSubmit();

    Activity signUpActivity_;
    std::vector<ActivityQuestion> acRequestArr_;
    bool questionsArrived_ = false, submitting_ = false;
    std::string departmentName_;
    std::shared_ptr<PickerSheet> picker_;
};

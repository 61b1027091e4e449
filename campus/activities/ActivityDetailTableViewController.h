#pragma once
#include <memory>

#include "campus/activities/Activity.h"
#include "platform/ui/TableViewController.h"
#include "ui/carousel/CarouselView.h"

namespace hv {
class Button;
class ImageView;
class Label;
}  // namespace hv

// One activity: its attachments' pictures, its facts, and while sign-ups are taken
// the way to sign up or, once signed up, to cancel after a confirmation. A stamp
// tells that the employee has signed up.
class ActivityDetailTableViewController : public hv::TableViewController, public CarouselViewDelegate {
public:
    static constexpr const char* kIdentifier = "ActivityDetailTVC";
    static constexpr const char* kCancelPath = "party/activity_cancelEnter.action";
    static constexpr const char* kSignUpIdentifier = "signUpTVC";

    ActivityDetailTableViewController();
    void setActivityDetail(Activity activity) { activityDetail_ = std::move(activity); }
    const Activity& activityDetail() const { return activityDetail_; }

    void viewDidLoad() override;
    void submitAction();
    void cancelEnter();

    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t) override { return 4; }
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;

    std::shared_ptr<hv::Label> activityNameLabel, acPlaceLabel, acPartLabel, acSignUpTimelabel, acTimeLabel,
        acAdviceLabel;
    std::shared_ptr<hv::ImageView> signUpImg;
    std::shared_ptr<hv::Button> submitBtn;
    std::shared_ptr<CarouselView> focusImage;

private:
    void cancelled(const hv::Json& answer);
    hv::TableViewCellPtr factsCell();

    Activity activityDetail_;
};

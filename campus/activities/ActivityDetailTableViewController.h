#pragma once
#include <memory>

#include <string>
#include <vector>

#include "campus/activities/Activity.h"
#include "platform/media/DocumentInteractionController.h"
#include "platform/ui/TableViewController.h"
#include "platform/ui/WebView.h"
#include "ui/attachments/PhotoBrowser.h"
#include "ui/carousel/CarouselView.h"

namespace hv {
class Button;
class ImageView;
class Label;
}  // namespace hv

// One activity: its attachments' pictures, its facts, its page (pictures into the
// photo browser, attachment links cached and previewed), and while sign-ups are
// taken the way to sign up or, once signed up, to cancel after a confirmation. A
// stamp tells that the employee has signed up.
class ActivityDetailTableViewController : public hv::TableViewController,
                                          public CarouselViewDelegate,
                                          public hv::WebViewDelegate,
                                          public PhotoBrowserDataSource,
                                          public hv::DocumentInteractionControllerDelegate {
public:
    static constexpr const char* kIdentifier = "ActivityDetailTVC";
    static constexpr const char* kCancelPath = "party/activity_cancelEnter.action";
    static constexpr const char* kSignUpIdentifier = "signUpTVC";
    // Links into this folder of the download folder are the page's attachments.
    static constexpr const char* kAttachmentFolder = "pwtr/vhb/union/html";

    ActivityDetailTableViewController();
    void setActivityDetail(Activity activity) { activityDetail_ = std::move(activity); }
    const Activity& activityDetail() const { return activityDetail_; }

    void viewDidLoad() override;
    void submitAction();
    void cancelEnter();

    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t) override { return 4; }
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;

    // The page (ActivityDetailPage.cpp).
    void initWebView();
    void showViewBody(const hv::Json& reply);
    void largeImage(const std::string& text);
    bool shouldStartLoadWithRequest(hv::WebView&, const std::string& url, hv::WebNavigationType type) override;
    void webViewDidFinishLoad(hv::WebView&) override;
    std::size_t numberOfPhotosInPhotoBrowser(PhotoBrowser&) override { return photosArray_.size(); }
    std::optional<PhotoBrowserPhoto> photoBrowserPhotoAtIndex(PhotoBrowser&, std::size_t index) override;
    hv::ViewController* documentInteractionControllerViewControllerForPreview(hv::DocumentInteractionController&) override {
        return this;
    }
    const std::vector<std::string>& photosArray() const { return photosArray_; }

    std::shared_ptr<hv::Label> activityNameLabel, acPlaceLabel, acPartLabel, acSignUpTimelabel, acTimeLabel,
        acAdviceLabel;
    std::shared_ptr<hv::ImageView> signUpImg;
    std::shared_ptr<hv::Button> submitBtn;
    std::shared_ptr<CarouselView> focusImage;
    std::shared_ptr<hv::WebView> myWebView;

private:
    void cancelled(const hv::Json& answer);
    hv::TableViewCellPtr factsCell();
    void setUpWebView();
    void openAttachment(const std::string& url);
    void setupDocumentControllerWithURL(const std::string& file);

    Activity activityDetail_;
    std::vector<std::string> photosArray_;
    std::shared_ptr<hv::DocumentInteractionController> docInteractionController_;
};

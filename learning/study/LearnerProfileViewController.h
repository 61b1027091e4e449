#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/media/ImagePickerController.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/TableViewController.h"

namespace hv {
class Image;
class ImageView;
class Label;
class TableViewCell;
}  // namespace hv
struct User;

// The learner's personal data inside the learning module, and the head image, which a
// photo from the camera or the album replaces: uploaded at once as a 150 x 150 PNG.
class LearnerProfileViewController : public hv::TableViewController,
                                     public hv::ActionSheetDelegate,
                                     public hv::ImagePickerControllerDelegate {
public:
    static constexpr const char* kUploadOperation = "personImgUpload.htmx";
    static constexpr double kImageSide = 150;

    LearnerProfileViewController();
    // The learner the opening page holds; a new head image's path is written into it.
    void setUserInfo(std::shared_ptr<User> user) { userInfo_ = std::move(user); }
    void viewDidLoad() override;

    std::shared_ptr<hv::ImageView> headImageView;
    std::shared_ptr<hv::Label> factoryLabel, empNoLabel, empNameLabel, empSexLabel, deptLabel, mailBoxLabel,
        mobilePhoneLabel, phoneLabel;

    std::size_t numberOfSectionsInTableView(hv::TableView&) override { return sections_.size(); }
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t section) override;
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    void didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    void clickedButtonAtIndex(hv::ActionSheet& sheet, int buttonIndex) override;
    void imagePickerControllerDidFinishPickingMediaWithInfo(hv::ImagePickerController& picker,
                                                            const hv::ImagePickerMediaInfo& info) override;

private:
    std::shared_ptr<hv::TableViewCell> row(const std::string& title, std::shared_ptr<hv::Label>& value);
    void openPicker(hv::ImagePickerController::SourceType source);
    void upload(const std::shared_ptr<const hv::Image>& image, hv::ImagePickerController& picker);

    std::shared_ptr<User> userInfo_;
    std::string userNo_;
    std::vector<std::vector<std::shared_ptr<hv::TableViewCell>>> sections_;
    std::shared_ptr<hv::TableViewCell> headCell_;
};

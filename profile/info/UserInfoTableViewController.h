#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/AgreementViewControllerDelegate.h"
#include "platform/media/ImagePickerController.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/TableViewController.h"

namespace hv {
class ImageView;
class Label;
class TableViewCell;
}  // namespace hv

// The user's own page: the account data of the stored user, the union, the union group
// and its leader as the server knows them, and the head image, which a photo replaces.
// Its rows lead to the group's members, to joining the union, to the password change
// and to the direct change of the mobile number.
class UserInfoTableViewController : public hv::TableViewController,
                                    public hv::ActionSheetDelegate,
                                    public hv::ImagePickerControllerDelegate,
                                    public AgreementViewControllerDelegate {
public:
    static constexpr const char* kStoryboard = "Mine";
    static constexpr const char* kIdentifier = "userInfoTVC";
    static constexpr const char* kUnionPath = "au/queryEmpUnionInfo.action";
    static constexpr const char* kUploadPath = "au/personImgUpload.action";

    UserInfoTableViewController();
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    std::shared_ptr<hv::ImageView> headImageView;
    std::shared_ptr<hv::Label> userNoLabel, userNameLabel, empSexLabel, infoLongevityLabel, deptNoLabel,
        mobilePhoneNoLabel, emailAddressLabel, idFactoryLabel, idMgrLabel, unionLabel, unionGroupLabel,
        groupLeaderLabel, joinDateLabel, noMemberLabel;
    std::shared_ptr<hv::TableViewCell> joinCell, memberCell;
    const std::optional<std::string>& groupNo() const { return groupNo_; }

    // TableView
    std::size_t numberOfSectionsInTableView(hv::TableView&) override { return sections_.size(); }
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t section) override;
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    std::optional<double> heightForHeaderInSection(hv::TableView&, std::size_t section) override;
    void didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    // ActionSheet
    void clickedButtonAtIndex(hv::ActionSheet& sheet, int buttonIndex) override;
    // ImagePicker
    void imagePickerControllerDidFinishPickingMediaWithInfo(hv::ImagePickerController& picker,
                                                            const hv::ImagePickerMediaInfo& info) override;
    // Agreement (join-only)
    void dismissAgreementViewController() override;

private:
    void fillLabels();
    void unionArrived(const hv::Json& answer);
    void openPicker(hv::ImagePickerController::SourceType source);
    void upload(const std::shared_ptr<const hv::Image>& image, hv::ImagePickerController& picker);
    std::shared_ptr<hv::TableViewCell> row(const std::string& title, std::shared_ptr<hv::Label>& value);
    std::shared_ptr<hv::TableViewCell> linkRow(const std::string& title);

    std::vector<std::vector<std::shared_ptr<hv::TableViewCell>>> sections_;
    std::shared_ptr<hv::TableViewCell> headCell_, passwordCell_, mobileCell_;
    std::optional<std::string> groupNo_;
    std::string unionGroup_;
    // The union was joined from this page during this visit.
    bool joinedHere_ = false;
};

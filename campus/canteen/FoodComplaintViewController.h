#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "campus/canteen/RestaInfo.h"
#include "core/records/ComplaintRecord.h"
#include "core/records/TableColumnDesc.h"
#include "core/records/User.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "ui/attachments/AttachmentPanelHost.h"

class FormTextField;
class PickerSheet;
class ReasonField;
class RowStack;
namespace hv {
class Button;
class Label;
struct HttpError;
}  // namespace hv

// A food complaint. Without a record (or one without a form number) it is a new one:
// the place (a restaurant area, then the object, in one picker), a text of at most 200
// characters and one to five photos; submit once all three are there. With a filed
// record everything is read-only and shows the form number, state and result.
class FoodComplaintViewController : public hv::ViewController,
                                    public hv::TextFieldDelegate,
                                    public AttachmentPanelHost {
public:
    static constexpr const char* kStoryboard = "Service";
    static constexpr const char* kIdentifier = "foodAppealDetailTVC";
    static constexpr const char* kRestaurantsPath = "au/dish_queryRestaurants.action";
    static constexpr const char* kSubmitPath = "au/complaint_submitComplaint.action";
    static constexpr const char* kObjectTable = "QD_COMPLAINT";
    static constexpr const char* kObjectColumn = "COMRES_OBJECT";
    static constexpr std::size_t kContentLimit = 200;

    ~FoodComplaintViewController() override;

    void setComplaint(ComplaintRecord record) { complaint_ = std::move(record); }
    const ComplaintRecord& complaint() const { return complaint_; }
    const ComplaintRecord& complaintCheck() const { return complaintCheck_; }
    bool isViewMode() const { return complaint_.formNo && !complaint_.formNo->empty(); }

    // The result row's height for a result text (0 without one).
    static double resultRowHeight(const std::optional<std::string>& dealResult);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void loadData();
    // Submit is on only with a photo stored, a target and a text that is not blank.
    void checkInfo();
    void submitBtnClick();
    void leftBarItemClick();

    const std::shared_ptr<FormTextField>& targetField() const { return appealedPeoTxtField_; }
    const std::shared_ptr<ReasonField>& contentField() const { return content_; }
    const std::shared_ptr<hv::Label>& formNoLabel() const { return formNoLabel_; }
    const std::shared_ptr<hv::Label>& telLabel() const { return telLabel_; }
    const std::shared_ptr<hv::Label>& stateLabel() const { return formStateLabel_; }
    const std::shared_ptr<hv::Label>& resultLabel() const { return appealResultLabel_; }
    const std::shared_ptr<hv::View>& resultRow() const { return resultRow_; }
    const std::shared_ptr<hv::Button>& submitButton() const { return submitBtn_; }
    const std::shared_ptr<AttachmentPanel>& photoBigView() const { return photoBigView_; }
    const std::shared_ptr<PickerSheet>& picker() const { return sheet_; }

    // hv::TextFieldDelegate: the target field opens the picker at its first step.
    bool textFieldShouldBeginEditing(hv::TextField& field) override;
    void textFieldDidEndEditing(hv::TextField& field) override;

    // AttachmentPanelHost
    std::shared_ptr<AttachmentPanel> hostedAttachmentPanel() const override { return photoBigView_; }
    void pushToBigImgView(std::shared_ptr<PhotoBrowser> browser) override;
    void hasTapAct() override { hasTap_ = true; }
    void imgViewItemLargeImgAtIndex(ThumbnailView& item, int index) override;
    void assetPickerControllerDidFinishPickingAssets(hv::AssetsPickerController& picker,
                                                     const std::vector<hv::Asset>& assets) override;
    void imagePickerControllerDidFinishPickingMediaWithInfo(hv::ImagePickerController& picker,
                                                            const hv::ImagePickerMediaInfo& info) override;

private:
    enum class Step { Restaurant, Object };
    void restaurantsArrived(const hv::Json& answer);
    void objectsArrived(const std::vector<TableColumnDesc>& entries);
    void offerRestaurants();
    bool restaurantConfirmed(std::size_t row);
    void objectConfirmed(const std::string& object);
    void clearTarget();
    void submitted(const hv::Json& answer);
    void submitFailed(const hv::HttpError& error);
    void setSubmitEnabled(bool enabled);
    bool nothingEntered() const;
    void layoutRows();
    void addRow(const std::shared_ptr<hv::View>& row);

    ComplaintRecord complaint_, complaintCheck_;
    std::optional<User> user_;
    std::vector<RestaInfo> appealRestArray_;
    std::vector<TableColumnDesc> appealSerArray_;
    Step step_ = Step::Restaurant;
    bool hasTap_ = false;
    std::vector<hv::ObserverToken> observers_;

    std::unique_ptr<RowStack> rows_;
    std::shared_ptr<hv::Label> formNoLabel_, appealPeoLabel_, telLabel_, appealResultLabel_, formStateLabel_;
    std::shared_ptr<hv::View> resultRow_;
    std::shared_ptr<FormTextField> appealedPeoTxtField_;
    std::shared_ptr<ReasonField> content_;
    std::shared_ptr<AttachmentPanel> photoBigView_;
    std::shared_ptr<hv::Button> submitBtn_;
    std::shared_ptr<PickerSheet> sheet_;
};

/*
 * Declares the page on which an employee views and edits their own dating profile. One controller
 * serves as the page, the delegate of its text fields and the host of the photo panel, so typing,
 * picture and button callbacks all land in one object and share its flags. The record enters
 * through setDatingMemberHeight and stays in holder_, which outside code reads through record().
 * Code lists for blood type, sign and income come in through handlers of their own, and a save
 * ends in either saved or saveFailed.
 */
#pragma once
#include <memory>
#include <vector>

#include "core/records/TableColumnDesc.h"
#include "matchmaking/member/DatingMemberHeight.h"
#include "matchmaking/profile/DatingProfileSnapshot.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "ui/attachments/AttachmentPanelHost.h"

// Named only, because the class holds these through smart pointers; a source file that calls into
// one needs that class's own header.
class FormTextField;
class PickerSheet;
class ReasonField;
class RowStack;
namespace hv {
class ActionSheet;
class BarButtonItem;
class Button;
class ImageView;
class Label;
class Switch;
struct HttpError;
}  // namespace hv

// 個人詳情: one's own dating profile. The HR data read-only; after "編輯" the dating
// fields, the public switch, the cover and up to 12 life photos. Saving needs every
// dating field, a change and a photo; "取消" and back ask before edits are lost, and a
// new profile left unsaved takes its photos off the server.
class MeetingMineDetailInfoTableViewController : public hv::ViewController,
                                                 public hv::TextFieldDelegate,
                                                 public AttachmentPanelHost {
public:
    static constexpr const char* kSavePath = "hr/dating_updateDatingMember.action";
    static constexpr const char* kTable = "QD_DATING_MEMBER";
    static constexpr std::size_t kFreeTextLimit = 200;

    MeetingMineDetailInfoTableViewController();
    // Must be defined where RowStack is a complete type, since rows_ is a unique_ptr to a class
    // that this header only names.
    ~MeetingMineDetailInfoTableViewController() override;

    // Opens the editor on `member` over `from`.
    static void open(hv::ViewController& from, const DatingMember& member);

    // The member inside may lack a datingMemberId: the 我的 page opens the editor that way for
    // someone without a profile.
    void setDatingMemberHeight(DatingMemberHeight holder);
    // Hands out a reference, so a caller that needs the values after the record changes or the
    // page closes should take a copy.
    const DatingMember& record() const { return holder_.datingMember(); }
    bool isEditing() const { return editing_; }

    // Runs once per loaded view, while viewWillAppear can run again when a covering page closes,
    // so work placed there must bear repeating in the middle of an edit.
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void rightBarItemClick();
    void leftBarItemClick();
    void saveBtnClick();
    void saveBtnEnable();
    void imgViewTap();
    void changeBtnState();

    // These accessors return whatever the members hold at the time, which is a null pointer until
    // the view in question has been made.
    const std::shared_ptr<hv::Button>& saveButton() const { return saveBtn_; }
    const std::shared_ptr<AttachmentPanel>& photoPanel() const { return lifePhotoView_; }
    const std::shared_ptr<hv::ImageView>& coverView() const { return imgView_; }
    const std::shared_ptr<FormTextField>& heightField() const { return heightTxtField_; }
    double stripContentWidth() const;

    // hv::TextFieldDelegate
    bool textFieldShouldBeginEditing(hv::TextField& field) override;
    void textFieldDidBeginEditing(hv::TextField& field) override;
    void textFieldDidEndEditing(hv::TextField& field) override;
    bool textFieldShouldReturn(hv::TextField& field) override;

    // AttachmentPanelHost
    std::shared_ptr<AttachmentPanel> hostedAttachmentPanel() const override { return lifePhotoView_; }
    void pushToBigImgView(std::shared_ptr<PhotoBrowser> browser) override;
    void hasTapAct() override;
    void addTap() override { largeImgTap_ = false; }
    void imgViewItemDidSelectDeleteButtonAtIndex(ThumbnailView& item, int index) override;
    void imgViewItemLargeImgAtIndex(ThumbnailView& item, int index) override;
    // This picker delivers a batch of assets and the one below a single result, so a rule about
    // added photos, such as the limit of 12, concerns both paths.
    void assetPickerControllerDidFinishPickingAssets(hv::AssetsPickerController& picker,
                                                     const std::vector<hv::Asset>& assets) override;
    void imagePickerControllerDidFinishPickingMediaWithInfo(hv::ImagePickerController& picker,
                                                            const hv::ImagePickerMediaInfo& info) override;

private:
    void load();
    void loadData();
    void detailInfo();
    void fillReadOnly();
    void editState();
    void cancelState();
    void becomePreInfo();
    void leaveScreen();
    void bloodTypesArrived(const std::vector<TableColumnDesc>& entries);
    void signsArrived(const std::vector<TableColumnDesc>& entries);
    void incomesArrived(const std::vector<TableColumnDesc>& entries);
    // The list is passed by pointer and not copied, so it has to stay alive for as long as the
    // pointer is used.
    void offerCodes(FormTextField& field, const std::vector<TableColumnDesc>* list);
    void saved(const hv::Json& answer);
    void saveFailed(const hv::HttpError& error);
    void setSaveEnabled(bool enabled);
    void showSaveHint(const std::vector<std::string>& lacking);
    bool hasCoverPicture() const;
    void openCoverSheet();
    void openSourceSheet();
    void openBrowserAtCover();
    void dropSheets();
    void layoutRows();

    DatingMemberHeight holder_;
    // The writable counterpart of record(), kept private so that outside code can't alter the
    // profile behind the page's back.
    DatingMember& member();
    DatingProfileSnapshot snapshot_;
    // Empty until their answers arrive, so a field may be tapped before it has any codes to offer.
    std::vector<TableColumnDesc> bloodTypeArray_, zodiacArray_, incomeArray_;
    // All start false, so isEditing() is false on a fresh page; addTap() clears largeImgTap_
    // again.
    bool editing_ = false, hasTap_ = false, largeImgTap_ = false, largeImgTapBecomeBig_ = false;
    std::vector<hv::ObserverToken> observers_;

    std::unique_ptr<RowStack> rows_;
    std::shared_ptr<hv::ImageView> imgView_;
    std::shared_ptr<AttachmentPanel> lifePhotoView_;
    std::shared_ptr<hv::Label> realNameLabel_, sexLabel_, birthLabel_, adressLabel_, degressLabel_, chapterLabel_,
        telLabel_;
    std::shared_ptr<hv::View> heightRow_;  // the height field's row, where its hint shows
    std::shared_ptr<FormTextField> heightTxtField_, bloodTxtField_, zodiacTxtField_, incomeTxtField_,
        weChatTxtField_, qqNoTxtField_;
    std::shared_ptr<ReasonField> habitsTxtView_, chooseStandTxtView_, loveDecTxtView_;
    std::shared_ptr<hv::Switch> showPersonalInfo_;
    std::shared_ptr<hv::Button> saveBtn_;
    std::shared_ptr<hv::Label> saveHint_;  // under 保存: what it waits for while editing
    std::shared_ptr<hv::BarButtonItem> rightBarItem_;
    // Held as members so that a sheet outlives the function that shows it.
    std::shared_ptr<PickerSheet> picker_;
    std::shared_ptr<hv::ActionSheet> largeImgActionSheet_, photoActionSheet_;
};

#pragma once
#include <memory>
#include <string>
#include <vector>

#include "matchmaking/member/DatingMemberHeight.h"
#include "matchmaking/member/MeetingHeadImgCell.h"
#include "platform/foundation/Json.h"
#include "platform/ui/TableViewController.h"
#include "ui/attachments/PhotoBrowser.h"

class MeetingLifeScrollView;
namespace hv {
class Button;
struct HttpError;
class Label;
}  // namespace hv

// A member's page: the head cell, the life photos, the love declaration, the partner
// wishes, the personal data and, only when public, granted or one's own, the contact
// data (else "❤️" and a button that asks the member for them).
class MeetingVIPInfoTableViewController : public hv::TableViewController,
                                          public MeetingHeadImgCellDelegate,
                                          public PhotoBrowserDataSource {
public:
    static constexpr const char* kHidden = "❤️";
    static constexpr const char* kRequestSent = "已發起私密請求";

    MeetingVIPInfoTableViewController();
    // Pushes the page of `empNo`; `bySend` is the opener's record, which likes and zans
    // update too.
    static void open(hv::ViewController& from, const std::string& empNo, std::shared_ptr<DatingMember> bySend);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    std::size_t numberOfSectionsInTableView(hv::TableView&) override { return 6; }
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t section) override;
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    std::string titleForHeaderInSection(hv::TableView&, std::size_t section) override;

    void tapImgMeetingCell(const std::string& urlOrName, bool isURL) override;
    std::size_t numberOfPhotosInPhotoBrowser(PhotoBrowser&) override { return photoArray.size(); }
    std::optional<PhotoBrowserPhoto> photoBrowserPhotoAtIndex(PhotoBrowser&, std::size_t index) override;

    void queryMemberByEmpNo();
    void lookpersonalInfoBtnClick();
    void tapImgViewAndLarge(std::size_t index);
    void largeImage(std::size_t index, const std::string& urlOrName, bool isURL);
    // Whether the contact data show (public, granted, or one's own).
    bool contactDataVisible() const;

    std::string empNo;
    std::shared_ptr<DatingMember> datingMemberBySend;
    std::shared_ptr<DatingMember> member;  // the member shown, shared with the head cell
    DatingMemberHeight datingMemberHeight;
    std::vector<ImgInfo> lifePhotoArray;
    std::vector<PhotoBrowserPhoto> photoArray;
    bool openPerInfo = false;

    std::shared_ptr<MeetingHeadImgCell> headCell;
    std::shared_ptr<MeetingLifeScrollView> lifePhotoScrollView;
    std::shared_ptr<hv::Label> loveDecLabel, chooseStandardLabel, chapterLabel, adressLabel, degressLabel,
        birthdayLabel, bloodLabel, habitsLabel, qqNoLabel, weChatLabel, telLabel, incomeLabel;
    std::shared_ptr<hv::Button> lookPersonalInfoBtn;

private:
    void memberArrived(const hv::Json& answer);
    void applySent(const hv::Json& answer);
    void applyFailed(const hv::HttpError& error);
    void fillLabels();
    std::vector<std::shared_ptr<hv::Label>> personalLabels() const;
};

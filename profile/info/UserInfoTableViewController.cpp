/*
 * Shows the account page from cells built once in viewDidLoad and kept in sections_, which serves
 * the table's counts, cells and taps alike. The texts come from two sources: fillLabels copies the
 * stored User at each appearance, and unionArrived later adds what the server answers about the
 * union. A new head image goes from the action sheet through the picker to upload, which stores
 * the new path in the User. Joining the union comes back through dismissAgreementViewController,
 * which also writes the User, so the next fillLabels shows the result.
 */
#include "profile/info/UserInfoTableViewController.h"

#include "account/AgreementViewController.h"
#include "core/AppDelegate.h"
#include "core/CampusCalendar.h"
#include "core/DownloadAddress.h"
#include "core/MixUtil.h"
#include "core/Navigator.h"
#include "core/NetworkCheck.h"
#include "core/ServerRequest.h"
#include "core/records/User.h"
#include "platform/draw/ImagePixels.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Format.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"

namespace {
constexpr double kHeadRowHeight = 80;
// Stands in for a union text that is missing or null in the answer.
constexpr const char* kNone = "暫無";
constexpr const char* kJoinDateTitle = "入會日期";
const char* kPasswordIdentifier = "updMinePwd";
const char* kDirectMobileIdentifier = "updMobile";
const char* kMembersIdentifier = "MemberListSegue";

}  // namespace

UserInfoTableViewController::UserInfoTableViewController() : hv::TableViewController(hv::TableView::Style::Grouped) {
    setHidesBottomBarWhenPushed(true);
}

// Builds a Value1 cell, the style with a second label at the right, and hands that label out
// through value. Callers later set the text on the label alone, without looking up the cell.
std::shared_ptr<hv::TableViewCell> UserInfoTableViewController::row(const std::string& title,
                                                                    std::shared_ptr<hv::Label>& value) {
    auto cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Value1, "userInfoRow");
    cell->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
    cell->textLabel()->setText(title);
    value = cell->detailTextLabel();
    return cell;
}

std::shared_ptr<hv::TableViewCell> UserInfoTableViewController::linkRow(const std::string& title) {
    auto cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, "userInfoLink");
    cell->textLabel()->setText(title);
    cell->setAccessoryType(hv::TableViewCell::AccessoryType::DisclosureIndicator);
    return cell;
}

void UserInfoTableViewController::viewDidLoad() {
    hv::TableViewController::viewDidLoad();
    setTitle("個人信息");
    // The cells are members or sit in sections_ for the life of the page, so they are not dequeued
    // and their labels can be written while the row is off screen.
    headCell_ = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, "userInfoHead");
    headCell_->textLabel()->setText("頭像");
    headImageView = std::make_shared<hv::ImageView>();
    const double width = hv::Screen::mainSize().width;
    // 10 above and 60 high leave 10 below in the row of kHeadRowHeight, 80. The corner radius of
    // 30 is half the side, which with clipping makes the image round.
    headImageView->setFrame(hv::Rect(width - 100, 10, 60, 60));
    headImageView->setCornerRadius(30);
    headImageView->setClipsToBounds(true);
    headImageView->setAccessibilityLabel("頭像");
    headCell_->contentView()->addSubview(headImageView);

    // These two cells are made ahead of sections_ because later code changes their accessories and
    // recognises taps by them.
    memberCell = row("工會小組", unionGroupLabel);
    joinCell = row(kJoinDateTitle, joinDateLabel);
    // This hint lies inside the group row and is visible until unionArrived finds a group number.
    noMemberLabel = std::make_shared<hv::Label>();
    noMemberLabel->setText("您尚未加入工會小組");
    noMemberLabel->setFrame(hv::Rect(15, 28, 200, 14));
    noMemberLabel->setFont(hv::Font::systemFontOfSize(11));
    memberCell->contentView()->addSubview(noMemberLabel);
    passwordCell_ = linkRow("修改密碼");
    mobileCell_ = linkRow("修改手機號碼");
    // The order here is the order on screen. heightForRowAtIndexPath relies on the head cell being
    // the first row of the first section, and heightForHeaderInSection on there being three
    // sections.
    sections_ = {
        {headCell_, row("工號", userNoLabel), row("姓名", userNameLabel), row("性別", empSexLabel),
         row("工齡", infoLongevityLabel), row("部門", deptNoLabel), row("手機號碼", mobilePhoneNoLabel),
         row("郵箱", emailAddressLabel), row("廠區", idFactoryLabel), row("職級", idMgrLabel)},
        {row("工會", unionLabel), memberCell, row("小組長", groupLeaderLabel), joinCell},
        {passwordCell_, mobileCell_},
    };
}

void UserInfoTableViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    // The stored data is shown at once, before the union request is answered. Running at each
    // appearance, it also picks up what a page opened from here has stored in the meantime.
    fillLabels();
    ServerRequest::post(kUnionPath).loginOnExpiry().send(this, &UserInfoTableViewController::unionArrived);
    const User user = User::stored().value_or(User{});
    // With no stored user empSex is compared on a default User. Any value but "1" takes the
    // woman's picture, the same split fillLabels makes for the text.
    auto placeholder = hv::Image::named(user.empSex == "1" ? "man.png" : "woman.png");
    hv::ImageLoader::shared().setImageWithURL(headImageView, DownloadAddress::of(user.portraitPath), placeholder);
}

void UserInfoTableViewController::fillLabels() {
    // Without a stored user a default User fills the labels, so no label keeps the text of an
    // earlier one.
    const User user = User::stored().value_or(User{});
    userNoLabel->setText(user.userNo);
    userNameLabel->setText(user.userName);
    deptNoLabel->setText(user.deptNo);
    idFactoryLabel->setText(user.idFactory);
    mobilePhoneNoLabel->setText(user.mobilePhone);
    emailAddressLabel->setText(user.mailAddress);
    empSexLabel->setText(user.empSex == "1" ? "男" : "女");
    idMgrLabel->setText(user.idMgr);
    infoLongevityLabel->setText(user.infoLongevity);
    joinDateLabel->setText(user.joinUnionDate);
    // Not a member yet: the join row leads to the agreement. A member's row tells the
    // day of joining, ticked when the joining was done from this page.
    const bool member = user.isUnionMembers == "Y";
    joinCell->textLabel()->setText(member ? kJoinDateTitle : "加入工會");
    // Three cases: not a member gets the arrow, a member who joined from this page the tick, any
    // other member nothing. joinedHere_ counts only once the stored user says "Y".
    joinCell->setAccessoryType(!member          ? hv::TableViewCell::AccessoryType::DisclosureIndicator
                               : joinedHere_    ? hv::TableViewCell::AccessoryType::Checkmark
                                                : hv::TableViewCell::AccessoryType::None);
    if (isViewLoaded()) tableView()->reloadData();
}

void UserInfoTableViewController::unionArrived(const hv::Json& answer) {
    // A missing unionMap, or one that is not an object, is treated as an empty object. All texts
    // then fall back to kNone and the group number is cleared, rather than the last answer staying
    // on screen.
    const hv::Json* found = hv::jsonFind(answer, "unionMap");
    const hv::Json map = found && found->is_object() ? *found : hv::Json::object();
    // A key counts only when it is found and not null: {"union": null} shows 暫無, just as an answer
    // without the key does.
    auto present = [&map](const char* key) { return hv::jsonFind(map, key) && !(*hv::jsonFind(map, key)).is_null(); };
    unionLabel->setText(present("union") ? hv::jsonText(map, "union") : kNone);
    // The plain name is kept for the members' page, while the label gets the suffix: "A" is shown
    // as "A工會小組".
    unionGroup_ = hv::jsonText(map, "unionGroup");
    unionGroupLabel->setText(present("unionGroup") ? hv::format("%@工會小組", unionGroup_) : kNone);
    // groupNo_ alone decides whether there is a group: it hides the hint, gives the row its arrow
    // and lets didSelectRowAtIndexPath open the list. A group name without a number is shown but
    // leads nowhere.
    groupNo_ = present("unionGroupNo") ? std::optional(hv::jsonText(map, "unionGroupNo")) : std::nullopt;
    groupLeaderLabel->setText(present("groupLeader") ? hv::jsonText(map, "groupLeader") : kNone);
    noMemberLabel->setHidden(groupNo_.has_value());
    memberCell->setAccessoryType(groupNo_ ? hv::TableViewCell::AccessoryType::DisclosureIndicator
                                          : hv::TableViewCell::AccessoryType::None);
    tableView()->reloadData();
}

// ---- table ----------------------------------------------------------------------------------

std::size_t UserInfoTableViewController::numberOfRowsInSection(hv::TableView&, std::size_t section) {
    // at() throws on an index outside sections_, so the table must ask only for sections and rows
    // it was told of.
    return sections_.at(section).size();
}

hv::TableViewCellPtr UserInfoTableViewController::cellForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    return sections_.at(path.section).at(path.row);
}

std::optional<double> UserInfoTableViewController::heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    return path.section == 0 && path.row == 0 ? kHeadRowHeight : 44;
}

std::optional<double> UserInfoTableViewController::heightForHeaderInSection(hv::TableView&, std::size_t section) {
    // The first section sits at the top without a gap; the other two are set off by 15.
    return section == 1 || section == 2 ? 15 : 0;
}

void UserInfoTableViewController::didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    table.deselectRowAtIndexPath(path, true);
    // The tapped cell is compared by pointer, not by its index, so rows can be moved in sections_
    // without changing the branches below. The plain data rows match none of them and do nothing.
    auto cell = sections_.at(path.section).at(path.row);
    if (cell == headCell_) {
        // The choice comes back in clickedButtonAtIndex, which tells the buttons apart by these
        // titles. A title changed here must be changed there too.
        auto sheet = std::make_shared<hv::ActionSheet>(
            "", std::dynamic_pointer_cast<hv::ActionSheetDelegate>(shared_from_this()), "取消", "",
            std::vector<std::string>{"拍照", "從手機相冊選擇"});
        sheet->showInView(view());
    } else if (cell == memberCell) {
        // Without a group there is no list to show.
        if (!groupNo_) return;
        Navigator::push(*this, kStoryboard, kMembersIdentifier, hv::Json{{"groupNo", *groupNo_}, {"groupNam", unionGroup_}});
    } else if (cell == joinCell) {
        // Membership is read again from the store at the tap, so a member cannot reach the
        // agreement a second time.
        if (User::stored().value_or(User{}).isUnionMembers == "Y") return;
        // The agreement page reports the joining to this object through
        // dismissAgreementViewController.
        auto delegate = std::dynamic_pointer_cast<AgreementViewControllerDelegate>(shared_from_this());
        Navigator::push<AgreementViewController>(*this, kStoryboard, "protocalCon", [&](AgreementViewController& page) {
            page.isJoinOnly = true;
            page.delegate = delegate;
        });
    } else if (cell == passwordCell_) {
        Navigator::push(*this, kStoryboard, kPasswordIdentifier);
    } else if (cell == mobileCell_) {
        // It closes itself by dismissal: shown in a navigation stack of its own.
        Navigator::present(*this, kStoryboard, kDirectMobileIdentifier, hv::Json::object(), Navigator::Wrap::Navigation);
    }
}

// ---- head image -----------------------------------------------------------------------------

void UserInfoTableViewController::clickedButtonAtIndex(hv::ActionSheet& sheet, int buttonIndex) {
    // Cancel leaves before its title is looked at; a title that matches neither branch below is
    // ignored as well.
    if (buttonIndex == sheet.cancelButtonIndex()) return;
    const std::string title = sheet.buttonTitleAtIndex(buttonIndex);
    if (title == "拍照") {
        // The source is checked before a picker is made, since a device may lack it, as one
        // without a camera does. The user then gets a message and no picker.
        if (!hv::ImagePickerController::isSourceTypeAvailable(hv::ImagePickerController::SourceType::Camera))
            return MixUtil::showError("該設備無攝像頭！");
        openPicker(hv::ImagePickerController::SourceType::Camera);
    } else if (title == "從手機相冊選擇") {
        if (!hv::ImagePickerController::isSourceTypeAvailable(hv::ImagePickerController::SourceType::PhotoLibrary))
            return MixUtil::showError("該設備無圖像庫！");
        openPicker(hv::ImagePickerController::SourceType::PhotoLibrary);
    }
}

void UserInfoTableViewController::openPicker(hv::ImagePickerController::SourceType source) {
    auto picker = std::make_shared<hv::ImagePickerController>();
    picker->sourceType = source;
    // Editing lets the user crop the picture, which is what fills editedImage in the answer.
    picker->allowsEditing = true;
    picker->delegate = std::dynamic_pointer_cast<hv::ImagePickerControllerDelegate>(shared_from_this());
    // The picker is shown inside a navigation controller made here, and upload later dismisses
    // that controller.
    presentViewController(std::make_shared<hv::NavigationController>(picker), true);
}

void UserInfoTableViewController::imagePickerControllerDidFinishPickingMediaWithInfo(
    hv::ImagePickerController& picker, const hv::ImagePickerMediaInfo& info) {
    // The cropped picture goes before the original, which serves only when there was no edit. With
    // neither, nothing is sent and the picker stays open.
    auto picked = info.editedImage ? info.editedImage : info.originalImage;
    if (!picked) return;
    auto resized = MixUtil::convertImageWithTargetSize(*picked, hv::Size{150, 150});
    // Without a network the picker stays for another try.
    if (!NetworkCheck::isReachable()) return;
    upload(resized, picker);
}

void UserInfoTableViewController::upload(const std::shared_ptr<const hv::Image>& image, hv::ImagePickerController& picker) {
    // Without readable pixels there is nothing to encode: it returns with no request and no
    // message.
    auto pixels = hv::ImagePixels::of(*image);
    if (!pixels) return;
    auto png = pixels->pngData();
    // Held weakly because the user can close the picker while the upload runs. lock() then gives
    // null and the dismissal is skipped, but the new image is still stored and shown. The
    // navigation controller around the picker is taken when there is one.
    std::weak_ptr<hv::ViewController> shownPicker = picker.navigationController()
                                                        ? picker.navigationController()->weak_from_this()
                                                        : picker.weak_from_this();
    // The file is named after the number in userNoLabel, so fillLabels must have run before:
    // "1024" gives "1024.png".
    ServerRequest::post(kUploadPath)
        .plain()
        .withToken(true)
        .multipart({{"fileInfo", std::string(png.begin(), png.end()), userNoLabel->text() + ".png", "image/png", {}}})
        .busy("努力上傳中...")
        .loginOnExpiry()
        .send(this, [this, image, shownPicker](const hv::Json& answer) {
            const std::string path = hv::jsonText(answer, "filePath");
            // Without the stored path the server kept nothing: the old image stays and
            // the picker stays open for another try.
            if (path.empty()) return MixUtil::showError("頭像上傳失敗！");
            // The user is read afresh when the answer comes, not before sending, so a change
            // stored during the upload is not overwritten by an older copy.
            User user = User::stored().value_or(User{});
            user.portraitPath = path;
            // Stored before the picker is dismissed: viewWillAppear takes the image address from
            // the stored user, and an appearance after the dismissal must find the new path.
            user.store();
            headImageView->setImage(image);
            if (auto shown = shownPicker.lock()) shown->dismissViewControllerAnimated(true);
        });
}

// ---- joining the union ----------------------------------------------------------------------

void UserInfoTableViewController::dismissAgreementViewController() {
    // Set before the page comes back into view, because fillLabels chooses between the tick and no
    // accessory by it. It is not reset, so the tick lasts as long as this object.
    joinedHere_ = true;
    joinCell->setAccessoryType(hv::TableViewCell::AccessoryType::Checkmark);
    User user = User::stored().value_or(User{});
    user.joinUnionDate = CampusCalendar::todayText();
    user.isUnionMembers = "Y";
    // Only the local record is written here, with today as the joining day. It has to be stored
    // before the pop: fillLabels reads it on return and would otherwise show 加入工會 again.
    user.store();
    // Going back to this page itself removes whatever lies above it, however many pages that is.
    if (auto* nav = navigationController()) nav->popToViewController(this, true);
}

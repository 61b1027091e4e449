/*
 * Builds a fixed two-section table of one learner's data and lets a tap on the head row replace
 * the head image. The tap leads through an action sheet and the image picker to a scaled PNG
 * upload, with this controller as the delegate of both. The User object is shared with whoever
 * called setUserInfo, which has to happen before viewDidLoad; after a successful upload the new
 * path is written into it, so the owner sees it too. The text rows are filled once, at load.
 */
#include "learning/study/LearnerProfileViewController.h"

#include "core/DownloadAddress.h"
#include "core/ErrorMessage.h"
#include "core/MixUtil.h"
#include "core/ServerRequest.h"
#include "core/records/User.h"
#include "platform/core/Guarded.h"
#include "platform/draw/ImagePixels.h"
#include "platform/net/HttpError.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace {

constexpr double kProfileHeadHeight = 80;

}  // namespace

LearnerProfileViewController::LearnerProfileViewController() : hv::TableViewController(hv::TableView::Style::Grouped) {}

// Makes a caption cell and hands its value label back through `value`, so the member label passed
// in ends up pointing at this cell's subview. Text set on the member later therefore shows in the
// table.
std::shared_ptr<hv::TableViewCell> LearnerProfileViewController::row(const std::string& title,
                                                                     std::shared_ptr<hv::Label>& value) {
    auto cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, "");
    cell->textLabel()->setText(title);
    value = std::make_shared<hv::Label>(hv::Rect(120, 12, 240, 20));
    value->setTextAlignment(hv::TextAlignment::Right);
    cell->contentView()->addSubview(value);
    return cell;
}

void LearnerProfileViewController::viewDidLoad() {
    hv::TableViewController::viewDidLoad();
    setTitle("個人資料");
    // An empty User stands in when none was set, so the code below and the upload handler can
    // dereference userInfo_.
    if (!userInfo_) userInfo_ = std::make_shared<User>();
    const User& user = *userInfo_;
    userNo_ = user.userNo;
    headCell_ = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, "");
    headCell_->textLabel()->setText("頭像");
    headImageView = std::make_shared<hv::ImageView>(hv::Rect(290, 10, 60, 60));
    headImageView->setAccessibilityLabel("頭像");
    headImageView->setCornerRadius(30);
    headImageView->setClipsToBounds(true);
    headCell_->contentView()->addSubview(headImageView);
    // The row() calls in this list create the value labels, so the setText calls have to come
    // after it. The head cell must stay at section 0, row 0: the row height and the tap handler
    // both test for that position.
    sections_ = {{headCell_, row("廠區", factoryLabel), row("工號", empNoLabel), row("姓名", empNameLabel),
                  row("性別", empSexLabel), row("部門", deptLabel)},
                 {row("郵箱", mailBoxLabel), row("手機號碼", mobilePhoneLabel), row("電話", phoneLabel)}};
    factoryLabel->setText(user.idFactory);
    empNoLabel->setText(user.userNo);
    empNameLabel->setText(user.userName);
    empSexLabel->setText(user.empSex == "1" ? "男" : "女");
    deptLabel->setText(user.deptNo);
    mailBoxLabel->setText(user.mailAddress);
    mobilePhoneLabel->setText(user.mobilePhone);
    phoneLabel->setText(user.telephone);
    auto placeholder = hv::Image::named(user.empSex == "1" ? "man.png" : "woman.png");
    hv::ImageLoader::shared().setImageWithURL(headImageView, DownloadAddress::of(user.portraitPath), placeholder);
}

std::size_t LearnerProfileViewController::numberOfRowsInSection(hv::TableView&, std::size_t section) {
    return sections_.at(section).size();
}

// The cells are kept in sections_, so none is dequeued or refilled while scrolling.
hv::TableViewCellPtr LearnerProfileViewController::cellForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    return sections_.at(path.section).at(path.row);
}

std::optional<double> LearnerProfileViewController::heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    return path.section == 0 && path.row == 0 ? kProfileHeadHeight : 44;
}

void LearnerProfileViewController::didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    table.deselectRowAtIndexPath(path, true);
    if (path.section != 0 || path.row != 0) return;
    auto sheet = std::make_shared<hv::ActionSheet>("", std::dynamic_pointer_cast<hv::ActionSheetDelegate>(shared_from_this()),
                                                   "取消", "", std::vector<std::string>{"拍照", "從手機相冊選擇"});
    sheet->showInView(view());
}

void LearnerProfileViewController::clickedButtonAtIndex(hv::ActionSheet& sheet, int buttonIndex) {
    if (buttonIndex == sheet.cancelButtonIndex()) return;
    // The choice is told by its title, not its index, so the two texts compared here must match
    // those given to the sheet in didSelectRowAtIndexPath.
    const std::string title = sheet.buttonTitleAtIndex(buttonIndex);
    const auto source = title == "拍照" ? hv::ImagePickerController::SourceType::Camera
                                        : hv::ImagePickerController::SourceType::PhotoLibrary;
    if (title != "拍照" && title != "從手機相冊選擇") return;
    // A source the device lacks does nothing.
    if (hv::ImagePickerController::isSourceTypeAvailable(source)) openPicker(source);
}

void LearnerProfileViewController::openPicker(hv::ImagePickerController::SourceType source) {
    auto picker = std::make_shared<hv::ImagePickerController>();
    picker->sourceType = source;
    picker->allowsEditing = true;
    picker->delegate = std::dynamic_pointer_cast<hv::ImagePickerControllerDelegate>(shared_from_this());
    // The navigation controller around the picker is what upload() later looks up and dismisses.
    presentViewController(std::make_shared<hv::NavigationController>(picker), true);
}

void LearnerProfileViewController::imagePickerControllerDidFinishPickingMediaWithInfo(
    hv::ImagePickerController& picker, const hv::ImagePickerMediaInfo& info) {
    // The version edited in the picker wins over the full photo.
    auto picked = info.editedImage ? info.editedImage : info.originalImage;
    if (!picked) return;
    upload(MixUtil::convertImageWithTargetSize(*picked, hv::Size{kImageSide, kImageSide}), picker);
}

// Sends the image as a PNG named after the learner (userNo_ "A1" gives "A1.png") and closes the
// picker once an answer or an error has come.
void LearnerProfileViewController::upload(const std::shared_ptr<const hv::Image>& image,
                                          hv::ImagePickerController& picker) {
    auto pixels = hv::ImagePixels::of(*image);
    if (!pixels) return;
    auto png = pixels->pngData();
    // Held weakly, since the picker may be gone before the server answers.
    std::weak_ptr<hv::ViewController> shownPicker = picker.navigationController()
                                                        ? picker.navigationController()->weak_from_this()
                                                        : picker.weak_from_this();
    // Runs `then` after the picker has closed, or at once if it is already gone, so a message is
    // shown either way. An empty `then` is allowed.
    auto closePicker = [shownPicker](std::function<void()> then) {
        if (auto shown = shownPicker.lock()) shown->dismissViewControllerAnimated(true, std::move(then));
        else if (then) then();
    };
    // Offline the picker stays open for another try.
    ServerRequest::post(kUploadOperation)
        .learning()
        .multipart({{"fileInfo", std::string(png.begin(), png.end()), userNo_ + ".png", "image/png", {}}})
        .needsNetwork()
        .busy("努力上傳中...")
        .send(this,
              [this, image, closePicker](const hv::Json& answer) {
                  const std::string path = hv::jsonText(answer, "filePath");
                  // Without the stored path the server kept nothing: the old image stays.
                  if (path.empty()) return closePicker([] { MixUtil::showError("頭像上傳失敗！"); });
                  // Written into the shared User, so the page that opened this one holds the new
                  // path as well.
                  userInfo_->portraitPath = path;
                  // The picture just sent is shown directly, without downloading it again.
                  headImageView->setImage(image);
                  closePicker({});
              })
        .orElse([this, closePicker](const hv::HttpError& error) {
            // The error is copied into the inner function, which may run only after the picker has
            // closed, when the reference given to this handler may no longer be valid.
            closePicker(hv::guarded(this, [this, error] { ErrorMessage::showError(error, true, this); }));
        });
}

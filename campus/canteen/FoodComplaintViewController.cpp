/*
 * Builds the canteen complaint form row by row and fills it either as a read-only record or as a
 * new draft, depending on whether complaint_ carries a form number. The chosen target and the text
 * gather in complaintCheck_ and are copied into complaint_ only on submitting. The target is
 * picked in two steps from one sheet, and step_ tells whether a restaurant still waits for its
 * object. The submit button follows the fields and the photo panel through checkInfo, which
 * therefore has to run after they change. viewDidLoad creates the rows that the loading, layout
 * and picker methods rely on.
 */
#include "campus/canteen/FoodComplaintViewController.h"

#include "core/CodeTables.h"
#include "core/ErrorMessage.h"
#include "core/MixUtil.h"
#include "core/ServerRequest.h"
#include "platform/core/Guarded.h"
#include "platform/foundation/Text.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/TextView.h"
#include "ui/attachments/AttachmentPanel.h"
#include "ui/attachments/PhotoBrowser.h"
#include "ui/attachments/PhotoScrollView.h"
#include "ui/bars/BackBarButton.h"
#include "ui/fields/FormTextField.h"
#include "ui/fields/FormTextView.h"
#include "ui/fields/ReasonField.h"
#include "ui/forms/DiscardQuestion.h"
#include "ui/forms/RowStack.h"
#include "ui/pickers/PickerSheet.h"

namespace {

constexpr double kFoodLine = 40;
constexpr double kResultLabelMinimum = 21;
// Height the result row has beyond its label, so a label of 21 makes a row of 58.
constexpr double kResultRowExtra = 37;
constexpr const char* kRestaurantConfirm = "餐廳確定";
constexpr const char* kObjectConfirm = "內容確定";
constexpr const char* kContentHint =
    "請詳細說明具體區域、具體檔口或動線、具體飯菜，否則將被視為無效申訴（不超過200字）";

// Missing and empty count alike, but spaces count as content; checkInfo trims the complaint text
// itself before judging it.
bool blank(const std::optional<std::string>& text) { return !text || text->empty(); }

// Hands the value label back through the reference parameter, so the caller can keep it and set
// its text later. Both labels start at kFoodLine high whatever the height of the line, which is
// why the result line, made with height 0, has its label resized in layoutRows.
std::shared_ptr<hv::View> foodCaptionLine(double width, double height, const std::string& caption,
                                          std::shared_ptr<hv::Label>& value) {
    auto line = std::make_shared<hv::View>(hv::Rect(0, 0, width, height));
    auto title = std::make_shared<hv::Label>(hv::Rect(15, 0, 90, kFoodLine));
    title->setText(caption);
    title->setFont(hv::Font::systemFontOfSize(15));
    line->addSubview(title);
    // Starts where the caption ends, at 15 + 90 = 105, and leaves 15 free on the right: a width of
    // 320 gives a label 200 wide.
    value = std::make_shared<hv::Label>(hv::Rect(105, 0, width - 120, kFoodLine));
    value->setFont(hv::Font::systemFontOfSize(14));
    line->addSubview(value);
    return line;
}

}  // namespace

// The notification center is shared beyond this screen, so every token collected in viewDidLoad is
// handed back here.
FoodComplaintViewController::~FoodComplaintViewController() {
    auto& center = hv::NotificationCenter::defaultCenter();
    for (auto token : observers_) center.removeObserver(token);
}

double FoodComplaintViewController::resultRowHeight(const std::optional<std::string>& dealResult) {
    // Height 0 doubles as the sign for no result: layoutRows hides the row when it gets it.
    if (blank(dealResult)) return 0;
    const double measured =
        hv::TextMetrics::sizeOfText(*dealResult, hv::Font::systemFontOfSize(14), hv::Screen::mainSize().width - 16)
            .height;
    // A text measured at 17 gets the minimum of 21 and a row of 58; one measured at 34 gets 34 + 5
    // = 39 and a row of 76.
    const double label = measured > kResultLabelMinimum ? measured + 5 : kResultLabelMinimum;
    return label + kResultRowExtra;
}

void FoodComplaintViewController::viewDidLoad() {
    hv::ViewController::viewDidLoad();
    setTitle(isViewMode() ? "申訴詳情" : "我要申訴");
    setHidesBottomBarWhenPushed(true);
    view()->setBackgroundColor(hv::Color::white());
    BackBarButton::install(*this, hv::guarded(this, [this] { leftBarItemClick(); }));

    user_ = User::stored();
    // The draft starts empty and takes its creator from the stored user; with no stored user the
    // creator stays unset.
    complaintCheck_ = ComplaintRecord{};
    if (user_) complaintCheck_.creater = user_->userNo;

    const double width = hv::Screen::mainSize().width;
    auto scroll = std::make_shared<hv::ScrollView>(view()->bounds());
    view()->addSubview(scroll);
    rows_ = std::make_unique<RowStack>(scroll);
    addRow(foodCaptionLine(width, kFoodLine, "單號：", formNoLabel_));
    addRow(foodCaptionLine(width, kFoodLine, "申訴人：", appealPeoLabel_));
    addRow(foodCaptionLine(width, kFoodLine, "聯繫電話：", telLabel_));
    appealPeoLabel_->setText(user_ ? user_->userNo + "-" + user_->userName : std::string());
    telLabel_->setText(user_ && !user_->mobilePhone.empty() ? user_->mobilePhone : std::string("暫無信息"));

    appealedPeoTxtField_ = std::make_shared<FormTextField>(hv::Rect(15, 0, width - 30, kFoodLine));
    appealedPeoTxtField_->setLeftText("申訴對象：");
    appealedPeoTxtField_->setLeftLabelFont(hv::Font::systemFontOfSize(15));
    appealedPeoTxtField_->setLabelSize(90, 30);
    appealedPeoTxtField_->setRightImgName("arrowRight");
    appealedPeoTxtField_->setTextAlignment(hv::TextAlignment::Right);
    appealedPeoTxtField_->setAccessibilityIdentifier("appealTarget");
    // The field gets a weak reference, so field and controller do not keep each other alive.
    appealedPeoTxtField_->setDelegate(std::weak_ptr<hv::TextFieldDelegate>(hv::sharedFrom(this)));
    addRow(appealedPeoTxtField_);

    content_ = ReasonField::make(hv::Rect(0, 0, width, 120), {.caption = "申訴內容：",
                                                             .hint = kContentHint,
                                                             .identifier = "appealContent",
                                                             .limit = kContentLimit});
    // The draft takes the text when editing ends, not on each keystroke. Code that reads
    // complaintCheck_.complainContent must therefore end editing first, as submitBtnClick and
    // leftBarItemClick do.
    content_->onEnded(hv::guarded(this, [this] {
        complaintCheck_.complainContent = content_->text();
        checkInfo();
    }));
    addRow(content_->view());

    // Made with height 0 because the result is not looked at yet; layoutRows gives the row its
    // real height or hides it.
    resultRow_ = foodCaptionLine(width, 0, "處理結果：", appealResultLabel_);
    appealResultLabel_->setNumberOfLines(0);
    addRow(resultRow_);
    addRow(foodCaptionLine(width, kFoodLine, "狀態：", formStateLabel_));

    photoBigView_ = std::make_shared<AttachmentPanel>(hv::Rect(0, 0, width, 110));
    photoBigView_->setMaxPhotoNum(5);
    photoBigView_->setName("附件上傳:");
    photoBigView_->setPhotoItem({});
    photoBigView_->setPhotoViewType(2);
    // shared_from_this needs a controller already owned by a shared_ptr, so this setup cannot move
    // into the constructor.
    photoBigView_->setDelegate(shared_from_this());
    photoBigView_->scrollV->view = view();
    addRow(photoBigView_);

    submitBtn_ = hv::Button::buttonWithType(hv::Button::Type::System);
    submitBtn_->setFrame(hv::Rect(20, 0, width - 40, kFoodLine));
    submitBtn_->setTitle(std::string("提交"));
    submitBtn_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { submitBtnClick(); }));
    addRow(submitBtn_);

    sheet_ = PickerSheet::make("appealPicker");
    auto& center = hv::NotificationCenter::defaultCenter();
    // Storing or deleting a photo changes whether the form is complete without any field being
    // edited, so both notifications lead to checkInfo. It rereads this screen's own panel and
    // takes nothing from the notification, so it does not matter who posted it.
    for (const char* name : {"uploadAffix", "deleteAffix"})
        observers_.push_back(center.addObserver(name, hv::guarded(this, [this](const hv::Notification&) { checkInfo(); })));
    // Has to come last, since it resizes the result row and its label and hides or shows the
    // submit button, all created above.
    layoutRows();
}

void FoodComplaintViewController::addRow(const std::shared_ptr<hv::View>& row) { rows_->add(row); }

void FoodComplaintViewController::layoutRows() {
    // The result row takes its text's height; the submit row goes in view mode.
    auto result = resultRow_->frame();
    // A new complaint gets 0 here even if its record holds a result text.
    result.size.height = isViewMode() ? resultRowHeight(complaint_.dealResult) : 0;
    resultRow_->setFrame(result);
    // Hiding is needed besides the zero height, because the caption inside keeps its own height of
    // 40.
    resultRow_->setHidden(result.height() == 0);
    auto label = appealResultLabel_->frame();
    // Works back from the row height: a row of 58 gives 58 - 37 + 40 - 21 = 40. A row of 0 would
    // give -18, which the maximum turns into 0.
    label.size.height = std::max(0.0, result.height() - kResultRowExtra + kFoodLine - kResultLabelMinimum);
    appealResultLabel_->setFrame(label);
    submitBtn_->setHidden(isViewMode());
    rows_->layout();
}

// Both picker lists are requested again on each appearance, and their answers only replace the
// stored arrays. The picker uses what has arrived by the time the target field is entered.
void FoodComplaintViewController::viewWillAppear(bool animated) {
    hv::ViewController::viewWillAppear(animated);
    ServerRequest::post(kRestaurantsPath)
        .loginOnExpiry()
        .send(this, &FoodComplaintViewController::restaurantsArrived);
    CodeTables::shared().get(kObjectTable, kObjectColumn, this, &FoodComplaintViewController::objectsArrived);
    checkInfo();
    // Once a photo was tapped, returning to this screen no longer reloads the form. Without this a
    // filed record would query its photos again after each look at a large picture.
    if (!hasTap_) loadData();
}

void FoodComplaintViewController::restaurantsArrived(const hv::Json& answer) {
    appealRestArray_ = RestaInfo::placesFrom(answer);
}

void FoodComplaintViewController::objectsArrived(const std::vector<TableColumnDesc>& entries) {
    appealSerArray_ = entries;
}

void FoodComplaintViewController::loadData() {
    if (!isViewLoaded()) return;
    auto* text = content_->view()->textView().get();
    // The form number may be dereferenced in this branch because isViewMode has checked that it is
    // present and not empty.
    if (isViewMode()) {
        formNoLabel_->setText(*complaint_.formNo);
        appealedPeoTxtField_->setText(complaint_.targetScope.value_or("") + "-" + complaint_.target.value_or(""));
        text->setText(complaint_.complainContent.value_or(""));
        content_->view()->placehoderHidden();
        content_->view()->textViewUnEdit();
        appealResultLabel_->setText(complaint_.dealResult.value_or(""));
        formStateLabel_->setText(complaint_.statusDesc.value_or(""));
        // The group number has to be in the panel before queryAffix is called, and a record
        // without one skips the query.
        photoBigView_->affixGroupNo = complaint_.affixGroupNo;
        photoBigView_->setIsEdit(false);
        if (!blank(complaint_.affixGroupNo)) photoBigView_->queryAffix();
        appealedPeoTxtField_->setEnabled(false);
        appealedPeoTxtField_->setRightImgName("");
        appealedPeoTxtField_->setTextColor(hv::Color::gray());
        text->setTextColor(hv::Color::gray());
    } else {
        // The draft branch resets what the read-only branch changes, such as the arrow, the
        // colours and the editing state, but leaves the entered target and text alone, so
        // appearing again does not wipe them.
        formStateLabel_->setText("開立");
        photoBigView_->setIsEdit(true);
        appealedPeoTxtField_->setEnabled(true);
        appealedPeoTxtField_->setRightImgName("arrowRight");
        content_->view()->textViewEdit();
        appealedPeoTxtField_->setTextColor(hv::Color::black());
        text->setTextColor(hv::Color::black());
    }
    // Runs after either branch because the result row and the submit button depend on the mode.
    layoutRows();
}

// Judges what the fields show at the moment, not the draft. During the picker's second step the
// field already holds the restaurant, so the button can be on before an object is chosen;
// submitBtnClick deals with that case.
void FoodComplaintViewController::checkInfo() {
    if (!isViewLoaded()) return;
    const bool ready = photoBigView_->myPhotoPoint != 0 && !appealedPeoTxtField_->text().empty() &&
                       !hv::Text::trim(content_->text()).empty();
    setSubmitEnabled(ready);
}

// The lower alpha of 0.4 makes the disabled state visible; changing both here keeps them in step.
void FoodComplaintViewController::setSubmitEnabled(bool enabled) {
    submitBtn_->setEnabled(enabled);
    submitBtn_->setAlpha(enabled ? 1.0 : 0.4);
}

bool FoodComplaintViewController::textFieldShouldBeginEditing(hv::TextField& field) {
    if (&field == appealedPeoTxtField_.get()) {
        field.setTextAlignment(hv::TextAlignment::Left);
        offerRestaurants();
    }
    return true;
}

// Each entry into the field starts over with restaurants. The earlier target stays in the draft
// until a new restaurant is confirmed, so opening the picker and leaving it again loses nothing.
void FoodComplaintViewController::offerRestaurants() {
    step_ = Step::Restaurant;
    std::vector<std::string> names;
    // Rows keep the order of appealRestArray_, because restaurantConfirmed uses the row number as
    // an index into it.
    for (const auto& place : appealRestArray_) names.push_back(place.areaName);
    // An empty list confirms nothing and closes.
    sheet_->setRows(std::move(names), {});
    // The sheet lives and dies with this screen.
    sheet_->accepts = [this](const PickerSheet::Choice& choice) { return restaurantConfirmed(choice.rows.front()); };
    sheet_->setConfirmTitle(kRestaurantConfirm);
    sheet_->attach(*appealedPeoTxtField_);
}

// Returns true when there is nothing to choose and the picker may close, and false to keep it open
// for the object step. The bounds check covers an empty list.
bool FoodComplaintViewController::restaurantConfirmed(std::size_t row) {
    if (row >= appealRestArray_.size()) return true;
    const std::string& area = appealRestArray_[row].areaName;
    // The scope is stored at once, while the target follows in objectConfirmed; until then step_
    // marks the pair as unfinished.
    complaintCheck_.targetScope = area;
    appealedPeoTxtField_->setText(area);
    // The same picker goes on to the object; the field stays in editing.
    step_ = Step::Object;
    std::vector<std::string> objects;
    for (const auto& entry : appealSerArray_) objects.push_back(entry.valueDesc);
    sheet_->setRows(std::move(objects), hv::guarded(this, [this](std::size_t, const std::string& object) {
                        objectConfirmed(object);
                    }));
    sheet_->setConfirmTitle(kObjectConfirm);
    checkInfo();
    return false;
}

void FoodComplaintViewController::objectConfirmed(const std::string& object) {
    complaintCheck_.target = object;
    // Appends to the restaurant already in the field: "A" followed by the object "B" becomes
    // "A-B", the same form loadData gives a filed record.
    appealedPeoTxtField_->setText(appealedPeoTxtField_->text() + "-" + object);
    // Must be set back before the field ends editing, or textFieldDidEndEditing would take the
    // finished choice for an abandoned one and clear it.
    step_ = Step::Restaurant;
    sheet_->setConfirmTitle(kRestaurantConfirm);
    checkInfo();
}

void FoodComplaintViewController::textFieldDidEndEditing(hv::TextField& field) {
    if (&field != appealedPeoTxtField_.get()) return;
    field.setTextAlignment(hv::TextAlignment::Right);
    // Leaving between the two steps drops the restaurant already chosen.
    if (step_ == Step::Object) clearTarget();
}

// Field text and both draft values go together, so a restaurant without an object can be neither
// shown nor filed. The checkInfo at the end turns submit off, as the field is now empty.
void FoodComplaintViewController::clearTarget() {
    step_ = Step::Restaurant;
    sheet_->setConfirmTitle(kRestaurantConfirm);
    appealedPeoTxtField_->setText("");
    complaintCheck_.targetScope.reset();
    complaintCheck_.target.reset();
    checkInfo();
}

void FoodComplaintViewController::submitBtnClick() {
    // Ending editing first brings the typed text into the draft and drops a target left between
    // its two steps. The enabled check comes after it because that drop can switch the button off.
    view()->endEditing(true);
    if (!submitBtn_->isEnabled()) return;
    // The draft is copied over complaint_, whose form number stays unset, so the screen remains in
    // draft mode and a failed attempt can be sent again.
    complaint_.creater = complaintCheck_.creater;
    complaint_.targetScope = complaintCheck_.targetScope;
    complaint_.target = complaintCheck_.target;
    complaint_.complainContent = complaintCheck_.complainContent;
    complaint_.affixGroupNo = photoBigView_->affixGroupNo;
    complaint_.isRealName = "N";
    // One tap files one complaint: the button stays off until the answer.
    setSubmitEnabled(false);
    ServerRequest::post(kSubmitPath)
        .params(hv::Json{{"complaint", hv::recordToJson(complaint_)}})
        .busy("提交中，請稍候。。。")
        .send(this, &FoodComplaintViewController::submitted)
        .orElse(&FoodComplaintViewController::submitFailed);
}

void FoodComplaintViewController::submitted(const hv::Json&) {
    MixUtil::showSuccess("提交成功！");
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void FoodComplaintViewController::submitFailed(const hv::HttpError& error) {
    ErrorMessage::showError(error, true, this);
    // The entries are still in place after a failure, so the button comes back for another try.
    setSubmitEnabled(true);
}

// Photos count only when the panel has both a group number and at least one item, so a group whose
// photos were all deleted does not raise the discard question.
bool FoodComplaintViewController::nothingEntered() const {
    return blank(complaintCheck_.targetScope) && blank(complaintCheck_.target) &&
           blank(complaintCheck_.complainContent) &&
           (blank(photoBigView_->affixGroupNo) || photoBigView_->photoItem.empty());
}

void FoodComplaintViewController::leftBarItemClick() {
    // Typed text reaches the draft only when editing ends; without this, nothingEntered could miss
    // it and the screen would close without asking.
    view()->endEditing(true);
    if (isViewMode() || nothingEntered()) {
        if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
        return;
    }
    DiscardQuestion::ask(hv::guarded(this, [this] {
        // Photos of a complaint never filed would stay on the server with nobody's record.
        photoBigView_->removeAllFile();
        if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
    }));
}

void FoodComplaintViewController::pushToBigImgView(std::shared_ptr<PhotoBrowser> browser) {
    if (auto nav = navigationController()) nav->pushViewController(std::move(browser), true);
}

void FoodComplaintViewController::imgViewItemLargeImgAtIndex(ThumbnailView& item, int index) {
    // Set before the browser is opened, so that the return from it finds the flag and skips
    // loadData.
    hasTap_ = true;
    AttachmentPanelHost::imgViewItemLargeImgAtIndex(item, index);
}

void FoodComplaintViewController::assetPickerControllerDidFinishPickingAssets(hv::AssetsPickerController& picker,
                                                                             const std::vector<hv::Asset>& assets) {
    photoBigView_->setIsEdit(true);
    AttachmentPanelHost::assetPickerControllerDidFinishPickingAssets(picker, assets);
    // The picked photos are handled by the host first, so the check sees the panel's state after
    // them.
    checkInfo();
}

void FoodComplaintViewController::imagePickerControllerDidFinishPickingMediaWithInfo(
    hv::ImagePickerController& picker, const hv::ImagePickerMediaInfo& info) {
    AttachmentPanelHost::imagePickerControllerDidFinishPickingMediaWithInfo(picker, info);
    checkInfo();
}

/*
 * Supplies the photo-specific part of the contribution form: its inputs, their checks, and the
 * copying between inputs and record. buildInputs() creates the fields that the other methods use
 * without a null check, so it has to run first. The date is not typed: beginning to edit its field
 * builds a sheet with a date picker, and confirming writes the chosen day into the field as text.
 * That text is what check(), inputsMatch() and writeInputs() read.
 */
#include "news/contributions/IWantToContributeForPhotosViewController.h"

#include "core/MixUtil.h"
#include "core/CampusCalendar.h"
#include "core/ServerDate.h"
#include "news/NewsLabels.h"
#include "platform/core/Guarded.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "ui/attachments/PhotoScrollView.h"

std::string IWantToContributeForPhotosViewController::dayText(const std::optional<std::string>& serverDate) {
    return serverDate ? ServerDate(*serverDate).day() : std::string();
}

// Takes the top y for the inputs and returns the y below them. Each field line uses 38, a height
// of 30 and a gap of 8; the text area uses 100 and the same gap. Starting at 50, the lines stand
// at 50 and 88, the area at 126, and the result is 234. shared_from_this() needs an object already
// owned by a shared_ptr, so this cannot run from a constructor.
double IWantToContributeForPhotosViewController::buildInputs(double y, double width) {
    auto self = std::static_pointer_cast<IWantToContributeForPhotosViewController>(shared_from_this());
    scrollView->addSubview(NewsLabels::make(hv::Rect(8, y, 70, 30), "拍攝日期:"));
    photoDateTF = std::make_shared<hv::TextField>(hv::Rect(80, y, width - 88, 30));
    photoDateTF->setPlaceholder("拍攝日期");
    // The place field is not given this delegate: textFieldShouldBeginEditing() refuses each field
    // but the date, so it could no longer be edited.
    photoDateTF->setDelegate(std::weak_ptr<hv::TextFieldDelegate>(self));
    scrollView->addSubview(photoDateTF);
    y += 38;
    scrollView->addSubview(NewsLabels::make(hv::Rect(8, y, 70, 30), "拍攝地點:"));
    photoPlaceTF = std::make_shared<hv::TextField>(hv::Rect(80, y, width - 88, 30));
    photoPlaceTF->setPlaceholder("拍攝地點");
    scrollView->addSubview(photoPlaceTF);
    y += 38;
    contributeDescTV = addTextArea(y, width, 100, "描述:", "(不超過100字)");
    return y + 108;
}

void IWantToContributeForPhotosViewController::showRecordInputs(const ContributeUserInfo* record) {
    setAreaText(record ? record->contributeDesc.value_or("") : "");
    photoPlaceTF->setText(record ? record->photoPlace.value_or("") : "");
    photoDateTF->setText(record ? dayText(record->photoDate) : "");
}

// Unlike showRecordInputs(), leaves the date field as it stands.
void IWantToContributeForPhotosViewController::showSavedRecord(const ContributeUserInfo& record) {
    setAreaText(record.contributeDesc.value_or(""));
    photoPlaceTF->setText(record.photoPlace.value_or(""));
}

// Compares with the same defaults and the same date conversion that showRecordInputs() uses, so a
// missing value equals an empty input and the date counts only as the day shown. Without a record,
// the form matches when all three inputs are empty. A new input belongs in both methods.
bool IWantToContributeForPhotosViewController::inputsMatch(const ContributeUserInfo* record) const {
    if (!record)
        return contributeDescTV->text().empty() && photoDateTF->text().empty() && photoPlaceTF->text().empty();
    return contributeDescTV->text() == record->contributeDesc.value_or("") &&
           photoPlaceTF->text() == record->photoPlace.value_or("") && photoDateTF->text() == dayText(record->photoDate);
}

void IWantToContributeForPhotosViewController::setInputsEditable(bool editable) {
    hv::Color color = editable ? hv::Color::black() : hv::Color::lightGray();
    contributeDescTV->setEditable(editable);
    contributeDescTV->setTextColor(color);
    photoDateTF->setEnabled(editable);
    photoDateTF->setTextColor(color);
    photoPlaceTF->setEnabled(editable);
    photoPlaceTF->setTextColor(color);
}

// Returns the message for the first rule broken, or nothing when the form can go on. The order
// decides which message appears when several rules fail.
std::optional<std::string> IWantToContributeForPhotosViewController::check() const {
    const std::string& desc = contributeDescTV->text();
    const std::string& place = photoPlaceTF->text();
    if (titleText().empty()) return "名稱不能為空！";
    if (desc.empty()) return "描述不能為空！";
    // The limits differ at the edge: a title or place measuring 15 passes and 16 fails, while a
    // description measuring exactly 100 still passes.
    if (MixUtil::convertToInt(titleText()) >= 16) return "名稱長度超限！";
    if (MixUtil::convertToInt(desc) > 100) return "描述長度超限！";
    if (photoDateTF->text().empty()) return "拍攝時間不能為空！";
    if (place.empty()) return "拍攝地點不能為空！";
    if (MixUtil::convertToInt(place) >= 16) return "拍攝地點長度超限！";
    // Both are needed: an attachment group number and at least one picture in the panel.
    if (!photoBigView->affixGroupNo || photoBigView->photoItem.empty()) return "請上傳附件！";
    return std::nullopt;
}

void IWantToContributeForPhotosViewController::writeInputs(ContributeUserInfo& record) const {
    // Turns the shown day back into a server date text, the form that dayText() reads when the
    // record is shown or compared again.
    record.photoDate = ServerDate::fromShown(photoDateTF->text(), "yyyy-MM-dd").text();
    record.photoPlace = photoPlaceTF->text();
    record.contributeDesc = contributeDescTV->text();
}

void IWantToContributeForPhotosViewController::configurePanel(AttachmentPanel& panel) {
    // The content is 5 * 71 + 14 = 369 wide, and as high as the strip itself, so it scrolls
    // sideways only.
    panel.scrollV->setContentSize(hv::Size{5 * 71 + 14, panel.scrollV->frame().size.height});
    panel.scrollV->setShowsHorizontalScrollIndicator(false);
}

void IWantToContributeForPhotosViewController::loadAttachments(AttachmentPanel& panel) { panel.queryAffix(); }

bool IWantToContributeForPhotosViewController::textFieldShouldBeginEditing(hv::TextField& field) {
    // Closes whatever input is open before the date sheet takes its place.
    view()->endEditing(true);
    if (&field != photoDateTF.get()) return false;
    // The sheet must be in place as the field's input view before true lets editing begin.
    creatPicker();
    return true;
}

void IWantToContributeForPhotosViewController::creatPicker() {
    double w = hv::Screen::bounds().size.width, h = hv::Screen::bounds().size.height;
    _myView = std::make_shared<hv::View>(hv::Rect(0, h - 300, w, 300));
    _myView->setBackgroundColor(hv::Color::white());
    auto cancel = hv::Button::buttonWithType(hv::Button::Type::System);
    cancel->setFrame(hv::Rect(20, 8, 50, 30));
    cancel->setTitle(std::string("取消"));
    cancel->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { cancelBtnClick(); }));
    _checkBtn = hv::Button::buttonWithType(hv::Button::Type::System);
    _checkBtn->setFrame(hv::Rect(w - 70, 8, 50, 30));
    _checkBtn->setTitle(std::string("確定"));
    _checkBtn->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { checkBtnClick(); }));
    myDatePIckerView = std::make_shared<hv::DatePicker>(hv::Rect(0, 50, w, 274));
    myDatePIckerView->setDatePickerMode(hv::DatePicker::Mode::Date);
    myDatePIckerView->setLocale("zh_CN");
    // The day taken is the campus day shown, on a device in any zone.
    myDatePIckerView->setTimeZone(CampusCalendar::zone());
    _myView->addSubview(cancel);
    _myView->addSubview(_checkBtn);
    _myView->addSubview(myDatePIckerView);
    // As the input view, the sheet replaces the keyboard for this field and goes away when editing
    // ends.
    photoDateTF->setInputView(_myView);
}

// Ends editing without writing the picker's day, so the field keeps its earlier text.
void IWantToContributeForPhotosViewController::cancelBtnClick() { view()->endEditing(true); }

// Formats the day with CampusCalendar, matching the zone set on the picker; formatting in the
// device's zone could give the day before or after.
void IWantToContributeForPhotosViewController::checkBtnClick() {
    if (myDatePIckerView)
        photoDateTF->setText(CampusCalendar::text(myDatePIckerView->date(), "yyyy-MM-dd"));
    if (_myView) _myView->removeFromSuperview();
    view()->endEditing(true);
}

/*
 * Edits one delivery address, new or existing, and posts it to the server. The form is built once,
 * filled from userAddress_ if there is one, and then changed by typing and by two pickers. Places
 * live twice: as text in the fields, and as codes in proCode_, cityCode_, areaCode_ and
 * streetCode_. Saving reads the codes, so code that changes a place must set both. Choosing a
 * county starts the street query, whose answer feeds the street picker. dataOk gathers and checks
 * the input into result_, and saveAddr sends that and leaves the page when the answer arrives.
 */
#include "mall/order/AddressEditorViewController.h"

#include "core/AppDelegate.h"
#include "core/MixUtil.h"
#include "core/ServerRequest.h"
#include "mall/order/AddressService.h"
#include "mall/order/MailCentreList.h"
#include "platform/core/Guarded.h"
#include "platform/foundation/Record.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Switch.h"
#include "ui/fields/FormTextField.h"
#include "ui/pickers/PickerSheet.h"

namespace {

constexpr double kEditorRow = 44;

// The field keeps a margin of 8 on both sides, so a screen 320 wide gives a field of 304.
std::shared_ptr<FormTextField> editorField(double y, const char* caption, const char* identifier) {
    const double w = hv::Screen::bounds().size.width;
    auto field = std::make_shared<FormTextField>(hv::Rect(8, y, w - 16, kEditorRow));
    field->setLeftText(caption);
    field->setAccessibilityIdentifier(identifier);
    return field;
}

}  // namespace

AddressEditorViewController::AddressEditorViewController() = default;

void AddressEditorViewController::viewDidLoad() {
    hv::ViewController::viewDidLoad();
    setTitle("收貨地址");
    const double w = hv::Screen::bounds().size.width;
    // "B" belongs to the first segment, the address typed by hand, and "A" to the second, the mail
    // centres. hVSegmentView and fillFromAddress rely on the same pairing.
    addressType_ = "B";
    empNameTxt_ = editorField(8, "收貨人", "empNameTxt");
    telTxt_ = editorField(8 + kEditorRow, "聯繫電話", "telTxt");
    telTxt_->setKeyboardType(hv::KeyboardType::PhonePad);
    areaTxt_ = editorField(8 + 2 * kEditorRow, "所在地區", "areaTxt");
    streetTxt_ = editorField(8 + 3 * kEditorRow, "街道", "streetTxt");
    // shared_from_this needs the controller to be held by a shared_ptr already, so this setup
    // can't move into the constructor.
    std::weak_ptr<hv::TextFieldDelegate> self = std::dynamic_pointer_cast<hv::TextFieldDelegate>(shared_from_this());
    for (const auto& f : {empNameTxt_, telTxt_, areaTxt_, streetTxt_}) {
        f->setDelegate(self);
        view()->addSubview(f);
    }

    sgc_ = std::make_shared<SegmentButtonBar>(hv::Rect(8, 8 + 4 * kEditorRow, w - 16, kEditorRow));
    sgc_->type = 1;
    sgc_->setTag(22);
    sgc_->textFont = hv::Font::systemFontOfSize(14);
    sgc_->textNormalColor = hv::Color::gray();
    sgc_->textSeletedColor = MixUtil::colorFromHexRGB("47d060");
    sgc_->linWidth = 44;
    sgc_->linColor = MixUtil::colorFromHexRGB("3b9645");
    sgc_->delegate = std::dynamic_pointer_cast<SegmentButtonBarDelegate>(shared_from_this());
    sgc_->loadTitleArray({"自定義", "收發中心"});
    view()->addSubview(sgc_);

    // Five rows of 44 plus 8 put the box at 228, and its 80 end at 308. The default switch follows
    // at 316 and the save button at 368, so a new row means shifting these offsets too.
    descAddr_ = std::make_shared<hv::TextView>(hv::Rect(8, 8 + 5 * kEditorRow, w - 16, 80));
    descAddr_->setAccessibilityIdentifier("descAddr");
    descAddr_->setText(kDetailHint);
    descAddr_->setDelegate(std::dynamic_pointer_cast<hv::TextViewDelegate>(shared_from_this()));
    view()->addSubview(descAddr_);

    auto defaultLabel = std::make_shared<hv::Label>(hv::Rect(8, 96 + 5 * kEditorRow, 120, kEditorRow));
    defaultLabel->setText("設為默認地址");
    defaultSwitch_ = std::make_shared<hv::Switch>(hv::Rect(w - 70, 96 + 5 * kEditorRow, 60, kEditorRow));
    defaultSwitch_->setAccessibilityIdentifier("設為默認地址");
    saveBtn_ = std::make_shared<hv::Button>();
    saveBtn_->setFrame(hv::Rect(8, 104 + 6 * kEditorRow, w - 16, kEditorRow));
    saveBtn_->setTitle(std::string("保存"));
    saveBtn_->setBackgroundColor(MixUtil::colorFromHexRGB("FF0000"));
    saveBtn_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { saveAddr(); }));
    // The list type is spelled out because the three pointers have different types, from which the
    // loop could not deduce one.
    for (const auto& v : std::initializer_list<hv::ViewPtr>{defaultLabel, defaultSwitch_, saveBtn_}) view()->addSubview(v);

    // The pickers stand in for the keyboards of the area and street fields.
    regionPicker_ = PickerSheet::make("regionPicker");
    regionPicker_->accepts = [this](const PickerSheet::Choice& choice) { return regionConfirmed(choice.rows); };
    streetPicker_ = PickerSheet::make("streetPicker");
    // Becomes the input of the detail box for type "A"; see setType.
    editView_ = MailCentreList::initWithFrame(hv::Rect(0, 0, w, 216));
    editView_->setAddrTxt(descAddr_);
    // Asked once regionPicker_ exists, because regionsArrived fills it.
    queryAddress();
}

// Fills the form the first time the page appears. Doing so again on a later appearance would
// overwrite what the user has changed since. Without a userAddress_ the form stays as viewDidLoad
// left it.
void AddressEditorViewController::viewWillAppear(bool animated) {
    hv::ViewController::viewWillAppear(animated);
    if (filled_ || !userAddress_) return;
    filled_ = true;
    fillFromAddress();
}

void AddressEditorViewController::fillFromAddress() {
    const UserAddress& a = *userAddress_;
    empNameTxt_->setText(a.consignee);
    telTxt_->setText(a.phone);
    areaTxt_->setText(a.addressProvince + "-" + a.addressCity + "-" + a.addressCountry);
    // The codes are restored along with the text, so an address saved without opening a picker
    // keeps its place.
    proCode_ = a.addressProvinceCode;
    cityCode_ = a.addressCityCode;
    areaCode_ = a.addressCountryCode;
    streetCode_ = a.addressStreetCode;
    // The streets are needed for the picker alone: the name and code of the saved street are
    // already here, and streetsArrived doesn't touch them.
    if (!areaCode_.empty()) queryStreet(areaCode_);
    streetTxt_->setText(a.addressStreet);
    descAddr_->setText(a.addressDetail);
    defaultSwitch_->setOn(a.isDefaultAddress());
    // Any type other than "A", an empty one included, is taken as "B", so addressType_ holds one
    // of the two.
    setType(a.addressType == "A" ? "A" : "B");
    sgc_->selectedSegmentIndex(addressType_ == "A" ? 1 : 0);
}

// Switches the detail box between the mail centre list and the normal keyboard, for which the
// input view is null. For "A" the box gives up the focus first, so that the next tap opens it with
// the list.
void AddressEditorViewController::setType(const std::string& type) {
    addressType_ = type;
    if (type == "A") {
        descAddr_->resignFirstResponder();
        descAddr_->setInputView(editView_);
    } else {
        descAddr_->setInputView(nullptr);
    }
}

void AddressEditorViewController::hVSegmentView(SegmentButtonBar&, std::size_t index) {
    setType(index == 1 ? "A" : "B");
}

// ---- regions ----

void AddressEditorViewController::queryAddress() {
    RegionTree::ask().loginOnExpiry().send(this, &AddressEditorViewController::regionsArrived);
}

void AddressEditorViewController::regionsArrived(const hv::Json& answer) {
    region_ = RegionTree(answer);
    // Three columns, whose names depend on the rows chosen to their left, so they are looked up in
    // region_ when the picker asks.
    regionPicker_->setCascade(
        3, [this](std::size_t, const std::vector<std::size_t>& left) { return region_.namesAt(left); },
        [](const PickerSheet::Choice&) {});
    regionPicker_->accepts = [this](const PickerSheet::Choice& choice) { return regionConfirmed(choice.rows); };
}

void AddressEditorViewController::queryStreet(const std::string& countyCode) {
    RegionTree::askStreets(countyCode).loginOnExpiry().send(this, &AddressEditorViewController::streetsArrived);
}

void AddressEditorViewController::streetsArrived(const hv::Json& answer) {
    // Replaces the whole list. Rows of the picker index street_, so names offered earlier no
    // longer fit it and must be offered again if the field is in use.
    street_ = RegionTree::regionsIn(answer);
    // A street picker already open shows the new county's streets, not the old ones.
    if (streetTxt_->isFirstResponder()) streetPicker_->offerRows(*streetTxt_, streetNames(), [this](std::size_t row, const std::string&) {
        streetConfirmed(row);
    });
}

// Keeps the order of street_, because streetConfirmed uses the picked row as an index into it.
std::vector<std::string> AddressEditorViewController::streetNames() const {
    std::vector<std::string> names;
    for (const AdminRegion& s : street_) names.push_back(s.areaName);
    return names;
}

// Turns the picked rows into names and codes, and accepts the choice if it reaches down to a
// county.
bool AddressEditorViewController::regionConfirmed(const std::vector<std::size_t>& rows) {
    std::string names[3];
    std::string codes[3];
    for (std::size_t level = 0; level < 3 && level < rows.size(); ++level) {
        // A region is addressed by the rows from the top down to its level: rows 2, 0, 5 give the
        // paths {2}, {2, 0} and {2, 0, 5}. A level not found leaves its name and code empty.
        std::vector<std::size_t> path(rows.begin(), rows.begin() + std::ptrdiff_t(level + 1));
        if (auto region = region_.regionAt(path)) {
            names[level] = region->areaName;
            codes[level] = region->areaNo;
        }
    }
    areaTxt_->setText(names[0] + "-" + names[1] + "-" + names[2]);
    if (codes[2].empty()) {
        MixUtil::showError("請指定到具體的地區");
        return false;
    }
    // A street belongs to its county: another county drops the one chosen before.
    if (codes[2] != areaCode_) {
        streetCode_.clear();
        streetTxt_->setText("");
        street_.clear();
    }
    proCode_ = codes[0];
    cityCode_ = codes[1];
    areaCode_ = codes[2];
    queryStreet(areaCode_);
    return true;
}

void AddressEditorViewController::streetConfirmed(std::size_t row) {
    // The list may have been emptied or replaced since the row was offered.
    if (row >= street_.size()) return;
    streetTxt_->setText(street_[row].areaName);
    streetCode_ = street_[row].areaNo;
}

// ---- field hints ----

bool AddressEditorViewController::textFieldShouldBeginEditing(hv::TextField& field) {
    if (&field == areaTxt_.get()) {
        // Asks again if the regions have not arrived, so a failed first query is repeated by
        // tapping the field. The picker is attached either way and gets its columns in
        // regionsArrived.
        if (region_.empty()) queryAddress();
        regionPicker_->attach(field);
    } else if (&field == streetTxt_.get()) {
        // Streets are queried by county code, so without one there is nothing to offer, and
        // returning false keeps the field from being edited.
        if (areaCode_.empty()) {
            MixUtil::showError("請先選擇所在地區");
            return false;
        }
        // The names may still be on their way and the list empty; streetsArrived offers them again
        // while this field has the focus.
        streetPicker_->offerRows(field, streetNames(), [this](std::size_t row, const std::string&) { streetConfirmed(row); });
    }
    return true;
}

void AddressEditorViewController::textFieldDidBeginEditing(hv::TextField& field) {
    if (auto* form = dynamic_cast<FormTextField*>(&field)) form->hvTextAlertTextHidden();
}

// Gives a hint when a field is left but blocks nothing; dataOk makes its own checks on saving. For
// the phone both draw the same line: 20 characters pass and 21 don't.
void AddressEditorViewController::textFieldDidEndEditing(hv::TextField& field) {
    auto* form = dynamic_cast<FormTextField*>(&field);
    if (!form) return;
    const std::string text = hv::Text::trim(field.text());
    std::string hint;
    if (form == empNameTxt_.get()) {
        hint = text.empty() ? "不能為空或全是空格" : text.size() > 40 ? "字符過多，請重新輸入" : "";
    } else if (form == telTxt_.get()) {
        hint = text.empty() ? "不能為空或全是空格" : text.size() > 20 ? "位數過多，請重新輸入" : "";
    } else if (form == areaTxt_.get()) {
        hint = text.empty() ? "不能為空" : "";
    }
    if (!hint.empty()) form->hvTextAlertTextShow(hint, view());
}

void AddressEditorViewController::textViewDidBeginEditing(hv::TextView& view) {
    // The hint is real text in the box, not a placeholder, so it is removed when editing starts,
    // and dataOk treats it as no address.
    if (view.text() == kDetailHint) view.setText("");
}

// ---- saving ----

bool AddressEditorViewController::dataOk() {
    UserAddress result;
    // Returns false so that a check can report and leave in one statement. The detail box is no
    // FormTextField, so its checks pass null and the message appears as a general error.
    auto refuse = [this](const std::shared_ptr<FormTextField>& field, const char* message) {
        if (field) field->hvTextAlertTextShow(message, view());
        else MixUtil::showError(message);
        result_.reset();
        return false;
    };
    result.consignee = hv::Text::trim(empNameTxt_->text());
    if (result.consignee.size() < 2) return refuse(empNameTxt_, "必須填寫收貨人");
    if (result.consignee.size() >= 62) return refuse(empNameTxt_, "收貨人名字過長不超過40個字）");
    result.phone = hv::Text::trim(telTxt_->text());
    if (result.phone.empty()) return refuse(telTxt_, "必須填寫聯繫電話");
    if (result.phone.size() >= 21) return refuse(telTxt_, "聯繫電話超長");
    // The codes go into the fields that hold names in a loaded address.
    result.addressProvince = proCode_;
    result.addressCity = cityCode_;
    result.addressCountry = areaCode_;
    if (areaCode_.empty()) return refuse(areaTxt_, "請選擇所在地區");
    // May be empty: a street is not required.
    result.addressStreet = streetCode_;
    result.addressDetail = hv::Text::trim(descAddr_->text());
    if (result.addressDetail.empty() || result.addressDetail == kDetailHint) return refuse(nullptr, "請填寫詳細地址");
    if (result.addressDetail.size() >= 302) return refuse(nullptr, "詳細地址超長");
    result.isDefault = defaultSwitch_->isOn() ? "Y" : "N";
    const std::string userNo = AppDelegate::shared().userNo.value_or("");
    result.userNo = userNo;
    result.creater = userNo;
    result.isEnable = "Y";
    // Keeps the id of the address being edited; for a new one it stays at the record's default.
    if (userAddress_) result.userAddressId = userAddress_->userAddressId;
    result.addressType = addressType_;
    result_ = std::move(result);
    return true;
}

void AddressEditorViewController::saveAddr() {
    if (!dataOk()) return;
    // result_ can be dereferenced because dataOk has just returned true.
    hv::Json record = hv::recordToJson(*result_);
    // The audit count is no part of an address.
    record.erase("totalCount");
    ServerRequest::post(AddressService::kSavePath)
        .params(hv::Json{{"data", std::move(record)}})
        .loginOnExpiry()
        .send(this, [this](const hv::Json&) {
            // Leaves from the answer's handler rather than on the tap, so the form and its input
            // are still there while the request runs.
            if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
        });
}

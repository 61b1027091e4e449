/*
 * Drives a form of one text field per section, with validation, a mobile number on file and an SMS
 * code check. A derived form hands its fields to buildForm once; from then on a section number
 * links a field, its cell, its header and its footer. When a field loses the focus its rules run,
 * and setMessage and clearMessage keep validDictionary_ and the footer text in step. Focus changes
 * the form makes itself raise quiet_, so no rules run in answer. A code request records its route
 * and, on the server route, the digest; checkCode depends on both.
 */
#include "account/AccountFormTableViewController.h"

#include "account/LoginClientParams.h"
#include "account/LoginViewController.h"
#include "platform/core/Guarded.h"
#include "platform/ui/TextField.h"

#include <algorithm>
#include <cctype>

#include "core/AppDelegate.h"
#include "core/BusyOverlay.h"
#include "core/ErrorMessage.h"
#include "core/MixUtil.h"
#include "core/NetworkCheck.h"
#include "core/PublicKeyService.h"
#include "core/ServerRequest.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Regex.h"
#include "platform/net/HttpError.h"
#include "platform/services/SmsVerification.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/CountdownButton.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextMetrics.h"

namespace {

constexpr int kCountdownSeconds = 60;
constexpr const char* kZone = "86";

const hv::Font kHeitiTC9 = hv::Font::systemFontOfSize(9);

class FormTableView : public hv::TableView {
public:
    using hv::TableView::TableView;
    void touchesBegan(hv::Point) override { endEditing(true); }
};

}  // namespace

AccountFormTableViewController::AccountFormTableViewController() : hv::TableViewController(hv::TableView::Style::Plain) {
    setHidesBottomBarWhenPushed(true);
}

void AccountFormTableViewController::loadView() {
    setTableView(std::make_shared<FormTableView>(hv::Screen::bounds(), hv::TableView::Style::Plain));
}

// ---- public key, masking, route ---------------------------------------------------

void AccountFormTableViewController::queryPk(int mode) {
    // A held key is not fetched again; without a network or an answer pk_ stays empty, so a later
    // call tries once more.
    if (pk_) return;
    if (!NetworkCheck::isReachable()) return;
    // Mode 2 returns at once and pk_ is filled later. Any other mode blocks for up to 15 seconds,
    // and its caller must still cope with an empty pk_.
    if (mode == 2) {
        PublicKeyService::fetch(*this, [this](const std::string& key) { pk_ = key; });
        return;
    }
    if (auto key = PublicKeyService::fetchNow(hv::Seconds(kSyncTimeoutSeconds))) pk_ = *key;
}

std::shared_ptr<hv::TextField> AccountFormTableViewController::makeField(const std::string& placeholder, bool secure) {
    auto field = std::make_shared<hv::TextField>();
    field->setPlaceholder(placeholder);
    field->setSecureTextEntry(secure);
    field->setClearButtonMode(hv::TextFieldViewMode::WhileEditing);
    return field;
}

std::string AccountFormTableViewController::upper(std::string text) {
    // std::toupper is undefined for negative values, so the byte is taken as unsigned char. "ab12"
    // becomes "AB12"; digits stay as they are.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// Masking and the SMS route follow the login screen's rules exactly.
std::string AccountFormTableViewController::updateTelephone(const std::optional<std::string>& number) {
    return LoginViewController::updateTelephone(number);
}

bool AccountFormTableViewController::isTelecomNumber(const std::string& number) {
    return LoginViewController::isClientRouteNumber(number);
}

// ---- checks ------------------------------------------------------------------------

std::string AccountFormTableViewController::codeMessage(const std::string& code) {
    static const hv::Regex fourDigits("^\\d{4}$");
    if (code.empty()) return "不能為空";
    return fourDigits.matches(code) ? std::string() : "驗證碼為4位數字";
}

std::string AccountFormTableViewController::passwordMessage(const std::string& password, const std::string& other) {
    static const hv::Regex length("^.{6,16}$");
    // The first rule that fails gives the message. "abc12" gets the length message whatever the
    // other field holds; "abc123" against "abc124" gives the mismatch, but passes against an empty
    // field, so one password can be checked before the other is typed.
    if (password.empty()) return "不能為空";
    if (!length.matches(password)) return "密碼長度應在6﹣16位之間";
    if (!other.empty() && other != password) return "兩次輸入密碼不一致";
    return {};
}

bool AccountFormTableViewController::checkValid() {
    // Every field runs its rules without stopping at the first failure. Where several report
    // through setMessage, the last of them ends up with the focus.
    for (auto& field : layout_.fields) checkValidTextField(*field);
    return validDictionary_.empty();
}

std::string AccountFormTableViewController::footerMessage(std::size_t section) const {
    if (section >= footers_.size()) return {};
    auto label = std::dynamic_pointer_cast<hv::Label>(footers_[section]->viewWithTag(kFieldTag));
    return label ? label->text() : std::string();
}

void AccountFormTableViewController::setMessage(std::size_t section, const std::string& message) {
    // The key is the section in decimal, so section 3 is stored as "3". An empty message would
    // still make an entry and keep checkValid false; a field that passes has to go through
    // clearMessage.
    validDictionary_[hv::format("%lu", static_cast<unsigned long>(section))] = message;
    if (section < footers_.size())
        if (auto label = std::dynamic_pointer_cast<hv::Label>(footers_[section]->viewWithTag(kFieldTag)))
            label->setText(message);
    if (section < layout_.fields.size()) {
        // The field that loses the focus must not run its rules again from here.
        bool was = quiet_;
        // The former value is put back afterwards rather than false, so that a call made inside
        // another quiet stretch leaves that stretch quiet to its end.
        quiet_ = true;
        layout_.fields[section]->becomeFirstResponder();
        quiet_ = was;
    }
}

void AccountFormTableViewController::focusQuietly(std::size_t section) {
    if (section >= layout_.fields.size()) return;
    bool was = quiet_;
    quiet_ = true;
    layout_.fields[section]->becomeFirstResponder();
    quiet_ = was;
}

void AccountFormTableViewController::clearMessage(std::size_t section) {
    validDictionary_.erase(hv::format("%lu", static_cast<unsigned long>(section)));
    if (section < footers_.size())
        if (auto label = std::dynamic_pointer_cast<hv::Label>(footers_[section]->viewWithTag(kFieldTag)))
            label->setText("");
}

std::size_t AccountFormTableViewController::sectionOf(const hv::TextField& field) const {
    // Fields are matched by address, not by tag, since they all carry kFieldTag. A field that is
    // not in the form gives the number of sections, which callers must test before indexing.
    for (std::size_t i = 0; i < layout_.fields.size(); ++i)
        if (layout_.fields[i].get() == &field) return i;
    return layout_.fields.size();
}

void AccountFormTableViewController::endEditingQuietly() {
    bool was = quiet_;
    quiet_ = true;
    if (isViewLoaded()) view()->endEditing(true);
    quiet_ = was;
}

void AccountFormTableViewController::setTelephoneOnFile(std::optional<std::string> number) {
    // The comparison has to come before the assignment overwrites the old number. Looking up the
    // same number again keeps the digest, so a code already sent stays usable; a missing number
    // counts as different from any number.
    if (number != oldTelephoneNo_) validCode_.reset();
    oldTelephoneNo_ = std::move(number);
}

// ---- the SMS code -------------------------------------------------------------------

void AccountFormTableViewController::sendCodeToTelephoneOnFile(const std::string& userNoText) {
    std::string number = oldTelephoneNo_.value_or("");
    // The route is kept in a member because checkCode has to follow the one this request took.
    isTelecomPhone_ = isTelecomNumber(number);
    // The button is off while the request runs, so a second tap starts no second one. Each failing
    // path below turns it on again; the successful ones start the countdown.
    phoneKeyBtn_->setEnabled(false);

    if (!isTelecomPhone_) {
        ServerRequest::post("nau/querySmsCode.action")
            .params(LoginClientParams::codeRequest(userNoText, number))
            .busy("驗證碼獲取中...")
            .send(this,
                  [this](const hv::Json& answer) {
                      validCode_ = hv::jsonText(answer, "smsCode");
                      if (hv::jsonInt(answer, "sendValidType") == 1)
                          MixUtil::showSuccess(
                              hv::format("驗證碼已發送至您 %@ 的郵箱，敬請查收！", hv::jsonText(answer, "validMail")));
                      else
                          MixUtil::showSuccess("驗證碼發送成功，請等待接收！");
                      startCountdown();
                  })
            .orElse([this](const hv::HttpError& error) {
                phoneKeyBtn_->setEnabled(true);
                ErrorMessage::showError(error, false, this);
            });
        return;
    }

    if (!MixUtil::canOutnetSendCode(number)) {
        MixUtil::showError("對不起，每12個小時只可發送5條驗證碼！");
        phoneKeyBtn_->setEnabled(true);
        return;
    }
    // The overlay goes with the answer, or with the callback when the form has gone.
    auto busy = BusyOverlay::of(this, "驗證碼獲取中...")->begin();
    hv::SmsVerification::shared().getVerificationCode(number, kZone, hv::guarded(this, [this, busy](const hv::SmsVerificationResult& result) {
        busy->end();
        // A result with a value is an error; an empty one means that the code was sent.
        if (result) {
            phoneKeyBtn_->setEnabled(true);
            auto alert = std::make_shared<hv::AlertView>("短信服務", hv::format("%@", result->description),
                                                         std::weak_ptr<hv::AlertViewDelegate>(), "確定");
            alert->show();
            return;
        }
        MixUtil::showSuccess("驗證碼發送成功！");
        startCountdown();
    }));
}

void AccountFormTableViewController::startCountdown() {
    phoneKeyBtn_->startCountdown(kCountdownSeconds, "剩余%d秒", "点击重新获取");
}

// On the client route the answer comes later, and neither callback runs once the form has gone; on
// the server route one of them runs before this call returns.
void AccountFormTableViewController::checkCode(const std::string& code, std::function<void()> passed,
                                               std::function<void(const hv::SmsVerificationError*)> failed) {
    if (isTelecomPhone_) {
        hv::SmsVerification::shared().commitVerificationCode(
            code, oldTelephoneNo_.value_or(""), kZone,
            hv::guarded(this, [passed = std::move(passed), failed = std::move(failed)](const hv::SmsVerificationResult& result) {
                // The error pointer leads into the result of this call, so it holds only while
                // failed runs; a receiver that needs the error longer has to copy it.
                if (result) failed(&*result);
                else passed();
            }));
        return;
    }
    // No code requested: nothing to check against.
    if (!validCode_) {
        failed(nullptr);
        return;
    }
    // A server that keeps its codes to itself sends no digest: the phone compares none,
    // and the server checks the typed code that goes with the request.
    if (validCode_->empty() || MixUtil::md532(code) == *validCode_) passed();
    else failed(nullptr);
}

// ---- building the form ---------------------------------------------------------------

void AccountFormTableViewController::buildForm(FormLayout layout) {
    // The layout is stored first because the loop and makeHeader read it. Cells, headers and
    // footers are appended without clearing, so a second call would leave the old ones in front.
    layout_ = std::move(layout);
    auto table = tableView();
    table->setDataSource(std::static_pointer_cast<hv::TableViewDataSource>(
        hv::sharedFrom(this)));
    table->setDelegate(std::static_pointer_cast<hv::TableViewDelegate>(
        hv::sharedFrom(this)));
    table->setSeparatorStyle(hv::TableView::SeparatorStyle::None);

    double width = hv::Screen::mainSize().width;
    // Handed over as a weak pointer: the form owns its fields through layout_, and an owning
    // pointer back would keep both alive.
    std::weak_ptr<hv::TextFieldDelegate> fieldDelegate =
        hv::sharedFrom(this);

    phoneKeyBtn_ = hv::CountdownButton::make(hv::Button::Type::System);
    phoneKeyBtn_->setTitle(std::string("獲取驗證碼"));
    phoneKeyBtn_->setAccessibilityIdentifier("phoneKeyButton");
    phoneKeyBtn_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) {
        getPhoneKey();
    }));

    for (std::size_t section = 0; section < layout_.fields.size(); ++section) {
        auto& field = layout_.fields[section];
        field->setTag(kFieldTag);
        field->setDelegate(fieldDelegate);
        auto cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, "formCell");
        cell->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
        cell->setFrame(hv::Rect(0, 0, width, 44));
        double fieldWidth = width - 40;
        if (section == layout_.codeSection) {
            // Room for the code button: at a width of 320 the field shrinks from 280 to 170 and
            // ends at 190, and the button spans 195 to 300, keeping the margin of 20 on the right.
            fieldWidth -= 110;
            phoneKeyBtn_->setFrame(hv::Rect(width - 125, 7, 105, 30));
            cell->contentView()->addSubview(phoneKeyBtn_);
        }
        field->setFrame(hv::Rect(20, 7, fieldWidth, 30));
        cell->contentView()->addSubview(field);
        cells_.push_back(cell);
        headers_.push_back(makeHeader(section));
        footers_.push_back(makeFooter());
    }

    submitBtn_ = hv::Button::buttonWithType(hv::Button::Type::System);
    submitBtn_->setTitle(layout_.submitTitle);
    submitBtn_->setAccessibilityIdentifier("submitButton");
    submitBtn_->setFrame(hv::Rect(20, 10, width - 40, 40));
    submitBtn_->setCornerRadius(10);
    submitBtn_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) {
        submitAction();
    }));
    auto footer = std::make_shared<hv::View>(hv::Rect(0, 0, width, 60));
    footer->addSubview(submitBtn_);
    table->setTableFooterView(footer);
    table->reloadData();
}

hv::ViewPtr AccountFormTableViewController::makeHeader(std::size_t section) {
    double width = hv::Screen::mainSize().width;
    bool tip = section == layout_.tipSection;
    // This height must agree with heightForHeaderInSection, which applies the same rule:
    // tipHeaderHeight for the tip section, 10 for the others.
    auto header = std::make_shared<hv::View>(hv::Rect(0, 0, width, tip ? layout_.tipHeaderHeight : 10));
    header->setBackgroundColor(MixUtil::colorFromHexRGB("f2f2f2"));
    if (tip) {
        auto label = std::make_shared<hv::Label>();
        label->setNumberOfLines(0);
        label->setFont(kHeitiTC9);
        label->setTextColor(MixUtil::colorFromHexRGB("365898"));
        label->setBackgroundColor(hv::Color::clear());
        label->setText(layout_.tip);
        // The label wraps, so its height is measured with the font and the width that it is drawn
        // with. The header does not grow with it: a longer tip needs a larger tipHeaderHeight.
        double height = hv::TextMetrics::sizeOfText(layout_.tip, kHeitiTC9, width - 40).height;
        label->setFrame(hv::Rect(20, 1, width - 40, height));
        header->addSubview(label);
    }
    return header;
}

hv::ViewPtr AccountFormTableViewController::makeFooter() {
    auto footer = std::make_shared<hv::View>(hv::Rect(0, 0, hv::Screen::mainSize().width, 10));
    footer->setBackgroundColor(MixUtil::colorFromHexRGB("f2f2f2"));
    auto label = std::make_shared<hv::Label>(hv::Rect(20, 1, 300, 10));
    label->setTag(kFieldTag);
    label->setBackgroundColor(hv::Color::clear());
    label->setTextColor(MixUtil::colorFromHexRGB("FF6600"));
    label->setFont(kHeitiTC9);
    footer->addSubview(label);
    return footer;
}

// ---- table and fields -------------------------------------------------------------------

hv::TableViewCellPtr AccountFormTableViewController::cellForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    // Cells are kept by the form instead of being reused, so a field keeps its text when its row
    // scrolls away. The row is ignored, as a section has just one.
    return path.section < cells_.size() ? cells_[path.section] : nullptr;
}

std::optional<double> AccountFormTableViewController::heightForHeaderInSection(hv::TableView&, std::size_t section) {
    return section == layout_.tipSection ? layout_.tipHeaderHeight : 10.0;
}

hv::ViewPtr AccountFormTableViewController::viewForHeaderInSection(hv::TableView&, std::size_t section) {
    return section < headers_.size() ? headers_[section] : nullptr;
}

hv::ViewPtr AccountFormTableViewController::viewForFooterInSection(hv::TableView&, std::size_t section) {
    return section < footers_.size() ? footers_[section] : nullptr;
}

void AccountFormTableViewController::textFieldDidEndEditing(hv::TextField& field) {
    if (quiet_) return;
    std::size_t section = sectionOf(field);
    if (section >= layout_.fields.size()) return;
    if (section != layout_.userNoSection) {
        checkValidTextField(field);
        return;
    }
    // The look-up blocks; the overlay shows first, and the check runs on the main loop.
    MixUtil::showUsingBlocks("驗證中...", view(), [] {}, hv::guarded(this, [this, section] {
        checkValidTextField(*fieldAt(section));
    }));
}

bool AccountFormTableViewController::textFieldShouldReturn(hv::TextField& field) {
    // Giving up the focus ends the editing, so the Return key runs the field's rules through
    // textFieldDidEndEditing.
    field.resignFirstResponder();
    return true;
}

// Runs at each appearance, so a key that could not be fetched before gets another try, without
// holding up the screen.
void AccountFormTableViewController::viewWillAppear(bool) { queryPk(2); }

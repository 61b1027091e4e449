/*
 * Builds the sign-up form, keeps its count and total in step, and sends it. make creates the
 * views, setPayMovieInfo loads a film, and the field callbacks and buttons then edit the day and
 * the count. The count is stored nowhere but in the text of amountLabel, so count, total and
 * formData read it from there. submitEvent checks the entries and goes to send, directly or by way
 * of queryPersonalInfo when the HR record has not arrived. The submit button stays disabled from
 * then until an answer or a failure comes back.
 */
#include "campus/movies/TicketSignUpSheet.h"

#include <algorithm>

#include "core/CampusCalendar.h"
#include "core/ErrorMessage.h"
#include "core/MixUtil.h"
#include "core/NetworkCheck.h"
#include "core/ServerRequest.h"
#include "platform/core/Guarded.h"
#include "platform/foundation/Record.h"
#include "platform/net/HttpError.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "ui/pickers/PickerSheet.h"

namespace {
// Height of one text line in the sheet; build places five of them below each other.
constexpr double kSheetLine = 36;

std::shared_ptr<hv::Label> sheetLabel(const char* text = nullptr) {
    auto label = std::make_shared<hv::Label>();
    label->setFont(hv::Font::systemFontOfSize(14));
    if (text) label->setText(text);
    return label;
}

std::shared_ptr<hv::Button> sheetButton(const char* title) {
    auto button = std::make_shared<hv::Button>();
    button->setTitle(title);
    return button;
}

// A "yyyy-MM-dd" day as the picker's bound: the day's start at the campus.
std::optional<hv::Date> pickerBound(const std::string& day) { return CampusCalendar::read(day, "yyyy-MM-dd"); }
}  // namespace

// The views are built after make_shared, not in the constructor, because build asks for a shared
// pointer to the sheet itself and that needs an owner.
std::shared_ptr<TicketSignUpSheet> TicketSignUpSheet::make(double width) {
    auto sheet = std::make_shared<TicketSignUpSheet>();
    sheet->build(width);
    return sheet;
}

void TicketSignUpSheet::build(double width) {
    setFrame(hv::Rect(0, 0, width, kHeight));
    setBackgroundColor(hv::Color::white());
    movieNameLabel = sheetLabel();
    movieNameLabel->setFont(hv::Font::boldSystemFontOfSize(16));
    dayTitle_ = sheetLabel("觀影日期：");
    movieTimeLabel = sheetLabel();
    movieTimeField = std::make_shared<hv::TextField>();
    movieTimeField->setPlaceholder("請選擇日期");
    countTitle_ = sheetLabel("數量：");
    minusBtn = sheetButton("-");
    addBtn = sheetButton("+");
    amountLabel = std::make_shared<hv::TextField>();
    amountLabel->setKeyboardType(hv::KeyboardType::NumberPad);
    amountLabel->setTextAlignment(hv::TextAlignment::Center);
    priceTitle_ = sheetLabel("單價：");
    priceLabel = sheetLabel();
    totalTitle_ = sheetLabel("總價：");
    totalPriceLabel = sheetLabel();
    totalPriceLabel->setTextColor(hv::Color::red());
    orgTitle_ = sheetLabel("部門：");
    orgField = std::make_shared<hv::TextField>();
    orgField->setEnabled(false);
    cancelBtn = sheetButton("取消");
    submitBtn = sheetButton("報名");

    // Price and total share a line, split at the middle. With a width of 360, half is 180: the
    // price value runs from 75 to 180, the total's title from 180 to 240 and its value from 240 to
    // 345.
    const double half = width / 2;
    double y = 8;
    movieNameLabel->setFrame(hv::Rect(15, y, width - 30, kSheetLine));
    y += kSheetLine;
    dayTitle_->setFrame(hv::Rect(15, y, 85, kSheetLine));
    // The day field and the period label take the same frame; setPayMovieInfo hides one of the
    // two.
    movieTimeField->setFrame(hv::Rect(100, y, width - 115, kSheetLine));
    movieTimeLabel->setFrame(hv::Rect(100, y, width - 115, kSheetLine));
    y += kSheetLine;
    countTitle_->setFrame(hv::Rect(15, y, 85, kSheetLine));
    minusBtn->setFrame(hv::Rect(100, y, 36, kSheetLine));
    amountLabel->setFrame(hv::Rect(136, y, 60, kSheetLine));
    addBtn->setFrame(hv::Rect(196, y, 36, kSheetLine));
    y += kSheetLine;
    priceTitle_->setFrame(hv::Rect(15, y, 60, kSheetLine));
    priceLabel->setFrame(hv::Rect(75, y, half - 75, kSheetLine));
    totalTitle_->setFrame(hv::Rect(half, y, 60, kSheetLine));
    totalPriceLabel->setFrame(hv::Rect(half + 60, y, half - 75, kSheetLine));
    y += kSheetLine;
    orgTitle_->setFrame(hv::Rect(15, y, 85, kSheetLine));
    orgField->setFrame(hv::Rect(100, y, width - 115, kSheetLine));
    // Five lines from y = 8 end at 188, and the gap of 12 puts the buttons at 200. They end at
    // 244, inside kHeight of 276; another line of 36 would need a taller sheet.
    y += kSheetLine + 12;
    cancelBtn->setFrame(hv::Rect(15, y, half - 30, 44));
    submitBtn->setFrame(hv::Rect(half + 15, y, half - 30, 44));
    for (const hv::ViewPtr& view :
         std::initializer_list<hv::ViewPtr>{movieNameLabel, dayTitle_, movieTimeField, movieTimeLabel, countTitle_,
                                            minusBtn, amountLabel, addBtn, priceTitle_, priceLabel, totalTitle_,
                                            totalPriceLabel, orgTitle_, orgField, cancelBtn, submitBtn})
        addSubview(view);

    // The sheet owns the fields, so they get it back only as a weak delegate; a strong pointer
    // would make a cycle and keep both alive.
    auto self = hv::sharedFrom(this);
    for (auto* field : {movieTimeField.get(), amountLabel.get(), orgField.get()})
        field->setDelegate(std::weak_ptr<hv::TextFieldDelegate>(self));
    minusBtn->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { minusAction(); }));
    addBtn->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { addAction(); }));
    submitBtn->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { submitEvent(); }));
    cancelBtn->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) {
                             // Editing ends before the delegate is told, so the sheet is out of
                             // edit mode when it is asked to go.
                             endEditing(true);
                             if (auto d = delegate_.lock()) d->backToMovieInfoView();
                         }));
    picker_ = PickerSheet::make("ticketDay");
    // Cancelling the picker must lower the sheet here, because textFieldDidEndEditing lowers it
    // only for the count field.
    picker_->cancelled = [this] { slide(0, 0.5); };
}

void TicketSignUpSheet::setRestY(double y) {
    restY_ = y;
    setFrame(hv::Rect(frame().x(), y, frame().width(), frame().height()));
}

// The lift is measured from restY_, not from the present position, so repeated calls do not add
// up. With restY_ at 300, a lift of 120 gives y = 180, and a lift of 0 returns to 300.
void TicketSignUpSheet::slide(double lift, double seconds) {
    hv::View::animate(hv::Seconds(seconds), [this, lift] {
        setFrame(hv::Rect(frame().x(), restY_ - lift, frame().width(), frame().height()));
    });
}

void TicketSignUpSheet::setPayMovieInfo(const MovieOffer& offer) {
    // The offer is stored before setCount, whose total is worked out from offer_.
    offer_ = offer;
    setCount(1);
    priceLabel->setText(offer.price().tenths() + "元");
    const bool wholePeriod = offer.wholePeriod();
    movieTimeField->setHidden(wholePeriod);
    movieTimeLabel->setHidden(!wholePeriod);
    movieTimeField->setText("");
    movieTimeLabel->setText(wholePeriod ? offer.firstDay() + "~" + offer.lastDay() : std::string());
    movieNameLabel->setText(offer.sheetTitle());
    // If the HR record is not here yet the department stays blank, and employeeArrived fills it in
    // later.
    orgField->setText(employee_ ? hv::jsonText(*employee_, "departmentName") : std::string());
}

// Reads the count from the field as it stands, so while the user types it may be outside 1 to 99.
// "150" gives 150, an empty text gives 0, and a run of digits too long for the number gives
// 1,000,000, which textFieldDidEndEditing then cuts to 99.
int TicketSignUpSheet::count() const {
    constexpr long long kBeyondAnyCount = 1'000'000;
    const std::string& text = amountLabel->text();
    long long value = 0;
    if (!hv::record_detail::parseInteger(text, value)) {
        // More digits than a number holds are still too many tickets, not none.
        const bool digits =
            !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
        return digits ? int(kBeyondAnyCount) : 0;
    }
    // Clamping comes before the cast, so a large value cannot overflow int; a negative one becomes
    // 0.
    return int(std::clamp<long long>(value, 0, kBeyondAnyCount));
}

// Without a film the total is a default Money.
Money TicketSignUpSheet::total() const {
    return offer_ ? offer_->price() * count() : Money();
}

void TicketSignUpSheet::setCount(int count) {
    // The text is set first, because total reads the count back from this field.
    amountLabel->setText(std::to_string(count));
    totalPriceLabel->setText(total().tenths() + "元");
}

void TicketSignUpSheet::minusAction() {
    const int n = count();
    // Stops at one ticket: 2 becomes 1, and 1 stays.
    if (n > 1) setCount(n - 1);
}

void TicketSignUpSheet::addAction() {
    const int n = count();
    // Stops at kMaxTickets: 98 becomes 99, and 99 stays. From an emptied field, which counts as 0,
    // it gives 1.
    if (n < kMaxTickets) setCount(n + 1);
}

bool TicketSignUpSheet::isEditingAField() const { return movieTimeField->isEditing() || amountLabel->isEditing(); }

// Prepares the sheet for the field about to be edited. The department is refused, the day gets the
// picker, and the count starts from an empty text.
bool TicketSignUpSheet::textFieldShouldBeginEditing(hv::TextField& field) {
    if (&field == orgField.get()) return false;
    if (&field == movieTimeField.get() && offer_) {
        const std::string today = CampusCalendar::todayText();
        // Days written as "yyyy-MM-dd" sort as text in the order of time, so max picks the later
        // one. A film that opened last week is therefore offered from today, a coming one from its
        // first day.
        const std::string first = std::max(offer_->firstDay(), today);
        const std::string last = offer_->lastDay();
        // The sheet owns its picker, so the picker's answer never outlives the sheet.
        picker_->offerDate(
            field, hv::DatePicker::Mode::Date,
            [this](hv::Date date) {
                // Uses the same pattern that formData extends with a time of day, so the two must
                // change together.
                movieTimeField->setText(CampusCalendar::text(date, "yyyy-MM-dd"));
                slide(0, 0.5);
                return true;
            },
            [first, last](hv::DatePicker& picker) {
                picker.setMinimumDate(pickerBound(first));
                picker.setMaximumDate(pickerBound(last));
            });
        slide(kDayLift, 1.0);
    } else if (&field == amountLabel.get()) {
        // Clearing lets the user type a new number instead of adding digits to the old one. If
        // nothing is typed, textFieldDidEndEditing puts 1 back.
        field.setText("");
        slide(kCountLift, 1.0);
    }
    return true;
}

bool TicketSignUpSheet::shouldChangeCharactersInRange(hv::TextField& field, hv::Range, const std::string& replacement) {
    // The count takes digits only.
    if (&field != amountLabel.get()) return true;
    // Deleting comes as an empty replacement, for which all_of is true, so it is allowed.
    return std::all_of(replacement.begin(), replacement.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Settles the count once editing ends: 0 becomes 1, 150 becomes 99 with a message. The total is
// written last, so that it is worked out from the corrected number.
void TicketSignUpSheet::textFieldDidEndEditing(hv::TextField& field) {
    if (&field == amountLabel.get()) {
        slide(0, 1.0);
        // Nothing, or no ticket at all, is one ticket: the count never leaves 1 to 99.
        if (count() < 1) amountLabel->setText("1");
    }
    if (count() > kMaxTickets) {
        amountLabel->setText(std::to_string(kMaxTickets));
        MixUtil::showError(kTooMany);
    }
    totalPriceLabel->setText(total().tenths() + "元");
}

void TicketSignUpSheet::queryPersonalInfo() {
    employeeAsked_ = true;
    ServerRequest::post(kEmployeePath)
        .send(this, &TicketSignUpSheet::employeeArrived)
        .orElse(&TicketSignUpSheet::employeeFailed);
}

// Keeps the HR record, shows its department and, if a sign-up was waiting for it, carries that on.
// An answer without an "emp" object leaves employee_ as it was.
void TicketSignUpSheet::employeeArrived(const hv::Json& answer) {
    const hv::Json* emp = hv::jsonFind(answer, "emp");
    if (emp && emp->is_object()) {
        employee_ = *emp;
        orgField->setText(hv::jsonText(*emp, "departmentName"));
    }
    if (submitAfterEmployee_) {
        // The flag is cleared before sending, so a second answer to an earlier query cannot send
        // the same sign-up again.
        submitAfterEmployee_ = false;
        if (employee_) send();
        else submitBtn->setEnabled(true);
    }
}

void TicketSignUpSheet::employeeFailed(const hv::HttpError& error) {
    ErrorMessage::showError(error, true, nullptr);
    // A sign-up that was waiting is dropped and the button freed; the entries stay, so the user
    // can submit again.
    if (submitAfterEmployee_) {
        submitAfterEmployee_ = false;
        submitBtn->setEnabled(true);
    }
}

// Collects what the sheet holds now into the "userMovies" object; without a film it is empty. Keys
// with no value are left out rather than sent empty.
hv::Json TicketSignUpSheet::formData() const {
    hv::Json form = hv::Json::object();
    if (!offer_) return form;
    // Every key that has a value goes: a film without a name still sends its id and count.
    hv::Json movieInfo = hv::Json::object();
    if (!offer_->filmName.empty()) movieInfo["filmName"] = offer_->filmName;
    if (!offer_->applyEndDate.empty()) movieInfo["applyEndDate"] = offer_->applyEndDate;
    form["movieInfo"] = std::move(movieInfo);
    if (offer_->moviesInfoId) form["moviesInfoId"] = *offer_->moviesInfoId;
    form["movieNum"] = count();
    // The field holds only the day, so midnight is added to make a full date and time. A film that
    // needs no day sends no "movieDate".
    if (offer_->needsDay() && !movieTimeField->text().empty()) form["movieDate"] = movieTimeField->text() + "T00:00:00";
    if (employee_) {
        const std::string departNo = hv::jsonText(*employee_, "departmentNo");
        if (!departNo.empty()) form["departNo"] = departNo;
    }
    return form;
}

void TicketSignUpSheet::submitEvent() {
    // Returns before the button is touched, so without a film or a network it stays usable.
    if (!offer_ || !NetworkCheck::isReachable()) return;
    if (offer_->needsDay() && movieTimeField->text().empty()) {
        MixUtil::showError(kNoDay);
        return;
    }
    // Editing ends before the form is read, so that a count still being typed is first brought
    // into 1 to 99.
    endEditing(true);
    submitBtn->setEnabled(false);
    // No sign-up leaves without the department: a missing HR record is asked again first.
    if (!employee_) {
        // The flag is set before the query; employeeArrived and employeeFailed look at it to
        // decide what becomes of this sign-up.
        submitAfterEmployee_ = true;
        queryPersonalInfo();
        return;
    }
    send();
}

// Reached from submitEvent, or from employeeArrived when the record had to be fetched first. Both
// outcomes, signedUp and signUpFailed, enable the button again.
void TicketSignUpSheet::send() {
    submitBtn->setEnabled(false);
    hv::Json body{{"userMovies", formData()}};
    // This is the record's "deptNo" and goes beside the form; formData puts "departmentNo" inside
    // it under the name "departNo".
    const std::string deptNo = employee_ ? hv::jsonText(*employee_, "deptNo") : std::string();
    if (!deptNo.empty()) body["deptNo"] = deptNo;
    // The path lies outside the login groups, yet a sign-up is the employee's own.
    ServerRequest::post(kSignUpPath)
        .params(std::move(body))
        .withToken(true)
        .send(this, &TicketSignUpSheet::signedUp)
        .orElse(&TicketSignUpSheet::signUpFailed);
}

void TicketSignUpSheet::signedUp(const hv::Json&) {
    submitBtn->setEnabled(true);
    // The delegate is held weakly, so an answer that finds it gone simply ends here.
    if (auto d = delegate_.lock()) d->pushToMyRecordTVC();
}

void TicketSignUpSheet::signUpFailed(const hv::HttpError& error) {
    submitBtn->setEnabled(true);
    ErrorMessage::showError(error, false, nullptr);
}

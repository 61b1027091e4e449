/*
 * Supplies the education form with its title, four fields, attachment settings, department and the
 * title shown after a submit. Degree and graduation date are picked; school and major are typed
 * and go through one shared kind of rule. The functions stored in the fields run after the
 * declaring method has returned, so they hold the code table and the day format by value and look
 * up the employee record on each call.
 */
#include "profile/forms/PersonalEducationViewController.h"

#include "core/CampusCalendar.h"
#include "core/records/User.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Regex.h"
#include "platform/ui/DatePicker.h"

namespace {
constexpr const char* kCertificate = "注:需上传畢業證並驗原件";
constexpr const char* kPick = "請點擊進行選擇";
constexpr const char* kChineseHint = "由至少2位漢字組成,且不能與原值相同";
constexpr const char* kPickedSame = "所選值不能與原值相同";
}  // namespace

void PersonalEducationViewController::viewDidLoad() {
    PersonalChangeFormFrame::viewDidLoad();
    setTitle("學歷信息修改");
}

std::vector<ChangeField> PersonalEducationViewController::declareFields() {
    using E = ChangeField::Entry;
    // The same table is used three times in the degree field: for the current value shown, for the
    // format and for the choices. Each use holds its own handle, so the table outlives this
    // method.
    auto degrees = FieldChoices::codeTable("HR_PERSON_CHANGE_FIELD", "DEGRESS");
    // A school or major in Chinese characters that differs from HR's.
    auto chinese = [this](std::string Employee::*member, const char* message) {
        return FieldRule{[this, member](const std::string& text) {
                             // The pattern is built on the first check and then shared by school
                             // and major, since both rules come from this one lambda. Whatever
                             // differs between the two, the member and the message, must therefore
                             // stay outside it.
                             static const hv::Regex pattern("^[一-龥]{2,50}$", hv::Regex::CaseInsensitive);
                             // Read anew on each check, so a record that arrives late still
                             // counts. Without a record this is empty, and any text that fits the
                             // pattern passes.
                             const std::string held = empInfo() ? (*empInfo()).*member : std::string();
                             return !text.empty() && pattern.matches(text) && text != held;
                         },
                         message};
    };
    // HR's graduation date reads as a day; the new one is sent as that day.
    auto shownDay = std::make_shared<FieldText>(FieldText::serverDate("yyyy-MM-dd"));

    std::vector<ChangeField> fields;
    // The previous value is the code HR stores, while the current value shown is the table's text
    // for that code.
    fields.push_back({.label = "學歷:", .name = "學歷", .code = "DEGRESS", .entry = E::Code, .placeholder = kPick,
                      .notice = kCertificate,
                      .previous = [](const Employee& e) { return e.degress; },
                      // Until its table is in, or when the table lacks it, the degree reads as no data.
                      .shownNow = [degrees](const Employee& e) { return degrees->textOf(e.degress).value_or(""); },
                      .format = FieldText::byCodeOrAsIs(degrees), .choices = degrees, .sameMessage = kPickedSame});
    fields.push_back({.label = "學校名稱:", .name = "學校名稱", .code = "COLLEGE", .entry = E::Typed,
                      .placeholder = "請輸入畢業學校名稱", .hint = kChineseHint, .notice = kCertificate,
                      .previous = [](const Employee& e) { return e.college; },
                      .rule = chinese(&Employee::college, "學校名稱必須為漢字，請重新填寫"),
                      .sentAsTyped = true});
    fields.push_back({.label = "專業:", .name = "專業", .code = "PROFESSION", .entry = E::Typed,
                      .placeholder = "請輸入所學專業", .hint = kChineseHint, .notice = kCertificate,
                      .previous = [](const Employee& e) { return e.profession; },
                      .rule = chinese(&Employee::profession, "專業名稱必須為漢字，請重新填寫"),
                      .sentAsTyped = true});
    // The stored date goes through the day format before it is shown; when that gives no text, the
    // empty string stands in for it.
    fields.push_back({.label = "畢業日期:", .name = "畢業日期", .code = "GRADUATE_DATE", .entry = E::Date,
                      .placeholder = kPick, .notice = kCertificate,
                      .previous = [](const Employee& e) { return e.graduateDate; },
                      .shownNow = [shownDay](const Employee& e) { return shownDay->shown(e.graduateDate).value_or(""); },
                      .sameMessage = kPickedSame,
                      // A graduation lies in the past, or a few years ahead for one still studying.
                      .dateRange = [](hv::DatePicker& picker) {
                          const hv::Calendar calendar = CampusCalendar::calendar();
                          // Today is taken when the range is applied to the picker, not when the
                          // form is declared. On 10 June 2024 the picker would run from 10 June
                          // 1924 to 10 June 2032.
                          const hv::Date today = hv::Date::now();
                          picker.setMinimumDate(calendar.addingYears(today, -100));
                          picker.setMaximumDate(calendar.addingYears(today, 8));
                      }});
    return fields;
}

std::optional<PersonalChangeFormFrame::Attachments> PersonalEducationViewController::attachments() const {
    // Differs from the frame's defaults only in the minimum, 0 instead of 3, and in the notice.
    return Attachments{.required = true, .maxPhotoNum = 8, .minPhotoNum = 0, .notice = "請上傳:畢業證並驗原件"};
}

// Replaces the frame's choice, so a stored application is also saved under the current user's
// department and not its own. With no stored user, the value comes from a default-constructed
// User.
std::string PersonalEducationViewController::department() const { return User::stored().value_or(User{}).deptNo; }

// The papers to bring are the graduation certificate's.
std::string PersonalEducationViewController::submittedTitle(const hv::Json&) const { return kSubmittedTitle; }

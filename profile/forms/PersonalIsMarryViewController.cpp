/*
 * Builds the four fields of a marriage change and decides which of them may be seen and edited.
 * declareFields() hands the base form the labels, codes and checks, while showsField() and
 * mayEnter() answer from two states: the one HR holds and the one picked in the form. A change to
 * the marriage entry passes through entryChanged(), which closes the spouse fields when unmarried
 * is picked and then refreshes the rows. A valid spouse work number instead starts a server
 * look-up, whose answer sets the mark beside the entry.
 */
#include "profile/forms/PersonalIsMarryViewController.h"

#include <cctype>

#include "core/MixUtil.h"
#include "core/ServerRequest.h"
#include "core/records/User.h"
#include "platform/foundation/Regex.h"
#include "platform/foundation/Text.h"
#include "ui/fields/FormTextField.h"

namespace {
// These texts are shown as choices and also compared with the entry's text in pickedState(), so
// the choices and the comparisons must keep using the same constants.
constexpr const char* kMarried = "已婚";
constexpr const char* kUnmarried = "未婚";
constexpr const char* kPapers = "注:需上傳結婚證/離婚證照片";

// With no stored user this yields an empty User. The "not your own name or number" checks then
// compare with empty text, which a non-empty entry passes.
User loggedInUser() { return User::stored().value_or(User{}); }
}  // namespace

void PersonalIsMarryViewController::viewDidLoad() {
    PersonalChangeFormFrame::viewDidLoad();
    setTitle("婚否信息修改");
}

// The push order must match the Field enum, because its values serve as field numbers in
// entryField(), isOpen() and showsField().
std::vector<ChangeField> PersonalIsMarryViewController::declareFields() {
    using E = ChangeField::Entry;
    // HR's codes are paired with the texts a person picks: heldState() is compared with "1" and
    // "0", pickedState() with the texts.
    auto states = FieldChoices::fixed({{"1", kMarried}, {"0", kUnmarried}});
    // Makes a reader for one Employee member. The record is looked up at each call, not when the
    // fields are declared, so a rule compares with the value held at the time of the check;
    // without a record it gets empty text.
    auto held = [this](std::string Employee::*member) {
        return [this, member] { return empInfo() ? (*empInfo()).*member : std::string(); };
    };
    auto heldName = held(&Employee::partnerName);
    auto heldId = held(&Employee::partnerIdNumber);
    auto heldWorkNo = held(&Employee::partnerEmpNo);
    std::vector<ChangeField> fields;
    fields.push_back({.label = "婚否:", .name = "婚否", .code = "IS_MARRIED", .entry = E::Code,
                      .placeholder = "注:請點擊進行選擇", .notice = kPapers,
                      .previous = [](const Employee& e) { return e.isMarried; },
                      .format = FieldText::byCode(states), .choices = states, .sameMessage = "所修改值與原值相同",
                      // Picking again what is already entered names that value.
                      .refusePick = [this](const std::string& picked) {
                          // Compares the displayed texts, not the codes. A different pick gives an
                          // empty message.
                          return picked == entryField(Married)->text() ? "已經為" + picked + "不用修改" : std::string();
                      }});
    // A value equal to HR's is no change: it is rejected, so it is never saved.
    fields.push_back({.label = "配偶姓名:", .name = "配偶姓名", .code = "PARTNER_NAME", .entry = E::Typed,
                      .placeholder = "請輸入配偶姓名", .hint = "由至少2位漢字組成,且不能為自己的姓名,不能與原值相同",
                      .notice = kPapers, .previous = [](const Employee& e) { return e.partnerName; },
                      .rule = FieldRule{[heldName](const std::string& text) {
                                            // Either 2 to 50 characters of the Chinese range or 3
                                            // to 50 Latin letters, not a mixture: "Ann" matches,
                                            // "Li" is too short. The pattern is static, so it is
                                            // built once, at the first check.
                                            static const hv::Regex name("^([一-龥]{2,50}|[a-zA-Z]{3,50})$",
                                                                        hv::Regex::CaseInsensitive);
                                            return !text.empty() && text != heldName() && name.matches(text) &&
                                                   text != loggedInUser().userName;
                                        },
                                        "配偶姓名只能是漢字或字母，請重新填寫"}});
    fields.push_back({.label = "配偶身份證號碼:", .name = "配偶身份證號", .code = "PARTNER_ID_NUMBER", .entry = E::Typed,
                      .placeholder = "請輸入配偶身份證號", .hint = "由18位純數字或最後一位為x|X組成,不能與原值相同",
                      .notice = kPapers, .previous = [](const Employee& e) { return e.partnerIdNumber; },
                      .rule = FieldRule{[heldId](const std::string& text) {
                                            // Matches 15 digits, or 17 digits followed by a digit
                                            // or X. Ignoring case is what admits a small x at the
                                            // end.
                                            static const hv::Regex number("^([0-9]{15}$)|^([0-9]{17}([0-9]|X)$)",
                                                                          hv::Regex::CaseInsensitive);
                                            return !text.empty() && text != heldId() && number.matches(text);
                                        },
                                        "身份證號只能是數字或最後一位為X或x，請重新填寫"}});
    fields.push_back({.label = "配偶集團工號:", .name = "配偶集團工號", .code = "PARTNER_EMP_NO", .entry = E::Typed,
                      .placeholder = "請輸入配偶集團工號", .hint = "不能為自己的工號,與自己性別相反,不能與原值相同",
                      .notice = "注:需上傳結婚證/離婚證照片(非集團員工不填寫此項)",
                      .previous = [](const Employee& e) { return e.partnerEmpNo; },
                      .rule = FieldRule{[heldWorkNo](const std::string& text) {
                                            // One letter or digit and then 5 to 7 digits, 6 to 8
                                            // characters in all: "a12345" matches, "a1234" does
                                            // not. Small letters pass here and are raised in
                                            // lookUpSpouse() before the number is sent.
                                            static const hv::Regex number("^[A-Z0-9][0-9]{5,7}$", hv::Regex::CaseInsensitive);
                                            return !text.empty() && text != heldWorkNo() && number.matches(text) &&
                                                   text != loggedInUser().userNo;
                                        },
                                        "工號可為數字、字母，請重新填寫"}});
    return fields;
}

std::optional<PersonalChangeFormFrame::Attachments> PersonalIsMarryViewController::attachments() const {
    return Attachments{.required = true, .maxPhotoNum = 8, .minPhotoNum = 0, .notice = "請上傳:結婚證/離婚證照片"};
}

std::string PersonalIsMarryViewController::department() const { return loggedInUser().deptNo; }

void PersonalIsMarryViewController::showSubmitted(const hv::Json&) {
    MixUtil::showSuccess("提交成功!");
    backToListPage();
}

// Empty when there is no employee record, which the callers treat like a state that is not
// recorded.
std::string PersonalIsMarryViewController::heldState() const { return empInfo() ? empInfo()->isMarried : ""; }

// Text counts as picked only while the marriage field is open; a closed field reads as nothing
// picked.
std::string PersonalIsMarryViewController::pickedState() const {
    return isOpen(Married) ? entryField(Married)->text() : std::string();
}

// The tests run from strongest to weakest: the state picked now, then open spouse fields, then
// HR's state. Moving HR's state up would hide the spouse rows from someone HR holds as unmarried
// who has just picked married.
bool PersonalIsMarryViewController::showsField(std::size_t field) const {
    if (field == Married) return true;
    const std::string picked = pickedState();
    if (picked == kMarried) return true;
    if (picked == kUnmarried) return false;
    // Spouse changes already entered or saved stay in sight.
    if (isOpen(SpouseName) || isOpen(SpouseId) || isOpen(SpouseWorkNo)) return true;
    if (heldState() == "0") return false;
    // Reached with nothing picked and no spouse field open. Held "1" with the marriage field
    // closed shows the rows; opening that field without a pick hides them until a state is chosen.
    // A state not on record shows them too, though mayEnter() still refuses entry until married is
    // picked.
    return !(heldState() == "1" && isOpen(Married));
}

// Spouse data needs a marriage, either held by HR or picked in this form. Otherwise the person
// gets the message and the entry is refused.
bool PersonalIsMarryViewController::mayEnter(std::size_t field) {
    if (field == Married || heldState() == "1" || pickedState() == kMarried) return true;
    MixUtil::showError("婚否信息不為已婚或未修改為已婚");
    return false;
}

void PersonalIsMarryViewController::entryChanged(std::size_t field) {
    if (field == Married) {
        // Unmarried has no spouse: spouse entries leave the change list with their rows.
        if (pickedState() == kUnmarried)
            for (std::size_t spouse : {SpouseName, SpouseId, SpouseWorkNo}) setFieldOpen(spouse, false);
        // Which rows show depends on the picked state, so they are worked out again after each
        // change of it, once the spouse fields have been closed.
        refreshRows();
    } else if (field == SpouseWorkNo && entryValid(SpouseWorkNo)) {
        // Asked only after the field's own rule has passed, so malformed, unchanged or own numbers
        // cause no request.
        lookUpSpouse();
    }
}

// The look-up only marks the number: an employee or not, it never stops a save.
void PersonalIsMarryViewController::lookUpSpouse() {
    // Only the request uses the trimmed number with its first letter raised: "a12345" is sent as
    // "A12345" while the entry keeps what was typed.
    std::string number = hv::Text::trim(entryField(SpouseWorkNo)->text());
    if (!number.empty()) number[0] = char(std::toupper(static_cast<unsigned char>(number[0])));
    ServerRequest::post(kSpouseLookUpPath)
        .params(hv::Json{{"empNo", number}, {"sex", loggedInUser().empSex}})
        .send(this, &PersonalIsMarryViewController::spouseFound)
        .orElse([this](const hv::HttpError& error) {
            // A failed request leaves the same mark as a number that was not found; the report of
            // the error tells the two apart.
            entryField(SpouseWorkNo)->setRightImgName("wrong16");
            reportFailure(error);
        });
}

// A missing "emp" and a null "emp" both mean that no employee was found. Only a find hides the
// alert text at the entry.
void PersonalIsMarryViewController::spouseFound(const hv::Json& answer) {
    const hv::Json* emp = hv::jsonFind(answer, "emp");
    const bool found = emp && !emp->is_null();
    entryField(SpouseWorkNo)->setRightImgName(found ? "check16" : "wrong16");
    if (found) entryField(SpouseWorkNo)->hvTextAlertTextHidden();
}

// Without papers the person is told which: the marriage certificate for a marriage,
// else the divorce certificate (also when HR has no state on record).
std::string PersonalIsMarryViewController::attachmentMessage() const {
    return pickedState() == kMarried ? "請上傳結婚証照片" : "請上傳離婚證照片";
}

/*
 * Supplies the identity-data form with its title, its six fields and the order in which their
 * columns are collected; the inherited frame does the rest. Each field carries small functions
 * that run later, when a value is shown or checked, not while the list is built. They therefore
 * read the employee record through the form at that moment and keep no early copy of it. The three
 * typed fields bring their own rule, while the date and the two code-table fields are picked and
 * have none.
 */
#include "profile/forms/PersonalEditViewController.h"

#include "core/records/User.h"
#include "platform/foundation/Regex.h"
#include "platform/foundation/Text.h"

namespace {
constexpr const char* kAllPapers = "注:需上傳戶籍證明、身份證、戶口本照片並提交複印件";
constexpr const char* kIdCardPaper = "注:需上傳身份證照片並提交複印件";
constexpr const char* kChoose = "請點擊進行選擇";
}  // namespace

// The frame's setup runs first, so the title set here is the one that stands.
void PersonalEditViewController::viewDidLoad() {
    PersonalChangeFormFrame::viewDidLoad();
    setTitle("個人身份信息修改");
}

std::vector<ChangeField> PersonalEditViewController::declareFields() {
    using E = ChangeField::Entry;
    // The rules compare with HR's record as it arrived: a value equal to it is no change.
    auto held = [this](std::string Employee::*member) {
        // Capturing the form and the member pointer lets the record arrive after the fields are
        // declared. Until it does, the held value is an empty string, which no entry accepted
        // below can equal, so the comparison then blocks nothing. The function uses the form
        // itself and must not outlive it.
        return [this, member] { return empInfo() ? (*empInfo()).*member : std::string(); };
    };
    auto heldName = held(&Employee::empName);
    auto heldId = held(&Employee::idNumber);
    auto heldAddress = held(&Employee::idCardAddress);
    // One table serves both the format and the choices of its field, so the text shown and the
    // entries offered have the same source.
    auto nations = FieldChoices::codeTable("HR_PERSON_CHANGE_FIELD", "NATION");
    auto registrations = FieldChoices::codeTable("PD_EMPLOYEE", "REGISTRATION_TYPE");

    std::vector<ChangeField> fields;
    // Designated initializers must follow the member order of ChangeField, and members left out
    // keep their defaults.
    fields.push_back({.label = "姓名:", .name = "姓名", .code = "EMP_NAME", .entry = E::Typed,
                      .placeholder = "請輸入修改後的姓名", .hint = "由至少2位漢字組成,且不能與原來值相同",
                      .notice = kAllPapers,
                      .previous = [](const Employee& e) { return e.empName; },
                      // The edit row shows the name the user logged in with.
                      .shownNow = [](const Employee&) { return User::stored().value_or(User{}).userName; },
                      .rule = FieldRule{[heldName](const std::string& text) {
                                            static const hv::Regex chinese("^([一-龥]{2,50})$", hv::Regex::CaseInsensitive);
                                            return !text.empty() && chinese.matches(text) && text != heldName();
                                        },
                                        "姓名只能是漢字或字母，請重新填寫"}});
    fields.push_back({.label = "身份證號:", .name = "身份證號", .code = "ID_NUMBER", .entry = E::Typed,
                      .placeholder = "請輸入身份證號", .hint = "由18位純數字或最後一位為x|X組成,且不能與原來值相同",
                      .notice = kAllPapers,
                      .previous = [](const Employee& e) { return e.idNumber; },
                      .rule = FieldRule{[heldId](const std::string& text) {
                                            // Each alternative carries its own anchors, so the
                                            // whole entry must fit: 15 digits, or 17 digits and
                                            // then a digit or X. Ignoring case lets a final x
                                            // through; 16 digits fail both.
                                            static const hv::Regex number("^([0-9]{15}$)|^([0-9]{17}([0-9]|X)$)",
                                                                          hv::Regex::CaseInsensitive);
                                            return !text.empty() && text != heldId() && number.matches(text);
                                        },
                                        "身份證號只能是數字或最後一位為X或x，請重新填寫"}});
    const char* addressHint = "由2～50個字組成,且不能與原來值相同";
    fields.push_back({.label = "身份證地址:", .name = "身份證地址", .code = "ID_CARD_ADDRESS", .entry = E::Typed,
                      .placeholder = "請輸入身份證地址", .hint = addressHint, .notice = kIdCardPaper,
                      .previous = [](const Employee& e) { return e.idCardAddress; },
                      .rule = FieldRule{[heldAddress](const std::string& text) {
                                            // The length counts UTF-16 units, not bytes: two
                                            // common Chinese characters take six bytes in UTF-8
                                            // but count as 2, the least accepted.
                                            std::size_t length = hv::Text::utf16Length(text);
                                            return length >= 2 && length <= 50 && text != heldAddress();
                                        },
                                        addressHint}});
    fields.push_back({.label = "身份證結束日期:", .name = "身份證結束日期", .code = "ID_CARD_ENDDATE",
                      .entry = E::Date, .placeholder = kChoose, .notice = kIdCardPaper,
                      .previous = [](const Employee& e) { return e.idCardEnddate; },
                      .format = FieldText::serverDate("yyyy-MM-dd")});
    fields.push_back({.label = "民族:", .name = "民族", .code = "NATION", .entry = E::Code, .placeholder = kChoose,
                      .notice = kIdCardPaper,
                      .previous = [](const Employee& e) { return e.nation; },
                      .format = FieldText::byCodeOrAsIs(nations), .choices = nations});
    fields.push_back({.label = "戶口類型:", .name = "戶口類型", .code = "REGISTRATION_TYPE", .entry = E::Code,
                      .placeholder = kChoose, .notice = "注:需上傳戶口本照片並提交複印件",
                      .previous = [](const Employee& e) { return e.registrationType; },
                      .format = FieldText::byCodeOrAsIs(registrations), .choices = registrations});
    return fields;
}

std::vector<std::string> PersonalEditViewController::collectOrder() const {
    // These are the codes declared above in another order: the address is the third row but is
    // collected first. A code renamed there must be renamed here as well.
    return {"ID_CARD_ADDRESS", "EMP_NAME", "NATION", "ID_NUMBER", "ID_CARD_ENDDATE", "REGISTRATION_TYPE"};
}

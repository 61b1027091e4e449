#include "profile/forms/PersonalContactViewController.h"

#include "core/MixUtil.h"
#include "core/records/User.h"
#include "platform/foundation/Regex.h"

namespace {
// A value is accepted when it matches and differs from HR's.
FieldRule contactRule(const char* pattern, std::function<std::string()> held, const char* message) {
    auto regex = std::make_shared<hv::Regex>(pattern, hv::Regex::CaseInsensitive);
    return FieldRule{[regex, held](const std::string& text) {
                         return !text.empty() && regex->matches(text) && text != held();
                     },
                     message};
}
}  // namespace

void PersonalContactViewController::viewDidLoad() {
    PersonalChangeFormFrame::viewDidLoad();
    setTitle("聯繫方式修改");
}

std::vector<ChangeField> PersonalContactViewController::declareFields() {
    auto held = [this](std::string Employee::*member) {
        return [this, member] { return empInfo() ? (*empInfo()).*member : std::string(); };
    };
    // An open empty entry is reported by its row's caption.
    auto field = [&](const char* label, const char* name, const char* code, std::string Employee::*member,
                     const char* placeholder, const char* hint, const char* pattern, const char* message) {
        std::string caption = label;
        if (caption.size() >= 1 && caption.back() == ':') caption.pop_back();
        return ChangeField{.label = label, .name = name, .code = code, .entry = ChangeField::Entry::Typed,
                           .placeholder = placeholder, .hint = hint,
                           .previous = [member](const Employee& e) { return e.*member; },
                           .rule = contactRule(pattern, held(member), message), .emptyName = caption};
    };
    return {
        field("緊急聯繫人姓名:", "緊急聯繫人姓名", "EMERGENCY_PERSON_NAM", &Employee::emergencyPersonName,
              "請輸入緊急聯繫人姓名", "由至少2位漢字組成,且不能與原值相同", "^([一-龥]{2,50})$",
              "聯繫人姓名只能是漢字或字母，請重新填寫"),
        field("緊急聯繫電話:", "緊急聯繫人電話", "EMERGENCY_PERSON_TEL", &Employee::EMERGENCY_PERSON_TEL,
              "請輸入緊急聯繫人電話", "可為固話或手機號，固話由“－”隔開,且不能與原值相同",
              "^(0?1[3584]\\d{9})$|^((0(10|2[1-3]|[3-9]\\d{2}))-?[1-9]\\d{6,7})$",
              "聯繫人電話只能是固話或手機號碼，請重新填寫"),
        field("QQ號碼", "QQ號", "QQ_NO", &Employee::qqNo, "請輸入QQ號碼", "由5～10位數字組成，首位不為0,且不能與原值相同",
              "^[1-9][0-9]{4,9}$", "QQ號只能是數字，請重新填寫"),
        field("微信號碼", "微信號", "WE_CHAT_NO", &Employee::weChatNo, "請輸入微信號碼",
              "由5～20位數字、字母、下劃線組成，且不能與原值相同", "^[a-zA-Z0-9_]{5,20}$",
              "微信號只能是數字、字母、下劃線，請重新填寫"),
    };
}

// Every save names the department the user belongs to now.
std::string PersonalContactViewController::department() const { return User::stored().value_or(User{}).deptNo; }

// A confirmed change needs nothing more from the person: say so and leave.
void PersonalContactViewController::showSubmitted(const hv::Json&) {
    MixUtil::showSuccess("提交成功");
    backToListPage();
}

// While HR works on a change ("作業中") its edit buttons say why nothing opens.
std::optional<std::string> PersonalContactViewController::lockedEditAnswer() const {
    const auto& apply = onePersonalInfoA();
    if (!apply || apply->personalInfoApplStatus != "3") return std::nullopt;
    return "只有表單狀態為開立或駁回時可修改";
}

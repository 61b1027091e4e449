/*
 * Holds the fixed table of personal-data change kinds and turns application state codes into text.
 * Lists, forms and submits can look a kind up by its code through find, which walks the same rows
 * that menu returns.
 */
#include "profile/model/PersonalApplyKind.h"

namespace {
// The fifth value is the state a submit sets: "V" for kinds A and D, "1" for E, C and B.
const PersonalApplyKind kKindA{"A", "個人身份信息", "personalEditVC", "onePersonalInfoA", "V", "個人身份信息",
                               "姓名、身份証號、身份証地址、身份証結束日期、民族。戶口類型"};
const PersonalApplyKind kKindE{"E", "手機號碼變更", "personalMobileVC", "onePersonalInfo", "1", "手機號碼", "手機號碼"};
const PersonalApplyKind kKindC{"C", "個人婚否信息", "personalIsMarryVC", "onePersonalInfoA", "1", "婚否信息",
                               "婚否、配偶姓名、配偶身份證號、配偶集團工號"};
const PersonalApplyKind kKindB{"B", "個人聯繫方式", "personalContactVC", "onePersonalInfo", "1", "聯繫方式",
                               "緊急聯繫人、緊急聯繫電話、QQ、微信號"};
const PersonalApplyKind kKindD{"D", "個人學歷信息", "personalEducationVC", "onePersonalInfoA", "V", "學歷信息",
                               "學歷、學校名稱、專業、畢業日期"};
}  // namespace

const std::vector<PersonalApplyKind>& PersonalApplyKind::menu() {
    // The order is that of the menu, not of the letters. The rows are built once and stay for the
    // whole run, so pointers from find remain valid.
    static const std::vector<PersonalApplyKind> rows{kKindA, kKindE, kKindC, kKindB, kKindD};
    return rows;
}

const PersonalApplyKind* PersonalApplyKind::find(const std::string& code) {
    for (const auto& kind : menu())
        if (code == kind.code) return &kind;
    return nullptr;
}

std::string PersonalApplyStatus::text(const std::string& code, const std::optional<std::string>& rejectReason) {
    if (code == kOpen) return "開立";
    // A rejection with reason "abc" reads 駁回(abc); a missing or empty reason gives 駁回 without
    // brackets.
    if (code == kRejected)
        return rejectReason && !rejectReason->empty() ? "駁回(" + *rejectReason + ")" : std::string("駁回");
    if (code == "1") return "確認";
    if (code == "3") return "作業中";
    if (code == "4") return "結案";
    if (code == "V") return "待驗證";
    return {};
}

bool PersonalApplyStatus::isOpen(const std::string& code) { return code == kOpen || code == kRejected; }

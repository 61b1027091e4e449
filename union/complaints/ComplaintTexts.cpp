/*
 * Turns a complaint record's codes into the Chinese texts that are shown, each function working
 * from its argument alone and the combined texts building on the single ones.
 */
#include "union/complaints/ComplaintTexts.h"

#include "core/records/ComplaintRecord.h"

namespace ComplaintTexts {

std::string kindName(const std::optional<std::string>& complainType) {
    // An absent kind compares unequal to "A", so it reads as 舉報.
    return complainType == std::string("A") ? "投訴" : "舉報";
}

std::string nameAndKind(const ComplaintRecord& record) {
    return std::string(record.isRealName == std::string("Y") ? "匿名" : "實名") + "-" + kindName(record.complainType);
}

std::string stateName(const std::optional<std::string>& status) {
    if (!status) return {};
    if (*status == "0") return "開立";
    if (*status == "1") return "提交";
    if (*status == "2") return "已受理";
    if (*status == "4") return "結案";
    if (*status == "X") return "駁回";
    return {};
}

std::string targetKindName(const std::optional<std::string>& targetType) {
    // A missing code becomes empty and falls through to 其他, as "D" does.
    const std::string code = targetType.value_or("");
    if (code == "A") return "生產單位";
    if (code == "B") return "服務單位";
    if (code == "C") return "餐飲";
    return "其他";
}

std::string targetText(const ComplaintRecord& record) {
    std::string text = targetKindName(record.targetType) + "-" + record.targetScope.value_or("");
    // An absent and an empty party are treated alike, so the text never gains a dash with nothing
    // after it.
    if (record.target && !record.target->empty()) text += "-" + *record.target;
    return text;
}

bool hasResult(const ComplaintRecord& record) {
    return record.status == std::string("4") || record.status == std::string("X");
}

}  // namespace ComplaintTexts

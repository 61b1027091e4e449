#include "forms/model/FormStatusCode.h"

#include <array>

namespace FormStatusCode {

namespace {

// One column per place, in the order of `Place`; null: no text.
struct Row {
    const char* code;
    std::array<const char*, 7> texts;
};
constexpr const char* kNone = nullptr;
constexpr const char* kWithReason = "駁回(%@)";  // marks the places that name the reason
constexpr std::array<Row, 8> kRows = {{
    {"0", {"開立", "開立", "開立", "開立", "開立", "開立", "開立"}},
    {"S", {"簽核中", "簽核中", "審核中", "審核中", "審核中", "審核中", kNone}},
    {"1", {"確認", "確認", kNone, kNone, kNone, "確認", "確認"}},
    {"2", {"核准", "核准", "核准", "核准", "核准", "待接單", "待接單"}},
    {"3", {"作業中", "作業中", kNone, "作業中", "作業中", "待領取", "待領取"}},
    {"4", {"結案", "結案", "結案", "結案", "結案", "結案", "結案"}},
    {"X", {"駁回", kWithReason, "駁回", kWithReason, kWithReason, "駁回", kWithReason}},
    {"E", {"異常結案", "異常結案", kNone, kNone, kNone, kNone, kNone}},
}};
// An exception without status has not been handled yet; the other places show nothing.
constexpr std::array<const char*, 7> kNoCode = {kNone, kNone, "未處理", "未處理", "未處理", kNone, kNone};

}  // namespace

std::string text(Place place, const std::string& code, const std::optional<std::string>& rejectReason) {
    auto column = static_cast<std::size_t>(place);
    if (code.empty()) return kNoCode[column] ? kNoCode[column] : "";
    for (const Row& row : kRows) {
        if (code != row.code) continue;
        const char* t = row.texts[column];
        if (!t) return {};
        if (t == kWithReason) return rejectReason ? "駁回(" + *rejectReason + ")" : "駁回";
        return t;
    }
    return {};
}

bool isChangeable(const std::string& code) { return code == kOpen || code == kRejected; }

}  // namespace FormStatusCode

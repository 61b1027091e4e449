/*
 * Keeps the fixed table of aid kinds and looks an entry up by its code.
 */
#include "union/succour/AidKind.h"

const std::array<AidKind, 4>& AidKind::all() {
    // Built on first use and kept until the program ends, so references to entries, like the one
    // AidKindTable holds, stay valid.
    static const std::array<AidKind, 4> kinds{{
        {"1", "特困員工", "desttiuieSuccourApplyList", "特困員工幫扶記錄"},
        {"2", "直系親屬", "linealHospSuccourApplyList", "直系親屬幫扶記錄"},
        {"3", "住院探視", "hospitalVisitSuccourApplyList", "住院探視幫扶記錄"},
        {"4", "去世慰問", "dieVisitSuccourApplyList", "去世慰問幫扶記錄"},
    }};
    return kinds;
}

const AidKind& AidKind::of(const std::string& code) {
    for (const auto& kind : all())
        if (code == kind.code) return kind;
    // A code such as "9" matches no entry and gets the kind with code "1".
    return all().front();
}

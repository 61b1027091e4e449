#pragma once
#include <string>
#include <vector>

struct DatingMember;

// The editable fields of a profile as last loaded or saved: what "取消" and "放棄" go
// back to and what tells whether anything was changed. Photos are not part of it.
struct DatingProfileSnapshot {
    long long height = 0;  // 0 without one
    std::string bloodType, constellation, incomeRange, incomeRangeName, weChatNo, qqNo, intresting,
        partnerRequirment, loveDeclaration;
    std::string isPersonalPublic = "N";

    static DatingProfileSnapshot of(const DatingMember& member);
    // The record differs from the snapshot in a field one can edit.
    bool differsFrom(const DatingMember& member) const;
    // Puts the snapshot back into the record. A new profile (no id) drops the height.
    void restoreInto(DatingMember& member) const;

    // The captions of the dating fields still empty, in the editor's order. A coded
    // field counts as filled by its code, which the save sends, not by a name alone.
    static std::vector<std::string> missing(const DatingMember& member);
    // Every dating field is filled in.
    static bool complete(const DatingMember& member) { return missing(member).empty(); }
};

/*
 * Copies the editable fields out of a member record, compares them later and writes them back. The
 * editor takes a snapshot after loading and after a successful save, asks differsFrom whether
 * there is something to save or discard, and calls restoreInto when edits are dropped; missing
 * works on the record alone.
 */
#include "matchmaking/profile/DatingProfileSnapshot.h"

#include "matchmaking/records/DatingMember.h"

DatingProfileSnapshot DatingProfileSnapshot::of(const DatingMember& m) {
    DatingProfileSnapshot s;
    s.height = m.height.value_or(0);
    s.bloodType = m.bloodType;
    s.constellation = m.constellation;
    s.incomeRange = m.incomeRange;
    s.incomeRangeName = m.incomeRangeName;
    s.weChatNo = m.weChatNo;
    s.qqNo = m.qqNo;
    s.intresting = m.intresting;
    s.partnerRequirment = m.partnerRequirment;
    s.loveDeclaration = m.loveDeclaration;
    // An absent choice is stored as "N", but differsFrom compares with the record as it stands. An
    // empty value there must be set to "N" before comparing, as the editor's detailInfo does.
    s.isPersonalPublic = m.isPersonalPublic.empty() ? "N" : m.isPersonalPublic;
    return s;
}

// No height and a height of 0 compare equal; a change from 170 to 172 counts. The income is
// compared by its name, which the picker sets together with the code.
bool DatingProfileSnapshot::differsFrom(const DatingMember& m) const {
    // Texts are kept empty when absent, so plain equality compares them as the rule says.
    return m.height.value_or(0) != height || m.bloodType != bloodType || m.constellation != constellation ||
           m.incomeRangeName != incomeRangeName || m.weChatNo != weChatNo || m.qqNo != qqNo ||
           m.intresting != intresting || m.partnerRequirment != partnerRequirment ||
           m.loveDeclaration != loveDeclaration || m.isPersonalPublic != isPersonalPublic;
}

void DatingProfileSnapshot::restoreInto(DatingMember& m) const {
    m.bloodType = bloodType;
    m.constellation = constellation;
    m.incomeRange = incomeRange;
    m.incomeRangeName = incomeRangeName;
    m.weChatNo = weChatNo;
    m.qqNo = qqNo;
    m.intresting = intresting;
    m.partnerRequirment = partnerRequirment;
    m.loveDeclaration = loveDeclaration;
    m.isPersonalPublic = isPersonalPublic;
    if (m.datingMemberId) m.height = height;
    else m.height.reset();
}

std::vector<std::string> DatingProfileSnapshot::missing(const DatingMember& m) {
    // Income needs both its code and its name, blood type and sign just the code.
    const std::pair<const char*, bool> fields[] = {
        {"身高", m.height.has_value()},
        {"血型", !m.bloodType.empty()},
        {"星座", !m.constellation.empty()},
        {"月收入範圍", !m.incomeRange.empty() && !m.incomeRangeName.empty()},
        {"微信號", !m.weChatNo.empty()},
        {"QQ號", !m.qqNo.empty()},
        {"興趣愛好", !m.intresting.empty()},
        {"擇偶標準", !m.partnerRequirment.empty()},
        {"愛情宣言", !m.loveDeclaration.empty()},
        {"公開私密信息", !m.isPersonalPublic.empty()},
    };
    std::vector<std::string> empty;
    for (const auto& [caption, filled] : fields)
        if (!filled) empty.emplace_back(caption);
    return empty;
}

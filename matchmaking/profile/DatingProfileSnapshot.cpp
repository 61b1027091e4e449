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
    s.isPersonalPublic = m.isPersonalPublic.empty() ? "N" : m.isPersonalPublic;
    return s;
}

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

bool DatingProfileSnapshot::complete(const DatingMember& m) {
    return m.height && !m.bloodType.empty() && !m.constellation.empty() && !m.incomeRangeName.empty() &&
           !m.weChatNo.empty() && !m.qqNo.empty() && !m.intresting.empty() && !m.partnerRequirment.empty() &&
           !m.loveDeclaration.empty() && !m.isPersonalPublic.empty();
}

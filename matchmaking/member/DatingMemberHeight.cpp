/*
 * Works out the row heights for a member's free texts in advance, so that a table can ask for them
 * without measuring again.
 */
#include "matchmaking/member/DatingMemberHeight.h"

#include <cmath>

#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMetrics.h"

double DatingMemberHeight::heightOf(const std::string& text, double inset) {
    const double width = hv::Screen::mainSize().width - inset;
    const double h = text.empty() ? 0 : hv::TextMetrics::sizeOfText(text, hv::Font::systemFontOfSize(14), width).height;
    // A text 17 points high gives 8 + 20 + 8 = 36, the same as an empty one; 34 points give 56,
    // and exactly 40 give 76.
    return 8 + 20 * (std::floor(h / 20) + 1) + 8;
}

void DatingMemberHeight::setDatingMember(const DatingMember& member) {
    datingMember_ = member;
    // All are cleared first, so a height the type doesn't use reads 0 and not the last member's.
    loveDecHeight = chooseStandardHeight = chapterHeight = addressHeight = habitsHeight = 0;
    if (type == 0) {
        loveDecHeight = heightOf(member.loveDeclaration, 16);
        chooseStandardHeight = heightOf(member.partnerRequirment, 16);
        chapterHeight = heightOf(member.orgnizeName, 110);
        addressHeight = heightOf(member.idCardAddress, 110);
        habitsHeight = heightOf(member.intresting, 110);
    } else if (type == 1) {
        addressHeight = heightOf(member.idCardAddress, 129);
        chapterHeight = heightOf(member.orgnizeName, 129);
    }
}

#pragma once
#include <string>

#include "matchmaking/records/DatingMember.h"

// The heights of a member page's free-text rows: 8 + 20 x (whole lines of 20 points
// + 1) + 8 for the text in the 14-point system font, wrapped at the screen width less
// an inset. Type 0 is the member page, type 1 the profile editor.
class DatingMemberHeight {
public:
    int type = 0;
    double loveDecHeight = 0, chooseStandardHeight = 0, chapterHeight = 0, addressHeight = 0, habitsHeight = 0;

    // Set `type` first.
    void setDatingMember(const DatingMember& member);
    const DatingMember& datingMember() const { return datingMember_; }
    // The record itself, for the editor that writes every edit into it at once.
    DatingMember& editableMember() { return datingMember_; }

    static double heightOf(const std::string& text, double inset);

private:
    DatingMember datingMember_;
};

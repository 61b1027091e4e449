/*
 * Decides what a viewer may see of a member and picks out the life photos.
 */
#include "matchmaking/records/DatingMember.h"

#include "core/records/User.h"

// Without the empty check, a blank viewer number would match a member whose number is blank too.
bool DatingMember::isOwnFor(const User& viewer) const { return !viewer.userNo.empty() && empNo == viewer.userNo; }

bool DatingMember::sameSexAs(const User& viewer) const { return viewer.empSex == sex; }

bool DatingMember::privateDataVisibleTo(const User& viewer) const {
    if (isPersonalPublic == "Y") return true;
    if (datAuthority && datAuthority->status == "Y") return true;
    return isOwnFor(viewer);
}

std::vector<ImgInfo> DatingMember::lifePhotos() const {
    std::vector<ImgInfo> out;
    for (const ImgInfo& img : imgList)
        if (img.isCoverImg == "N") out.push_back(img);
    return out;
}

#pragma once
#include <string>

struct DatingMember;
struct User;
class ServerRequest;

// The like of a member, the same on the card and on the member's page: the checks in
// their order, the request, and what a taken like changes.
class MemberLike {
public:
    enum class Refusal { None, AlreadyLiked, NoProfile, Oneself, SameSex };

    static constexpr const char* kProfileTitle = "溫馨提示";
    // What the member's page asks of a viewer without a profile (the card says it shorter).
    static constexpr const char* kProfileMessage = "請先到緣來GO -> 緣來GO主頁 -> 我的頁面維護個人信息。";
    static constexpr const char* kMutual = "恭喜！你喜歡的人也喜歡你哟～～";

    // Already liked, no own profile, oneself, the same sex: the first that holds.
    static Refusal check(const DatingMember& member, const User& viewer);
    // Tells the person why (the profile alert with `profileMessage`); false for None.
    static bool tell(Refusal refusal, const std::string& profileMessage);
    // The alert that asks for one's own profile first.
    static void showProfileAlert(const std::string& message);
    // The like request, with the busy overlay.
    static ServerRequest request(const DatingMember& member, const User& viewer);
    // A taken like: marks the member and announces a mutual one.
    static void taken(DatingMember& member);
};

#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Date.h"

struct DatingMember;
namespace hv { class Image; }

// What every screen that shows a member writes the same way: the description line,
// the name lines and the picture chain (cover, portrait, the default picture by sex).
class MemberLook {
public:
    static constexpr const char* kNoData = "暫無數據";
    static constexpr const char* kPlaceholder = "placeholder";

    // "女" for "0", "男" for "1", nothing for any other code.
    static std::string sexWord(const std::string& sex);
    // The difference of the calendar years of `now` and the birthday (device calendar);
    // nothing when the birthday does not read.
    static std::optional<long> age(const DatingMember& member, hv::Date now);
    // "%@cm" with the height; empty without one.
    static std::string heightText(const DatingMember& member);
    // Sex word, "N歲", height, star sign: each present item followed by a tab.
    static std::string descriptionLine(const DatingMember& member, hv::Date now);
    // "empNo-empName", or "暫無數據" when either is empty.
    static std::string numberAndName(const DatingMember& member);
    // The name, or "暫無數據".
    static std::string name(const DatingMember& member);
    // The like count as shown: "0" without one.
    static std::string likeCount(const DatingMember& member);
    // "woman.png" for "0", else "man.png".
    static std::string defaultPicture(const std::string& sex);

    // The addresses to try in order: the cover (its small or full picture), then the
    // portrait when it has a path.
    enum class Size { Small, Full };
    static std::vector<std::string> pictureAddresses(const DatingMember& member, Size size);
    // Loads the first address that gives a picture; `done` gets it with its address, or
    // the default picture with an empty address when none does.
    using PictureArrived = std::function<void(std::shared_ptr<const hv::Image> image, const std::string& address)>;
    static void loadPicture(const DatingMember& member, Size size, PictureArrived done);
};

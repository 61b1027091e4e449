#pragma once
#include <optional>
#include <string>

// What the message screens write for a request, by kind (1 hand-holding, 2 private
// data), list (1 received, 2 sent) and state code.
namespace hv {
class Button;
}

class MeetingRequestTexts {
public:
    static constexpr const char* kEmptyList = "暫無牽手信息";
    static constexpr const char* kNoProfile = "ta還沒有維護個人信息，稍候再來吧～";

    struct ButtonLook {
        std::string title;
        bool enabled = false;
        double alpha = 0.6;
        bool hidden = false;
        bool operator==(const ButtonLook&) const = default;
    };

    // Sets a button to a look.
    static void apply(hv::Button& button, const ButtonLook& look);

    // The row's line under the name ("暫無數據" for an unknown kind).
    static std::string info(long long type, long long direction);
    // The row's button; nothing where the state says nothing.
    static std::optional<ButtonLook> rowButton(long long direction, const std::string& state);

    // The request detail's title: "待處理" or "已請求".
    static std::string detailTitle(long long direction);
    struct DetailButtons {
        ButtonLook accept, refuse;
        bool operator==(const DetailButtons&) const = default;
    };
    // The detail's two buttons; nothing where the state says nothing (they stay).
    static std::optional<DetailButtons> detailButtons(long long direction, const std::string& state);
    // The detail's buttons after an answer was taken ("Y" or "N").
    static std::optional<DetailButtons> answered(const std::string& state);
};

#pragma once
#include <functional>
#include <memory>
#include <string>

namespace hv {
class AlertView;
}

// The question before what the user entered is thrown away: "是否放棄編輯內容？" with
// "繼續編輯" (cancel: the screen and its entries stay) and "放棄" (runs `discard`).
class DiscardQuestion {
public:
    static constexpr const char* kTitle = "是否放棄編輯內容？";
    static constexpr const char* kKeepEditing = "繼續編輯";
    static constexpr const char* kDiscard = "放棄";

    // Shows the question; `discard` runs only on "放棄".
    static std::shared_ptr<hv::AlertView> ask(std::function<void()> discard, std::string message = {});
    // The same under a screen's own title.
    static std::shared_ptr<hv::AlertView> ask(std::string title, std::function<void()> discard, std::string message);
};

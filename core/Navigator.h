#pragma once
#include <concepts>
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Json.h"

namespace hv {
class ViewController;
}

// Opens a registered screen by its board and identifier, handing it its creation
// values, and pushes or presents it from a screen:
//
//     Navigator::push<RewardsDetailTableViewController>(*this, kStoryboard, "RewardsDetail",
//         [&](auto& detail) { detail.setDisReportDetail(record); });
//
// A screen nobody registered (a part not built yet) is logged once, in the registry's
// words, and the caller stays where it is. So is a screen of another kind than asked.
class Navigator {
public:
    enum class Wrap { None, Navigation };

    // The screen made with `values` (a JSON object keyed by its property names), or null.
    static std::shared_ptr<hv::ViewController> make(const std::string& board, const std::string& identifier,
                                                    const hv::Json& values = hv::Json::object());
    template <class Screen>
    static std::shared_ptr<Screen> make(const std::string& board, const std::string& identifier,
                                        const hv::Json& values = hv::Json::object()) {
        auto made = make(board, identifier, values);
        auto screen = std::dynamic_pointer_cast<Screen>(made);
        if (made && !screen) wrongKind(board, identifier);
        return screen;
    }

    // Made and pushed on `from`'s navigation stack; `prepare` runs on it first. Nothing
    // is made without a navigation stack. Gives what was pushed, else null.
    template <class Screen = hv::ViewController>
    static std::shared_ptr<Screen> push(hv::ViewController& from, const std::string& board,
                                        const std::string& identifier, const hv::Json& values = hv::Json::object()) {
        return push<Screen>(from, board, identifier, values, [](Screen&) {});
    }
    template <class Screen = hv::ViewController, class Prepare>
        requires std::invocable<Prepare, Screen&>
    static std::shared_ptr<Screen> push(hv::ViewController& from, const std::string& board,
                                        const std::string& identifier, Prepare prepare) {
        return push<Screen>(from, board, identifier, hv::Json::object(), std::move(prepare));
    }
    template <class Screen = hv::ViewController, class Prepare>
        requires std::invocable<Prepare, Screen&>
    static std::shared_ptr<Screen> push(hv::ViewController& from, const std::string& board,
                                        const std::string& identifier, const hv::Json& values, Prepare prepare) {
        if (!hasNavigation(from)) return nullptr;
        auto made = make(board, identifier, values);
        if (!made) return nullptr;
        // Screen may be an interface the screen takes its record through.
        auto screen = std::dynamic_pointer_cast<Screen>(made);
        if (!screen) {
            wrongKind(board, identifier);
            return nullptr;
        }
        prepare(*screen);
        pushOn(from, std::move(made));
        return screen;
    }

    // Pushes a screen made before (one a page keeps and shows again with another
    // record) on `from`'s navigation stack; false without a stack or while it is in one.
    static bool pushAgain(hv::ViewController& from, const std::shared_ptr<hv::ViewController>& screen);

    // Made and presented over `from` (in a navigation stack of its own with
    // `Wrap::Navigation`). Gives the screen made, else null.
    static std::shared_ptr<hv::ViewController> present(hv::ViewController& from, const std::string& board,
                                                       const std::string& identifier,
                                                       const hv::Json& values = hv::Json::object(),
                                                       Wrap wrap = Wrap::None);

    // The board `screen` was made from, else `fallback` (a screen made directly).
    static std::string boardOf(const hv::ViewController& screen, const std::string& fallback);

private:
    static bool hasNavigation(const hv::ViewController& from);
    static void pushOn(hv::ViewController& from, std::shared_ptr<hv::ViewController> screen);
    static void wrongKind(const std::string& board, const std::string& identifier);
};

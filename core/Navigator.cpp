/*
 * Creates screens from storyboards and puts them on display by pushing or presenting. make is the
 * common entry: it gives null for an unknown board or identifier, and callers then leave the
 * current screen alone. The push templates in the header rely on the small helpers at the end,
 * which check for a navigation stack, push on it and log a screen of the wrong type.
 */
#include "core/Navigator.h"

#include "platform/core/Log.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/ViewController.h"

std::shared_ptr<hv::ViewController> Navigator::make(const std::string& board, const std::string& identifier,
                                                    const hv::Json& values) {
    std::shared_ptr<hv::ViewController> screen;
    if (!hv::Storyboard::exists(board)) {
        // The registry's own wording, so that the log names every missing screen alike.
        HV_LOG("Storyboard (" + board + ") doesn't contain a view controller with identifier '" + identifier + "'");
    } else {
        // Logs the missing identifier itself.
        screen = std::make_shared<hv::Storyboard>(board)->instantiateViewControllerWithIdentifier(identifier, values);
    }
    // Reached for a missing board and a missing identifier alike, after the detailed log entry.
    if (!screen) hv::Log::notice("此功能尚未開放");
    return screen;
}

std::shared_ptr<hv::ViewController> Navigator::present(hv::ViewController& from, const std::string& board,
                                                       const std::string& identifier, const hv::Json& values,
                                                       Wrap wrap) {
    auto screen = make(board, identifier, values);
    if (!screen) return nullptr;
    if (wrap == Wrap::Navigation) from.presentViewController(std::make_shared<hv::NavigationController>(screen), true);
    else from.presentViewController(screen, true);
    // Gives the screen itself even when it was wrapped, so the caller can go on setting it up.
    return screen;
}

bool Navigator::pushAgain(hv::ViewController& from, const std::shared_ptr<hv::ViewController>& screen) {
    // A screen that still has a parent is refused, since it is already in a stack or another
    // container.
    if (!screen || !hasNavigation(from) || screen->parentViewController()) return false;
    pushOn(from, screen);
    return true;
}

std::string Navigator::boardOf(const hv::ViewController& screen, const std::string& fallback) {
    auto board = screen.storyboard();
    return board ? board->name() : fallback;
}

bool Navigator::hasNavigation(const hv::ViewController& from) { return from.navigationController() != nullptr; }

// Uses the navigation controller without a test, so hasNavigation must have answered true first.
void Navigator::pushOn(hv::ViewController& from, std::shared_ptr<hv::ViewController> screen) {
    from.navigationController()->pushViewController(std::move(screen), true);
}

void Navigator::wrongKind(const std::string& board, const std::string& identifier) {
    HV_LOG("Storyboard (" + board + "): '" + identifier + "' is not the kind of screen its caller opens");
}

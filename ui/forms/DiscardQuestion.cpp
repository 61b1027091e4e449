/*
 * Builds and shows a two-button alert that runs the caller's action only on the discarding button;
 * the shorter form passes the standard title to the longer one.
 */
#include "ui/forms/DiscardQuestion.h"

#include <vector>

#include "platform/ui/AlertView.h"

std::shared_ptr<hv::AlertView> DiscardQuestion::ask(std::function<void()> discard, std::string message) {
    return ask(kTitle, std::move(discard), std::move(message));
}

std::shared_ptr<hv::AlertView> DiscardQuestion::ask(std::string title, std::function<void()> discard,
                                                    std::string message) {
    auto alert = std::make_shared<hv::AlertView>(
        std::move(title), std::move(message), kKeepEditing, std::vector<std::string>{kDiscard},
        [discard = std::move(discard)](hv::AlertView& shown, int index) {
            // An empty `discard` is allowed: the button then runs nothing.
            if (index != shown.cancelButtonIndex() && discard) discard();
        });
    alert->show();
    return alert;
}

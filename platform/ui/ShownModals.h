#pragma once
#include <algorithm>
#include <memory>
#include <vector>

namespace hv {

// What alerts and action sheets share. Those on show are listed, oldest first, and
// held strongly, so one that nobody else keeps stays up until it is dismissed. A
// tap on a button tells the delegate, then the closure, then dismisses; a dismissal
// tells the delegate before and after, and takes the keyboard away with the modal.
template <class Modal>
class ShownModals {
public:
    static void show(Modal& modal) {
        auto self = std::static_pointer_cast<Modal>(modal.shared_from_this());
        auto& shown = list();
        if (std::find(shown.begin(), shown.end(), self) == shown.end()) shown.push_back(self);
        modal.setHidden(false);
    }

    static bool isShown(const Modal& modal) {
        auto& shown = list();
        return std::any_of(shown.begin(), shown.end(), [&](auto& m) { return m.get() == &modal; });
    }

    static bool tapButton(Modal& modal, int index) {
        if (!isShown(modal) || index < 0 || index >= modal.numberOfButtons()) return false;
        auto keep = modal.shared_from_this();
        if (auto d = modal.delegate()) d->clickedButtonAtIndex(modal, index);
        if (modal.onClick) modal.onClick(modal, index);
        modal.dismissWithClickedButtonIndex(index, true);
        return true;
    }

    static void dismiss(Modal& modal, int index) {
        if (!isShown(modal)) return;
        auto keep = std::static_pointer_cast<Modal>(modal.shared_from_this());
        if (auto d = modal.delegate()) d->willDismissWithButtonIndex(modal, index);
        std::erase(list(), keep);
        modal.setHidden(true);
        modal.endEditing(true);
        if (auto d = modal.delegate()) d->didDismissWithButtonIndex(modal, index);
    }

    static std::vector<std::shared_ptr<Modal>> all() { return list(); }
    static void clear() { list().clear(); }

private:
    static std::vector<std::shared_ptr<Modal>>& list() {
        static std::vector<std::shared_ptr<Modal>> shown;
        return shown;
    }
};

}  // namespace hv

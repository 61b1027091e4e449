#pragma once
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

namespace hv {

// Wraps a callback that may outlive its owner (a screen, a view, any object held by
// shared_ptr with enable_shared_from_this): it runs only while the owner lives, and
// the owner is kept alive for the length of the call. The callback captures `this`
// and reads like a member function:
//
//     button->addTarget(TouchUpInside, hv::guarded(this, [this](hv::Control&) { save(); }));
//
// Whatever the callback returns is dropped, so the wrapper fits any void slot.
// The owner must already be held by a shared_ptr: wrapped in its constructor, the
// callback could never run, so that is refused at once rather than failing silently.
template <class Owner, class F>
auto guarded(Owner* owner, F callback) {
    auto weak = owner->weak_from_this();
    if (weak.expired()) throw std::logic_error("hv::guarded: the owner is not held by a shared_ptr yet");
    return [weak = std::move(weak), callback = std::move(callback)](auto&&... args) {
        if (auto keep = weak.lock()) (void)std::invoke(callback, std::forward<decltype(args)>(args)...);
    };
}

// `owner` as a shared_ptr of its own class (for handing it on as a delegate), however
// far down the class sits from the one that enables shared_from_this.
template <class Owner>
std::shared_ptr<Owner> sharedFrom(Owner* owner) {
    return std::shared_ptr<Owner>(owner->shared_from_this(), owner);
}

}  // namespace hv

/*
 * Turns first-responder changes into keyboard notifications. Once installed, firstResponderChanged
 * asks inputHeight whether the new responder takes text, updates the shared state and hands the
 * begin and end frames to post. That sends the will-notification at once and schedules the
 * matching did on the main run loop. The public queries just read the shared state.
 */
#include "platform/ui/Keyboard.h"

#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

namespace hv {
namespace {

struct State {
    bool installed = false;
    bool visible = false;
    double height = 0;
    // Zero while no did-notification is waiting.
    TimerId pendingDid = 0;
};

State& state() {
    // Allocated once and never freed, so it stays usable while other statics are destroyed at
    // exit.
    static State& s = *new State();
    return s;
}

Json frameJson(Rect r) { return Json{{"x", r.x()}, {"y", r.y()}, {"width", r.width()}, {"height", r.height()}}; }

// The keyboard's height for an input: its own input view (a picker, say) or the
// standard keys, plus the accessory bar above them. Null for responders that take no text.
std::optional<double> inputHeight(Responder* r) {
    const ViewPtr* inputView = nullptr;
    const ViewPtr* accessory = nullptr;
    if (auto* field = dynamic_cast<TextField*>(r)) {
        inputView = &field->inputView();
        accessory = &field->inputAccessoryView();
    } else if (auto* text = dynamic_cast<TextView*>(r)) {
        inputView = &text->inputView();
        accessory = &text->inputAccessoryView();
    } else {
        return std::nullopt;
    }
    // With the default 216 and a 44-point accessory bar the result is 260.
    double h = *inputView ? (*inputView)->frame().height() : Keyboard::kDefaultHeight;
    if (*accessory) h += (*accessory)->frame().height();
    return h;
}

void post(const char* willName, const char* didName, Rect begin, Rect end) {
    Json info{{Keyboard::FrameBeginKey, frameJson(begin)},
              {Keyboard::FrameEndKey, frameJson(end)},
              {Keyboard::AnimationDurationKey, Keyboard::kAnimationDuration},
              {Keyboard::AnimationCurveKey, 7}};
    auto& s = state();
    // A change within the 0.25 seconds cancels the did still waiting, so a show quickly followed
    // by a hide never reports DidShow.
    if (s.pendingDid) RunLoop::main().cancel(s.pendingDid);
    NotificationCenter::defaultCenter().post(willName, {}, info);
    s.pendingDid = RunLoop::main().schedule(Seconds(Keyboard::kAnimationDuration), [didName, info] {
        state().pendingDid = 0;
        NotificationCenter::defaultCenter().post(didName, {}, info);
    });
}

void firstResponderChanged(Responder*, Responder* current) {
    auto& s = state();
    Size screen = Screen::mainSize();
    // A null responder fails both casts in inputHeight, so losing focus altogether takes the hide
    // branch.
    if (auto h = inputHeight(current)) {
        Rect end(0, screen.height - *h, screen.width, *h);
        // A keyboard already up starts from its present frame, otherwise from just below the
        // screen. At height 260 on a 568-point screen it ends at y 308.
        Rect begin = s.visible ? Rect(0, screen.height - s.height, screen.width, s.height)
                               : Rect(0, screen.height, screen.width, *h);
        // Set before posting, so observers of the will-notification already read the new values.
        s.visible = true;
        s.height = *h;
        post(Keyboard::WillShowNotification, Keyboard::DidShowNotification, begin, end);
    } else if (s.visible) {
        Rect begin(0, screen.height - s.height, screen.width, s.height);
        Rect end(0, screen.height, screen.width, s.height);
        s.visible = false;
        s.height = 0;
        post(Keyboard::WillHideNotification, Keyboard::DidHideNotification, begin, end);
    }
}

}  // namespace

void Keyboard::install() {
    auto& s = state();
    if (s.installed) return;
    s.installed = true;
    Responder::addFirstResponderObserver(firstResponderChanged);
}

bool Keyboard::isVisible() { return state().visible; }

double Keyboard::height() { return state().visible ? state().height : 0; }

Rect Keyboard::frameFromUserInfo(const Json& userInfo, const char* key) {
    const Json* f = jsonFind(userInfo, key);
    if (!f) return {};
    return Rect(jsonDouble(*f, "x"), jsonDouble(*f, "y"), jsonDouble(*f, "width"), jsonDouble(*f, "height"));
}

void Keyboard::resetForTesting() {
    // `installed` stays set because the observer is still registered; clearing it would let
    // install add a second one.
    auto& s = state();
    if (s.pendingDid) RunLoop::main().cancel(s.pendingDid);
    s.visible = false;
    s.height = 0;
    s.pendingDid = 0;
}

}  // namespace hv

#pragma once
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/testing/ActionResult.h"
#include "platform/testing/TextRenderer.h"
#include "platform/ui/View.h"

namespace hv {

class Window;

// Works a window the way a person does, for tests and for the shell: finds elements,
// taps, types through the keyboard road (so delegates decide), answers alerts, goes
// back, switches tabs, and lets time pass. Every action returns why it could not be
// done (no such element, hidden, disabled, wrong kind) instead of failing hard.
class Driver {
public:
    // What an action applies to: a number of the last rendering, a text (an
    // accessibility identifier first, then what an element shows, such as a button's
    // title or a row's text; failing that, a part of the text of exactly one
    // element), or a view. An empty target means "the first one" where
    // an action allows it (pull, loadMore).
    struct Target {
        Target() = default;
        Target(int n) : number(n) {}
        Target(const char* t) : text(t) {}
        Target(std::string t) : text(std::move(t)) {}
        template <class T>
            requires std::derived_from<T, View>
        Target(std::shared_ptr<T> v) : view(std::move(v)) {}
        // Digits are a number, anything else a text (what the shell reads); "TEXT in ROW"
        // is the element showing TEXT in the list row that shows ROW.
        static Target parse(const std::string& s);
        bool empty() const { return number == 0 && text.empty() && !view; }
        std::string describe() const;

        int number = 0;
        std::string text;
        std::string row;          // with `text`: the row of a list it lies in shows this
        bool typedInto = false;   // set by the typing actions: a field of that name comes first
        ViewPtr view;
    };

    // With no window, the application's key window at the time of each call.
    explicit Driver(std::shared_ptr<Window> window = nullptr);

    // Renders now; numbers in later calls refer to this rendering. With `wholeLists`,
    // every row of every list is printed, not only those in view.
    const Rendering& render(bool wholeLists = false);
    std::string screen() { return render().text; }
    const Rendering& lastRendering() const { return rendering_; }

    // Any view of the window with the identifier, shown or not.
    ViewPtr findById(const std::string& identifier) const;
    template <class T>
    std::shared_ptr<T> find(const std::string& identifier) const {
        return std::dynamic_pointer_cast<T>(findById(identifier));
    }
    // The element a target names on the screen now, or why there is none.
    std::optional<ScreenElement> element(const Target& target, ActionResult* why = nullptr);

    // Taps a button, switch, segment, row (by its text too), bar button, back
    // button, tab, link, item or any view with a tap gesture. A view or text not in
    // sight is looked for by scrolling the lists on screen, as a person would; a text
    // that is nothing to tap itself passes the tap to what lies under it. While a sheet
    // is open over the screen, a text names the sheet's own control first.
    ActionResult tap(const Target& target);
    // A press held until the element's long-press recognisers fire.
    ActionResult longPress(const Target& target);
    // Drags an element onto another's place: a pan when the element takes one, else a
    // long press that moves.
    ActionResult drag(const Target& from, const Target& to);
    // Starts editing the field when needed, then types one character at a time.
    ActionResult type(const Target& field, const std::string& text);
    // Starts editing the field when needed, then puts `text` in whole, as a paste does.
    ActionResult paste(const Target& field, const std::string& text);
    // Selects all of the field's text and deletes it (the delegate is asked).
    ActionResult clear(const Target& field);
    ActionResult pressReturn(const Target& field);
    ActionResult pickRow(const Target& picker, int row, int component = 0);
    // Spins a date picker to `value`, written as the picker shows it ("2016-12-31 20:00",
    // "2016-12-31" or "20:00"; a date alone keeps the time shown, a time alone the day).
    // The picker's own limits apply: a value past them stops at the limit (the note says so).
    ActionResult pickDate(const Target& picker, const std::string& value);
    // The row a picker shows as `title` (in whichever wheel shows it; a number no row
    // shows is a place in the first wheel), or for a date picker the date `title` names.
    ActionResult pickShown(const Target& picker, const std::string& title);
    ActionResult tapRow(const Target& table, std::size_t section, std::size_t row);
    // A row by its number or text.
    ActionResult swipeDelete(const Target& row);
    ActionResult swipeDelete(const Target& table, std::size_t section, std::size_t row);
    // Pull-to-refresh and load-more of a table (the first table on screen by default; a
    // row names its table).
    ActionResult pull(const Target& table);
    ActionResult loadMore(const Target& table);
    ActionResult pull() { return pull(Target()); }
    ActionResult loadMore() { return loadMore(Target()); }
    // Scrolls a table on by what it shows at once; at its end, drags past it (where a
    // load-more footer starts loading).
    ActionResult nextPage(const Target& table);
    // The list `target` names (a row stands for its list), else the first on the screen.
    std::optional<ScreenElement> table(const Target& target, ActionResult* why = nullptr);
    // `e` as it stands in its own row now (see Driver.cpp); empty when the row is gone.
    std::optional<ScreenElement> inItsRow(ScreenElement e);
    // The picker `target` names, before a field of the same name; else as `element`.
    std::optional<ScreenElement> pickerNamed(const Target& target, ActionResult* why);
    ActionResult tapAlertButton(int index);
    ActionResult tapAlertButton(const std::string& title);
    ActionResult goBack();
    // Shakes the phone: the first responder gets the motion's beginning and its end
    // (or its cancellation).
    ActionResult shake(bool cancelled = false);
    // Swipes the paging strip that holds `target` one page on (or back), as a finger does.
    ActionResult turnPage(const Target& target, bool forward);
    ActionResult selectTab(std::size_t index);
    // Drags a slider's thumb to `value` and lets go.
    ActionResult slide(const Target& slider, double value);
    // Holds a finger on a button for `seconds` (time passes as in `wait`), then
    // lifts it there or, with `slideOff`, slides it off the button. `whileHeld` runs
    // just before the finger leaves.
    ActionResult hold(const Target& button, double seconds, bool slideOff = false,
                      const std::function<void()>& whileHeld = {});

    // Moves the manual clock (firing the timers that fall due); under the real clock
    // it waits instead.
    ActionResult advance(double seconds);
    // Lets `seconds` pass as a person waiting does. Under the real clock the run loop
    // turns for that long. Under a manual clock (a script's clock) the work due now is
    // done first: tasks and timers run, requests in flight get their answers (in real
    // time), a server paced by the clock sends what it has sent by now. Then the clock
    // moves to the next timer or paced step within `seconds`, the same again, until
    // `seconds` are used up: the timing is exact and costs only the time of the work.
    // With `until`, the wait ends early once it holds.
    ActionResult wait(double seconds);
    ActionResult wait(double seconds, const std::function<bool()>& until);
    // The person leaves the app (it resigns active and goes to the background), lets
    // `seconds` pass, and comes back to it.
    ActionResult background(double seconds);
    // The person leaves the app and the phone suspends it, as phones do with an app in the
    // background: for `seconds` nothing of it runs (its timers stand still, its requests
    // wait) while the clock, and a server, go on. Then the person comes back: a repeating
    // timer fires once for what it missed, and the app becomes active again.
    ActionResult suspend(double seconds);
    // Runs the main loop until no request is in flight and nothing is ready to run;
    // false when that does not happen within the timeout.
    // With `background` false the background downloads are not waited for (a person
    // goes on while a chapter downloads).
    bool settle(double timeoutSeconds = 10, bool background = true);

private:
    std::shared_ptr<Window> window() const;
    ActionResult act(const ScreenElement& e);
    ActionResult typeInto(const ScreenElement& e, const std::string& text);
    // Runs `action` on the text field or text view `target` names when the user
    // could use it; else says why not.
    ActionResult onTextInput(const Target& target,
                             const std::function<ActionResult(View&, const std::string& name)>& action);
    // The target, found by scrolling the lists on screen; nullopt when none shows it.
    std::optional<ScreenElement> scrolledIntoView(const Target& target);
    // Taps what lies under the one label showing the target's text; nullopt when nothing
    // there takes taps.
    std::optional<ActionResult> tapUnderText(const Target& target);
    // The user's drag of a table's content past its top, or past its end.
    ActionResult dragPastEnd(const Target& target, bool towardEnd);
    static ActionResult unusable(const View& v, const std::string& name);
    // A finger on `e` where other views lie over all of it that shows (a menu's dimming
    // mask or its open panel): what lies uppermost takes the tap (a tap recogniser, a
    // control, a row of another list); a list there without a row under the finger takes
    // it and does nothing. Null when the element itself takes the tap.
    std::optional<ActionResult> tapCovering(const ScreenElement& e, View& view, const std::string& name);
    // Brings `e`, when it lies in a scroll view out of a finger's reach (under a view that
    // does not scroll with it, or past the screen's or the list's edge), to where a finger
    // reaches it: scrolls the nearest scroll view that can, by a swipe as a finger would
    // (the least that shows it whole, else its middle to the middle, a quarter down, the
    // top). Where no scrolling uncovers it, one out of sight is brought into sight under
    // what covers it, and one in sight stays; a scroll view no finger can touch (under a
    // mask) does not move. False when nothing moved.
    bool scrollToReach(const ScreenElement& e, View& view);
    // The alert or action sheet open over the screen ("alert '是否刪除此附件？'"), empty
    // when none is; and the refusal of a touch on `e` beneath it.
    static std::string openAlert();
    static ActionResult underAlert(const ScreenElement& e, const std::string& alert);
    // What a text names among the elements `admit` lets through: the one found, or why
    // it is not one (several show it); neither when none does.
    struct Named {
        std::optional<ScreenElement> found;
        std::optional<ActionResult> ambiguity;
    };
    Named named(const Target& target, const std::function<bool(const ScreenElement&)>& admit) const;
    ActionResult alertButton(const std::function<bool(const ScreenElement&)>& match, const std::string& name);

    std::shared_ptr<Window> window_;
    Rendering rendering_;
};

}  // namespace hv

#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/testing/ScreenElement.h"

namespace hv {

class DatePicker;
class Window;

// One printed screen and the elements it numbered.
struct Rendering {
    std::string text;
    // Every element one can act on, in print order; lists (tables, collections) are
    // listed too with the number 0, so actions that take a list can find them.
    std::vector<ScreenElement> elements;
    // The element numbered `number`, or nullptr.
    const ScreenElement* element(int number) const;
};

// Prints what a person sees in a window, from the top:
//   the navigation bar:  == [1] < Back | Title | [2] Edit ==  (an item tinted apart
//   from its bar, as a kept favourite's star is, reads "[3] 收藏 (tinted)");
//   the top screen's visible views in reading order (lines by their vertical place,
//   then x, in the window; a short line of texts and controls side by side prints as
//   one line): labels as their text, "[3] field 工號: "text" ✓ — hint" (or
//   "(placeholder)"), "[4] button: OK (disabled)", switches, segments, sliders, date
//   pickers with their value, tables with their headers, rows and footers, picker
//   rows, collection items, web text and links, pictures one can tap and those marked
//   as content; then views laid over the screen; then overlay messages, any alert or
//   action sheet, and the tab bar. A view laid over the whole window (a menu) hides
//   everything beneath it.
// Elements are named by what a person sees (a title, a text, a field's caption, a
// picture's accessibility label or its name in words), never by internal identifiers.
// Everything one can act on gets a number [N], counted from 1 in print order; what
// takes no touches gets none. A bare screen with nothing on it says that it is not
// built yet. The output depends only on the view tree, so it can be compared with a
// golden text.
class TextRenderer {
public:
    struct Options {
        // Every row of every list, not only those in view (the lists are scrolled
        // through and put back where they were).
        bool wholeLists = false;
    };

    // With no window, the application's key window at the time of rendering.
    explicit TextRenderer(std::shared_ptr<Window> window = nullptr);
    TextRenderer(std::shared_ptr<Window> window, Options options);
    Rendering render() const;

    // How a date picker shows its value, and how a picked value is read back: by its
    // mode, "yyyy-MM-dd HH:mm", "yyyy-MM-dd" or "HH:mm" (the device's zone).
    static std::string datePattern(const DatePicker& picker);

private:
    std::shared_ptr<Window> window_;
    Options options_;
};

}  // namespace hv

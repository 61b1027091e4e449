#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/testing/ScreenElement.h"

namespace hv {

class Window;

// One printed screen and the elements it numbered.
struct Rendering {
    std::string text;
    std::vector<ScreenElement> elements;
    // The element numbered `number`, or nullptr.
    const ScreenElement* element(int number) const;
};

// Prints what a person sees in a window, from the top:
//   the navigation bar:  == [1] < Back | Title | [2] Edit ==
//   the top screen's visible views in reading order (y, then x, in the window):
//   labels as their text, "[3] field: "text"" (or "(placeholder)"), "[4] button: OK
//   (disabled)", switches, segments, sliders, tables with their headers, rows and
//   footers, picker rows, collection items, web text and links, pictures one can tap
//   and those marked as content; then views laid over the screen;
//   then overlay messages, any alert or action sheet, and the tab bar.
// Elements are named by what a person sees (a title, a text, a picture's name in
// words), never by internal identifiers. Everything one can act on gets a number [N],
// counted from 1 in print order; what takes no touches gets none. A bare screen with
// nothing on it says that it is not built yet. The output depends only on the view
// tree, so it can be compared with a golden text.
class TextRenderer {
public:
    // With no window, the application's key window at the time of rendering.
    explicit TextRenderer(std::shared_ptr<Window> window = nullptr);
    Rendering render() const;

private:
    std::shared_ptr<Window> window_;
};

}  // namespace hv

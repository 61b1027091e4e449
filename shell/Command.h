#pragma once
#include <string>
#include <utility>
#include <vector>

namespace hv::shell {

// One line of input, parsed. `target` is an element: a number of the last screen or
// a visible text; `number` is a picker row or similar index. A Pick with `text` sets a
// date picker to that date; a Show with `text` "all" prints every row of the lists.
struct Command {
    enum class Kind {
        Empty,    // blank line or comment
        Invalid,  // unknown verb or bad arguments: `error` says which
        Tap, Press, Drag, Type, Clear, Return, Pick, Swipe, Back, Tab, Alert, Pull, More, Wait, Show, Help, Quit,
        Gallery,   // open the widget gallery (optionally one widget by name)
        Open,      // push a registered screen by storyboard (`target`) and identifier (`text`)
        Attach,    // open the attachment panel demo (`text`: its variant)
        Shake,     // shake the phone
        Page,      // turn the paging strip holding `target` a page on (`number` 1) or back (-1)
        Slide,     // drag slider `target` to `seconds` (its value) and let go
        Till,      // the shops' till at the sandbox: `target` pay|use|refund, `text` the payment number
        Hold,      // hold button `target` for `seconds`, then lift (`number` 0) or slide off (1)
        Network,   // the phone's network: `number` 0 none, 1 mobile data, 2 Wi-Fi
        Background, // leave the app for `seconds` (it resigns active), then come back
        Suspend,    // leave the app and let the phone suspend it for `seconds`, then come back
        Push        // a remote notification as the platform delivers it: `text` its JSON payload
    };
    Kind kind = Kind::Empty;
    std::string target;
    std::string text;
    int number = 0;
    int component = 0;
    double seconds = 0;
    std::string error;
    // Open: the screen's creation values, from KEY=VALUE words after its identifier.
    std::vector<std::pair<std::string, std::string>> values;
};

}  // namespace hv::shell

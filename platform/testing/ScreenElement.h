#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "platform/ui/IndexPath.h"

namespace hv {

class View;
class BarButtonItem;

// One element of a rendered screen that a person can act on, with the number the
// rendering gave it and what an action needs to reach it again.
struct ScreenElement {
    enum class Kind {
        Tappable,     // a view with a tap gesture (labels and plain views)
        Button, Field, TextView, Switch, Segment, Slider, Table, Row, Item, Picker, DatePicker, Link,
        BarButton, BackButton, AlertButton, Tab,
        Part          // an actionable part of a view that describes its own content
    };
    int number = 0;                 // 0: listed for actions that take it, but not numbered (a list)
    Kind kind = Kind::Tappable;
    std::string text;               // what the element shows
    std::weak_ptr<View> view;       // the view acted on (for a row: the table; an alert button: the alert)
    std::shared_ptr<BarButtonItem> barItem;
    IndexPath indexPath;            // rows and items; for what lies in a row: that row
    std::size_t index = 0;          // segment, tab, alert button, link, part
    // What lies in a row of a list: the list, so that the element can be found again in
    // its row once the list's cells have been reused for other rows.
    std::weak_ptr<View> rowList;
    std::string rowText;            // what that row shows, so a person can say which row
    std::string shows;              // a field: what it holds, else what it asks for
    // It lies on a sheet open over the screen (an alert, an action sheet, a picker or other
    // input view standing in for the keyboard, a view marked modal): a name is looked for
    // there first.
    bool onSheet = false;
    // It is the alert or action sheet open over the screen, or lies on it: while one is
    // open, nothing else can be touched.
    bool onAlert = false;
};

}  // namespace hv

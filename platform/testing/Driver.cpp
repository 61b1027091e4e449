#include "platform/testing/Driver.h"

#include "platform/ui/PanGestureRecognizer.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <functional>
#include <thread>

#include "platform/core/BackgroundQueue.h"
#include "platform/core/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ContentDescription.h"
#include "platform/ui/DatePicker.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/ui/Control.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

namespace hv {

using Kind = ScreenElement::Kind;

namespace {

constexpr double kPullDistance = 120;

ViewPtr findIn(const ViewPtr& root, const std::string& id) {
    if (!root) return nullptr;
    if (root->accessibilityIdentifier() == id) return root;
    for (const auto& sub : root->subviews())
        if (auto found = findIn(sub, id)) return found;
    return nullptr;
}

// An element as the screen shows it: its number and name; a list has no number.
std::string quoted(const ScreenElement& e) {
    if (e.number == 0) return e.text.empty() ? "the list" : "'" + e.text + "'";
    return "[" + std::to_string(e.number) + "] '" + e.text + "'";
}

// Taps a text field or text view that is not being edited, as a finger does before
// typing; whether it is being edited then.
bool startEditing(View& view) {
    auto editing = [&view] {
        auto* field = dynamic_cast<TextField*>(&view);
        return field ? field->isEditing() : dynamic_cast<TextView&>(view).isEditing();
    };
    if (!editing()) view.tap();
    return editing();
}

}  // namespace

// ---- targets ----------------------------------------------------------------------------

Driver::Target Driver::Target::parse(const std::string& s) {
    constexpr std::string_view kIn = " in ";
    if (auto in = s.find(kIn); in != std::string::npos && in > 0 && in + kIn.size() < s.size()) {
        Target t(s.substr(0, in));
        t.row = s.substr(in + kIn.size());
        return t;
    }
    bool digits = !s.empty() && s.size() < 9;
    for (char c : s) digits = digits && std::isdigit(static_cast<unsigned char>(c));
    if (digits && std::stoi(s) > 0) return Target(std::stoi(s));
    return Target(s);
}

std::string Driver::Target::describe() const {
    if (number) return "[" + std::to_string(number) + "]";
    if (!text.empty()) return "'" + text + "'" + (row.empty() ? "" : " in '" + row + "'");
    if (view) return view->accessibilityIdentifier().empty() ? std::string(view->kind())
                                                            : "'" + view->accessibilityIdentifier() + "'";
    return "(nothing)";
}

Driver::Driver(std::shared_ptr<Window> window) : window_(std::move(window)) {}

std::shared_ptr<Window> Driver::window() const {
    return window_ ? window_ : Application::shared().keyWindow();
}

const Rendering& Driver::render(bool wholeLists) {
    TextRenderer::Options options;
    options.wholeLists = wholeLists;
    rendering_ = TextRenderer(window(), options).render();
    return rendering_;
}

ViewPtr Driver::findById(const std::string& identifier) const {
    if (identifier.empty()) return nullptr;
    for (const auto& w : Application::shared().windows())
        if (auto found = findIn(w, identifier)) return found;
    if (auto w = window()) return findIn(w, identifier);
    return nullptr;
}

ActionResult Driver::unusable(const View& v, const std::string& name) {
    if (!v.window()) return ActionResult::failed(name + " is not on the screen");
    if (!v.isVisibleInWindow()) return ActionResult::failed(name + " is hidden");
    if (auto* c = dynamic_cast<const Control*>(&v); c && !c->isEnabled())
        return ActionResult::failed(name + " is disabled");
    if (!v.isActionable()) return ActionResult::failed(name + " does not take touches");
    return ActionResult::failed(name + " is not something one can act on");
}

// The alert or action sheet open over the screen, as a person reads its title; empty
// when none is. While one is open a finger reaches nothing but it.
std::string Driver::openAlert() {
    auto alerts = AlertView::visibleAlerts();
    if (!alerts.empty()) return "alert '" + alerts.back()->title() + "'";
    auto sheets = ActionSheet::visibleSheets();
    if (!sheets.empty()) return "sheet '" + sheets.back()->title() + "'";
    return {};
}

ActionResult Driver::underAlert(const ScreenElement& e, const std::string& alert) {
    return ActionResult::failed(quoted(e) + " lies under the open " + alert + ": answer it first");
}

std::optional<ScreenElement> Driver::element(const Target& target, ActionResult* why) {
    auto fail = [why](ActionResult r) -> std::optional<ScreenElement> {
        if (why) *why = std::move(r);
        return std::nullopt;
    };
    const std::string alert = openAlert();
    auto reachable = [&alert](const ScreenElement& e) { return alert.empty() || e.onAlert; };
    if (target.number) {
        if (const ScreenElement* e = rendering_.element(target.number)) {
            if (!reachable(*e)) return fail(underAlert(*e, alert));
            if (auto found = inItsRow(ScreenElement(*e))) return found;
            return fail(ActionResult::failed("the row of " + target.describe() + " is gone"));
        }
        return fail(ActionResult::failed("no element " + target.describe() + " on the screen"));
    }
    render();
    if (target.view) {
        for (const auto& e : rendering_.elements)
            if (e.kind != Kind::Row && e.view.lock() == target.view) return e;
        return fail(unusable(*target.view, target.describe()));
    }
    if (target.text.empty()) return fail(ActionResult::failed("no element named"));
    // A row named by one of its texts whole ("訂單1") before rows merely holding those
    // words ("訂單12").
    auto wholePart = [&](const std::string& rowText) {
        std::string_view rest = rowText;
        for (;;) {
            auto dot = rest.find(" · ");
            if (rest.substr(0, dot) == target.row) return true;
            if (dot == std::string_view::npos) return false;
            rest.remove_prefix(dot + 3);
        }
    };
    const bool byWholePart = !target.row.empty() && std::any_of(rendering_.elements.begin(), rendering_.elements.end(),
                                                                [&](const ScreenElement& e) { return wholePart(e.rowText); });
    auto inRow = [&](const ScreenElement& e) {
        if (target.row.empty()) return true;
        return byWholePart ? wholePart(e.rowText) : e.rowText.find(target.row) != std::string::npos;
    };
    if (!target.row.empty() && std::none_of(rendering_.elements.begin(), rendering_.elements.end(), inRow))
        return fail(ActionResult::failed("no row shows '" + target.row + "'"));
    for (const auto& e : rendering_.elements) {
        auto v = e.view.lock();
        if (e.kind != Kind::Row && v && v->accessibilityIdentifier() == target.text && inRow(e))
            return reachable(e) ? std::optional<ScreenElement>(e) : fail(underAlert(e, alert));
    }
    // Typing goes to a field of that name before a label or a choice showing the same words.
    if (target.typedInto) {
        auto field = named(target, [&](const ScreenElement& e) {
            return inRow(e) && reachable(e) && (e.kind == Kind::Field || e.kind == Kind::TextView);
        });
        if (field.found || field.ambiguity) return field.found ? field.found : fail(*field.ambiguity);
    }
    // While a sheet is open over the screen what lies under it is out of a finger's reach:
    // a name is looked for on the sheet first (a picker's 確定 before the bar's).
    auto onSheet = named(target, [&](const ScreenElement& e) { return e.onSheet && inRow(e) && reachable(e); });
    if (onSheet.found) return onSheet.found;
    if (onSheet.ambiguity) return fail(*onSheet.ambiguity);
    auto any = named(target, inRow);
    if (any.found && !reachable(*any.found)) return fail(underAlert(*any.found, alert));
    if (any.found) return any.found;
    if (any.ambiguity) return fail(*any.ambiguity);
    if (auto v = findById(target.text)) return fail(unusable(*v, target.describe()));
    return fail(ActionResult::failed("no element " + target.describe() + " on the screen"));
}

// The element a person means by a text, among those `admit` lets through: the one
// showing it whole, else the one showing it as one of the texts of a row, else the one
// showing part of it.
Driver::Named Driver::named(const Target& target, const std::function<bool(const ScreenElement&)>& admit) const {
    Named out;
    for (const auto& e : rendering_.elements)
        if (admit(e) && e.text == target.text) {
            out.found = e;
            return out;
        }
    // One of the texts a row shows side by side ("☐ · 麻婆豆腐" for "麻婆豆腐"), when only
    // one element shows it whole.
    const ScreenElement* whole = nullptr;
    int wholes = 0;
    constexpr std::string_view kBeside = " · ";
    for (const auto& e : rendering_.elements) {
        if (!admit(e)) continue;
        std::string_view rest = e.text;
        for (;;) {
            auto dot = rest.find(kBeside);
            if (rest.substr(0, dot) == target.text) {
                whole = &e;
                ++wholes;
                break;
            }
            if (dot == std::string_view::npos) break;
            rest.remove_prefix(dot + kBeside.size());
        }
    }
    if (wholes == 1) {
        out.found = *whole;
        return out;
    }
    // A part of what one element shows ("消息中心" for "消息中心 · 4"), when only one does.
    const ScreenElement* partial = nullptr;
    for (const auto& e : rendering_.elements) {
        if (!admit(e) || e.text.find(target.text) == std::string::npos) continue;
        if (partial) {
            out.ambiguity = ActionResult::failed("several elements show " + target.describe() + ": " + quoted(*partial) +
                                                 ", " + quoted(e));
            return out;
        }
        partial = &e;
    }
    if (partial) {
        out.found = *partial;
        return out;
    }
    // Of fields of one caption, the one showing those words ("請點擊進行選擇").
    const ScreenElement* showing = nullptr;
    for (const auto& e : rendering_.elements) {
        if (!admit(e) || e.shows.empty() || e.shows != target.text) continue;
        if (showing) return out;
        showing = &e;
    }
    if (showing) out.found = *showing;
    return out;
}

// A whole list's rendering brings each row into view in turn, and a list reuses its
// cells: what was numbered in a row may since show another row. It is found again in its
// own row, brought into view as a finger would.
std::optional<ScreenElement> Driver::inItsRow(ScreenElement e) {
    auto list = std::dynamic_pointer_cast<TableView>(e.rowList.lock());
    auto view = e.view.lock();
    if (!list || !view) return e;
    for (const View* p = view.get(); p; p = p->superview()) {
        if (auto* cell = dynamic_cast<const TableViewCell*>(p)) {
            if (list->indexPathForCell(cell) == std::optional<IndexPath>(e.indexPath)) return e;
            break;
        }
    }
    list->scrollToRowAtIndexPath(e.indexPath, TableViewScrollPosition::Middle, false);
    render();
    for (const auto& again : rendering_.elements)
        if (again.kind == e.kind && again.text == e.text && again.indexPath == e.indexPath &&
            again.rowList.lock() == list)
            return again;
    return std::nullopt;
}

// ---- actions ----------------------------------------------------------------------------

namespace {

// Where a finger lands on an element, in the window: its frame, or its row's.
std::optional<Rect> touchArea(const ScreenElement& e, View& view) {
    if (e.kind != Kind::Row) return view.frameInWindow();
    auto* table = dynamic_cast<TableView*>(&view);
    if (!table) return std::nullopt;
    const Rect row = table->rectForRowAtIndexPath(e.indexPath);
    const Point origin = table->convertPointToView(row.origin, nullptr);
    return Rect(origin.x, origin.y, row.width(), row.height());
}

// The places a person taps on an area, its middle first: one partly covered (a column's
// button beneath a fixed one beside it) is tapped on its uncovered part.
std::vector<Point> fingerPlaces(const Rect& area) {
    std::vector<Point> places;
    for (double fy : {0.5, 0.25, 0.75})
        for (double fx : {0.5, 0.25, 0.75, 0.1, 0.9})
            places.push_back({area.x() + area.width() * fx, area.y() + area.height() * fy});
    return places;
}

bool reachesView(View* hit, View& view) {
    return hit && (hit == &view || hit->isDescendantOf(&view) || view.isDescendantOf(hit));
}

}  // namespace

bool Driver::scrollToReach(const ScreenElement& e, View& view) {
    auto w = window();
    if (!w || !view.window()) return false;
    auto area = touchArea(e, view);
    if (!area) return false;
    const Rect screen = w->bounds();
    // A row shows within its list; anything else wherever the screen shows it.
    const Rect clip = e.kind == Kind::Row ? view.frameInWindow() : screen;
    bool inSight = false;
    for (const Point& p : fingerPlaces(*area)) {
        if (!screen.contains(p) || !clip.contains(p)) continue;
        if (reachesView(w->hitTest(p), view)) return false;
        inSight = true;
    }
    // Out of sight and never bare: brought into sight all the same, under what covers it.
    struct Move {
        ScrollView* scroll;
        double dx, dy;
    };
    std::optional<Move> intoSight;
    // The scroll views it lies in, the nearest first (a row's own list first of all).
    for (View* v = e.kind == Kind::Row ? &view : view.superview(); v; v = v->superview()) {
        auto* scroll = dynamic_cast<ScrollView*>(v);
        if (!scroll || scroll->isPagingEnabled() || !scroll->isScrollEnabled() || !scroll->isActionable()) continue;
        const Point low = scroll->minContentOffset(), high = scroll->maxContentOffset(), was = scroll->contentOffset();
        if (high.y <= low.y + 0.5 && high.x <= low.x + 0.5) continue;
        const Rect frame = scroll->frameInWindow();
        const double left = std::max(frame.x(), screen.x()), top = std::max(frame.y(), screen.y());
        const Rect shown(left, top, std::min(frame.maxX(), screen.maxX()) - left,
                         std::min(frame.maxY(), screen.maxY()) - top);
        if (shown.width() <= 0 || shown.height() <= 0) continue;
        // A place the scroll view shows and nothing apart from it covers: its content
        // moved there is within a finger's reach.
        auto bare = [&](Point p) {
            View* hit = shown.contains(p) ? w->hitTest(p) : nullptr;
            return hit && (hit == scroll || hit->isDescendantOf(scroll));
        };
        // A finger drags the scroll view where it shows bare: one under a mask is out of reach.
        const auto grips = fingerPlaces(shown);
        if (std::none_of(grips.begin(), grips.end(), bare)) continue;
        // The least move that brings the element wholly into what shows (one longer than that
        // from its start), then its middle to the middle, to a quarter down, its start to the
        // top: the first that leaves it bare is made. `at` < 0: the least move.
        auto along = [](double from, double length, double start, double extent, double at) {
            if (at < 0 || length > extent) {
                if (length > extent || from < start) return from - start;
                if (from + length > start + extent) return from + length - (start + extent);
                return 0.0;
            }
            if (at == 0) return from - start;
            return from + length / 2 - (start + extent * at);
        };
        for (double at : {-1.0, 0.5, 0.25, 0.0}) {
            double dy = high.y > low.y + 0.5 ? along(area->y(), area->height(), shown.y(), shown.height(), at) : 0;
            double dx = high.x > low.x + 0.5 ? along(area->x(), area->width(), shown.x(), shown.width(), -1) : 0;
            dx = std::clamp(was.x + dx, low.x, high.x) - was.x;
            dy = std::clamp(was.y + dy, low.y, high.y) - was.y;
            if (std::abs(dx) < 0.5 && std::abs(dy) < 0.5) continue;
            const Rect moved(area->x() - dx, area->y() - dy, area->width(), area->height());
            const auto places = fingerPlaces(moved);
            if (std::any_of(places.begin(), places.end(), bare)) return scroll->scrollByUser(dx, dy);
            if (!inSight && !intoSight &&
                std::any_of(places.begin(), places.end(), [&](Point p) { return shown.contains(p); }))
                intoSight = Move{scroll, dx, dy};
        }
    }
    return intoSight && intoSight->scroll->scrollByUser(intoSight->dx, intoSight->dy);
}

std::optional<ActionResult> Driver::tapCovering(const ScreenElement& e, View& view, const std::string& name) {
    auto w = window();
    if (!w || !view.window()) return std::nullopt;
    auto touched = touchArea(e, view);
    if (!touched) return std::nullopt;
    const Rect area = *touched;
    // Only where the element shows: a row scrolled out of its list is reached by the list.
    const Rect list = view.frameInWindow(), screen = w->bounds();
    auto shows = [&](Point p) { return list.contains(p) && screen.contains(p); };
    std::optional<Point> first;
    View* hit = nullptr;
    for (const Point& p : fingerPlaces(area)) {
        if (!shows(p)) continue;
        View* there = w->hitTest(p);
        if (reachesView(there, view)) return std::nullopt;
        if (!first) {
            first = p;
            hit = there;
        }
    }
    // Out of sight in a page that a finger would scroll but cannot (a mask lies over it):
    // the finger lands on what covers the page.
    for (View* v = e.kind == Kind::Row ? &view : view.superview(); v && !first; v = v->superview()) {
        auto* page = dynamic_cast<ScrollView*>(v);
        if (!page || page->isPagingEnabled() || !page->isScrollEnabled()) continue;
        const Point low = page->minContentOffset(), high = page->maxContentOffset();
        if (high.y <= low.y + 0.5 && high.x <= low.x + 0.5) continue;
        const Rect f = page->frameInWindow();
        const Point p{(std::max(f.x(), screen.x()) + std::min(f.maxX(), screen.maxX())) / 2,
                      (std::max(f.y(), screen.y()) + std::min(f.maxY(), screen.maxY())) / 2};
        if (!screen.contains(p) || !f.contains(p)) continue;
        View* there = w->hitTest(p);
        if (!there || there == page || there->isDescendantOf(page)) break;
        first = p;
        hit = there;
    }
    if (!first || !hit) return std::nullopt;
    const Point middle = *first;
    auto took = [&](const std::string& taker) {
        return ActionResult::done(name + " lies under " + taker + ", which took the tap");
    };
    // From the view under the finger up to what the covering views share with the
    // element: the first that takes a tap takes it, as a touch would find it. A list laid
    // over the element keeps the touch even where it shows no row; a message overlay,
    // which takes nothing, lets it through.
    bool overList = false;
    for (View* v = hit; v && !view.isDescendantOf(v); v = v->superview()) {
        overList = overList || dynamic_cast<ScrollView*>(v);
        const std::string label = v->accessibilityLabel().empty() ? "a view" : "'" + v->accessibilityLabel() + "'";
        for (const auto& g : v->gestureRecognizers())
            if (g->recognizesTap() && g->isEnabled()) {
                v->tap();
                return took(label);
            }
        if (auto* control = dynamic_cast<Control*>(v); control && control->isEnabled() && control->isActionable()) {
            control->tap();
            return took(label);
        }
        if (auto* table = dynamic_cast<TableView*>(v); table && table->isActionable()) {
            // A row of an open panel: the one under the finger is chosen.
            if (auto path = table->indexPathForRowAtPoint(w->convertPointToView(middle, table))) {
                std::string row = "a row of another list";
                for (const auto& shown : rendering_.elements)
                    if (shown.kind == Kind::Row && shown.view.lock().get() == table && shown.indexPath == *path)
                        row = quoted(shown);
                if (!table->tapRow(*path)) return ActionResult::failed(name + " lies under " + row + ", which cannot be selected");
                return took(row);
            }
        }
    }
    if (overList) return ActionResult::failed(name + " lies under another list there: tap one of its rows");
    return std::nullopt;
}

ActionResult Driver::act(const ScreenElement& e) {
    if (const std::string alert = openAlert(); !alert.empty() && !e.onAlert) return underAlert(e, alert);
    auto view = e.view.lock();
    std::string name = quoted(e);
    if (!view && !e.barItem) return ActionResult::failed(name + " is gone");
    // A finger lands on what lies uppermost there: a dimming mask or an open menu's panel
    // over a row takes the touch.
    switch (e.kind) {
        case Kind::Tappable: case Kind::Button: case Kind::Switch: case Kind::Field: case Kind::TextView:
        case Kind::Segment: case Kind::Row:
            // One that lies in a scroll view, under a view apart from it or past the
            // screen's edge, is first scrolled to where a finger reaches it.
            if (view) scrollToReach(e, *view);
            if (auto covered = view ? tapCovering(e, *view, name) : std::nullopt) return *covered;
            break;
        default:
            break;
    }
    switch (e.kind) {
        case Kind::Tappable:
        case Kind::Button:
        case Kind::Switch:
        case Kind::Field:
        case Kind::TextView:
            if (!view->isActionable()) return unusable(*view, name);
            view->tap();
            return ActionResult::done();
        case Kind::Segment: {
            auto* seg = dynamic_cast<SegmentedControl*>(view.get());
            if (!seg->isActionable()) return unusable(*view, name);
            if (!seg->isEnabledForSegmentAtIndex(e.index)) return ActionResult::failed(name + " is disabled");
            seg->tapSegment(e.index);
            return ActionResult::done();
        }
        case Kind::Row: {
            auto* table = dynamic_cast<TableView*>(view.get());
            if (!table->isActionable()) return unusable(*view, name);
            if (!table->tapRow(e.indexPath)) return ActionResult::failed(name + " cannot be selected");
            return ActionResult::done();
        }
        case Kind::BarButton:
            if (!e.barItem->isEnabled()) return ActionResult::failed(name + " is disabled");
            if (!e.barItem->press()) return ActionResult::failed(name + " does nothing");
            return ActionResult::done();
        case Kind::BackButton: {
            auto* nav = dynamic_cast<NavigationController*>(view->owningController());
            if (!nav || !nav->goBack()) return ActionResult::failed("there is nothing to go back to");
            return ActionResult::done();
        }
        case Kind::Tab: {
            auto* bar = dynamic_cast<TabBar*>(view.get());
            if (!bar->tapItem(e.index)) return ActionResult::failed(name + " cannot be selected");
            return ActionResult::done();
        }
        case Kind::Item: {
            auto* c = dynamic_cast<CollectionView*>(view.get());
            if (!c->isActionable()) return unusable(*view, name);
            if (!c->tapItem(e.indexPath)) return ActionResult::failed(name + " cannot be selected");
            return ActionResult::done();
        }
        case Kind::Link: {
            auto* w = dynamic_cast<WebView*>(view.get());
            if (!w->isActionable()) return unusable(*view, name);
            if (e.index >= w->links().size()) return ActionResult::failed(name + " leads nowhere");
            // A tap the page's delegate takes over (and refuses to load) is still a tap.
            w->activateLink(e.index);
            return ActionResult::done();
        }
        case Kind::Part: {
            auto* d = dynamic_cast<ContentDescription*>(view.get());
            if (!d || !view->isActionable()) return unusable(*view, name);
            if (!d->activatePart(e.index)) return ActionResult::failed(name + " does nothing");
            return ActionResult::done();
        }
        case Kind::AlertButton: {
            int index = static_cast<int>(e.index);
            bool tapped = false;
            if (auto* alert = dynamic_cast<AlertView*>(view.get())) tapped = alert->tapButtonAtIndex(index);
            else if (auto* sheet = dynamic_cast<ActionSheet*>(view.get())) tapped = sheet->tapButtonAtIndex(index);
            if (!tapped) return ActionResult::failed(name + " is no longer shown");
            return ActionResult::done();
        }
        case Kind::Picker:
            return ActionResult::failed(name + " is a picker: pick one of its rows");
        case Kind::Table:
            return ActionResult::failed(name + " takes no tap: tap one of its rows");
        case Kind::Slider:
            return ActionResult::failed(name + " is a slider and cannot be tapped");
        default:
            return ActionResult::failed(name + " cannot be tapped");
    }
}

ActionResult Driver::tap(const Target& target) {
    ActionResult why;
    auto e = element(target, &why);
    // Under an open alert nothing is scrolled to or tapped through.
    if (!e && !openAlert().empty()) return why;
    if (!e) e = scrolledIntoView(target);
    if (!e) {
        if (auto under = tapUnderText(target)) return *under;
        return why;
    }
    return act(*e);
}

// A finger on a text that is nothing to tap itself lands on what lies under it: the
// nearest view there that takes taps (a form's table, which ends the typing).
std::optional<ActionResult> Driver::tapUnderText(const Target& target) {
    auto w = window();
    if (target.text.empty() || !w) return std::nullopt;
    std::vector<View*> exact, partial;
    std::function<void(View&)> walk = [&](View& v) {
        if (auto* l = dynamic_cast<Label*>(&v); l && v.isVisibleInWindow()) {
            if (l->text() == target.text) exact.push_back(&v);
            else if (l->text().find(target.text) != std::string::npos) partial.push_back(&v);
        }
        for (const auto& sub : v.subviews()) walk(*sub);
    };
    walk(*w);
    const std::vector<View*>& found = exact.empty() ? partial : exact;
    if (found.size() != 1) return std::nullopt;
    Rect f = found.front()->frameInWindow();
    const Point at{f.midX(), f.midY()};
    for (View* v = w->hitTest(at); v; v = v->superview())
        for (const auto& g : v->gestureRecognizers())
            if (g->recognizesTap()) {
                v->tap();
                return ActionResult::done();
            }
    // No gesture there: the bare touch goes to the views under the finger (a panel that
    // ends its delete mode on a touch beside its thumbnails).
    if (View::deliverTouch(*w, at)) return ActionResult::done();
    return std::nullopt;
}

// A person looking for a button below the rows in view scrolls the list a screenful at
// a time, from its top, until it shows; a list that never shows it is left as it was.
std::optional<ScreenElement> Driver::scrolledIntoView(const Target& target) {
    if (target.number || target.empty()) return std::nullopt;  // numbers name what is shown
    std::vector<std::shared_ptr<ScrollView>> lists;
    for (const auto& e : rendering_.elements)
        if (e.kind == Kind::Table)
            if (auto list = std::dynamic_pointer_cast<ScrollView>(e.view.lock())) lists.push_back(std::move(list));
    for (const auto& list : lists) {
        double top = list->minContentOffset().y, end = list->maxContentOffset().y;
        if (end <= top + 0.5 || !list->isScrollEnabled()) continue;
        Point was = list->contentOffset();
        double shown = list->bounds().height() - list->contentInset().top - list->contentInset().bottom;
        double step = std::max(shown, 1.0);
        list->setContentOffset(Point{was.x, top});
        for (;;) {
            if (auto e = element(target)) return e;
            double y = list->contentOffset().y;
            if (y >= end - 0.5 || !list->scrollByUser(0, std::min(step, end - y))) break;
            if (list->contentOffset().y <= y + 0.5) break;  // it moves no further
        }
        list->setContentOffset(was);
        render();
    }
    return std::nullopt;
}

ActionResult Driver::longPress(const Target& target) {
    ActionResult why;
    auto e = element(target, &why);
    if (!e) return why;
    auto view = e->view.lock();
    if (!view) return ActionResult::failed(quoted(*e) + " is gone");
    if (!simulateLongPress(*view)) return ActionResult::failed(quoted(*e) + " takes no long press");
    return ActionResult::done();
}

ActionResult Driver::drag(const Target& from, const Target& to) {
    ActionResult why;
    auto source = element(from, &why);
    if (!source) return why;
    auto target = element(to, &why);
    if (!target) return why;
    auto view = source->view.lock();
    auto place = target->view.lock();
    if (!view || !place) return ActionResult::failed("the element is gone");
    Rect a = view->frameInWindow(), b = place->frameInWindow();
    Point translation{b.midX() - a.midX(), b.midY() - a.midY()};
    bool pans = false;
    for (const auto& g : view->gestureRecognizers())
        if (dynamic_cast<PanGestureRecognizer*>(g.get()) && g->isEnabled()) pans = true;
    if (pans ? simulatePan(*view, translation)
             : simulateLongPressDrag(*view, {a.width() / 2, a.height() / 2}, translation))
        return ActionResult::done();
    return ActionResult::failed(quoted(*source) + " cannot be dragged");
}

ActionResult Driver::typeInto(const ScreenElement& e, const std::string& text) {
    auto view = e.view.lock();
    std::string name = quoted(e);
    if (!view) return ActionResult::failed(name + " is gone");
    if (e.kind != Kind::Field && e.kind != Kind::TextView) return ActionResult::failed(name + " is not a text field");
    if (!view->isActionable()) return unusable(*view, name);
    if (!startEditing(*view)) return ActionResult::failed(name + " would not start editing");
    auto* field = dynamic_cast<TextField*>(view.get());
    auto* area = dynamic_cast<TextView*>(view.get());
    std::size_t wanted = Text::composedCharacters(text).size();
    std::size_t taken = field ? field->typeText(text) : area->typeText(text);
    if (taken < wanted)
        return ActionResult::done("the field took " + std::to_string(taken) + " of " + std::to_string(wanted) +
                                  " characters");
    return ActionResult::done();
}

ActionResult Driver::type(const Target& target, const std::string& text) {
    Target field = target;
    field.typedInto = true;
    ActionResult why;
    auto e = element(field, &why);
    // A field out of sight is scrolled into view first, as a finger would before typing.
    if (!e) e = scrolledIntoView(field);
    if (!e) return why;
    return typeInto(*e, text);
}

ActionResult Driver::onTextInput(const Target& named,
                                 const std::function<ActionResult(View&, const std::string& name)>& action) {
    Target target = named;
    target.typedInto = true;
    ActionResult why;
    auto e = element(target, &why);
    if (!e) e = scrolledIntoView(target);
    if (!e) return why;
    auto view = e->view.lock();
    if (!view || (e->kind != Kind::Field && e->kind != Kind::TextView))
        return ActionResult::failed(quoted(*e) + " is not a text field");
    if (!view->isActionable()) return unusable(*view, quoted(*e));
    return action(*view, quoted(*e));
}

ActionResult Driver::paste(const Target& target, const std::string& text) {
    return onTextInput(target, [&text](View& view, const std::string& name) {
        if (!startEditing(view)) return ActionResult::failed(name + " would not start editing");
        auto* field = dynamic_cast<TextField*>(&view);
        if (!(field ? field->insertText(text) : dynamic_cast<TextView&>(view).insertText(text)))
            return ActionResult::done("the field refused the paste");
        return ActionResult::done();
    });
}

ActionResult Driver::clear(const Target& target) {
    return onTextInput(target, [](View& view, const std::string& name) {
        startEditing(view);
        auto* field = dynamic_cast<TextField*>(&view);
        auto* area = dynamic_cast<TextView*>(&view);
        const std::string& text = field ? field->text() : area->text();
        if (text.empty()) return ActionResult::done();
        Range all{0, Text::utf16Length(text)};
        bool cleared = field ? (field->setSelectedRange(all), field->deleteBackward())
                             : (area->setSelectedRange(all), area->deleteBackward());
        if (!cleared) return ActionResult::failed(name + " kept its text");
        return ActionResult::done();
    });
}

ActionResult Driver::pressReturn(const Target& target) {
    return onTextInput(target, [](View& view, const std::string&) {
        if (auto* field = dynamic_cast<TextField*>(&view)) field->pressReturn();
        else dynamic_cast<TextView*>(&view)->pressReturn();
        return ActionResult::done();
    });
}

std::optional<ScreenElement> Driver::table(const Target& target, ActionResult* why) {
    if (!target.empty()) {
        auto e = element(target, why);
        if (e && (e->kind == Kind::Row || e->kind == Kind::Item)) {  // a row or item stands for its list
            e->kind = Kind::Table;
            e->text = e->view.lock() ? e->view.lock()->accessibilityIdentifier() : std::string();
        }
        if (e && e->kind != Kind::Table) {
            if (why) *why = ActionResult::failed(quoted(*e) + " is not a table");
            return std::nullopt;
        }
        return e;
    }
    render();
    for (const auto& e : rendering_.elements)
        if (e.kind == Kind::Table) return e;
    if (why) *why = ActionResult::failed("there is no table on the screen");
    return std::nullopt;
}

ActionResult Driver::tapRow(const Target& target, std::size_t section, std::size_t row) {
    ActionResult why;
    auto t = table(target, &why);
    if (!t) return why;
    ScreenElement e = *t;
    e.kind = Kind::Row;
    e.indexPath = IndexPath::forRow(row, section);
    auto* tv = dynamic_cast<TableView*>(e.view.lock().get());
    if (!tv || section >= tv->numberOfSections() || row >= tv->numberOfRowsInSection(section))
        return ActionResult::failed("the table has no row " + std::to_string(section) + "." + std::to_string(row));
    return act(e);
}

ActionResult Driver::swipeDelete(const Target& target) {
    ActionResult why;
    auto e = element(target, &why);
    if (!e) e = scrolledIntoView(target);
    if (!e) return why;
    auto view = e->view.lock();
    if (e->kind != Kind::Row) {
        // A view that pages by a swipe (a photo browser): a finger drawn leftwards.
        if (view && simulateSwipe(*view, SwipeGestureRecognizer::Left)) return ActionResult::done();
        return ActionResult::failed(quoted(*e) + " is not a table row");
    }
    auto* tv = dynamic_cast<TableView*>(view.get());
    if (!tv) return ActionResult::failed(quoted(*e) + " is gone");
    if (!tv->isActionable()) return unusable(*tv, quoted(*e));
    if (!tv->swipeToDelete(e->indexPath)) return ActionResult::failed(quoted(*e) + " cannot be deleted");
    return ActionResult::done();
}

ActionResult Driver::swipeDelete(const Target& target, std::size_t section, std::size_t row) {
    ActionResult why;
    auto t = table(target, &why);
    if (!t) return why;
    auto view = t->view.lock();
    auto* tv = dynamic_cast<TableView*>(view.get());
    if (!tv) return ActionResult::failed("the table is gone");
    if (!tv->isActionable()) return unusable(*tv, quoted(*t));
    if (!tv->swipeToDelete(IndexPath::forRow(row, section)))
        return ActionResult::failed("row " + std::to_string(section) + "." + std::to_string(row) + " cannot be deleted");
    return ActionResult::done();
}

// A picker reads as the field it serves, so a name may be both's: the picker is meant.
std::optional<ScreenElement> Driver::pickerNamed(const Target& target, ActionResult* why) {
    if (!target.number && !target.view && !target.text.empty()) {
        render();
        for (const auto& e : rendering_.elements)
            if ((e.kind == Kind::Picker || e.kind == Kind::DatePicker) && e.text == target.text) return e;
    }
    return element(target, why);
}

ActionResult Driver::pickRow(const Target& target, int row, int component) {
    ActionResult why;
    auto e = pickerNamed(target, &why);
    if (!e) return why;
    auto view = e->view.lock();
    auto* picker = dynamic_cast<PickerView*>(view.get());
    if (e->kind != Kind::Picker || !picker) return ActionResult::failed(quoted(*e) + " is not a picker");
    if (!picker->isActionable()) return unusable(*picker, quoted(*e));
    if (row < 0 || component < 0 || static_cast<std::size_t>(component) >= picker->numberOfComponents() ||
        static_cast<std::size_t>(row) >= picker->numberOfRowsInComponent(component))
        return ActionResult::failed(quoted(*e) + " has no row " + std::to_string(row) + " in wheel " +
                                    std::to_string(component));
    if (!picker->pickRow(row, component)) return ActionResult::failed(quoted(*e) + " did not take the row");
    return ActionResult::done();
}

ActionResult Driver::pickShown(const Target& target, const std::string& title) {
    ActionResult why;
    auto e = pickerNamed(target, &why);
    if (!e) return why;
    auto view = e->view.lock();
    auto* picker = dynamic_cast<PickerView*>(view.get());
    if (e->kind != Kind::Picker || !picker) return pickDate(target, title);
    std::optional<std::pair<std::size_t, std::size_t>> found;  // row, wheel
    for (std::size_t c = 0; c < picker->numberOfComponents(); ++c)
        for (std::size_t r = 0; r < picker->numberOfRowsInComponent(c); ++r) {
            if (picker->titleForRow(r, c) != title) continue;
            if (found && found->second != c)
                return ActionResult::failed(quoted(*e) + " shows '" + title + "' in more than one wheel");
            if (!found) found.emplace(r, c);
        }
    if (!found) {
        // A number no row shows is a row's place in the first wheel.
        int place = -1;
        if (auto [end, ec] = std::from_chars(title.data(), title.data() + title.size(), place);
            ec == std::errc() && end == title.data() + title.size() && place >= 0)
            return pickRow(target, place, 0);
        return ActionResult::failed(quoted(*e) + " has no row '" + title + "'");
    }
    return pickRow(target, static_cast<int>(found->first), static_cast<int>(found->second));
}

ActionResult Driver::pickDate(const Target& target, const std::string& value) {
    ActionResult why;
    auto e = pickerNamed(target, &why);
    if (!e) return why;
    auto view = e->view.lock();
    auto* picker = dynamic_cast<DatePicker*>(view.get());
    if (e->kind != Kind::DatePicker || !picker) return ActionResult::failed(quoted(*e) + " is not a date picker");
    if (!picker->isActionable()) return unusable(*picker, quoted(*e));
    if (picker->datePickerMode() == DatePicker::Mode::CountDownTimer)
        return ActionResult::failed(quoted(*e) + " is a timer, not a date");
    // What the text leaves out comes from what the picker shows.
    // Read as the wheels show it, in the picker's zone.
    const TimeZone zone = picker->timeZone();
    DateFormatter day("yyyy-MM-dd", std::nullopt, zone), time("HH:mm", std::nullopt, zone),
        both("yyyy-MM-dd HH:mm", std::nullopt, zone);
    std::string text = Text::trim(value);
    std::optional<Date> date = both.parse(text);
    if (!date && day.parse(text)) date = both.parse(text + " " + time.format(picker->date()));
    if (!date && time.parse(text)) date = both.parse(day.format(picker->date()) + " " + text);
    if (!date)
        return ActionResult::failed("'" + value + "' is not a date or time (2016-12-31 20:00, 2016-12-31 or 20:00)");
    if (!picker->pickDate(*date)) return ActionResult::failed(quoted(*e) + " did not take the date");
    DateFormatter shown(TextRenderer::datePattern(*picker), std::nullopt, zone);
    if (picker->date() != *date)
        return ActionResult::done("the picker goes no further: it shows " + shown.format(picker->date()));
    return ActionResult::done();
}

ActionResult Driver::goBack() {
    render();
    for (const auto& e : rendering_.elements)
        if (e.kind == Kind::BackButton) return act(e);
    return ActionResult::failed("there is nothing to go back to");
}

ActionResult Driver::shake(bool cancelled) {
    Responder* responder = Responder::currentFirstResponder();
    if (!responder) return ActionResult::failed("nothing on the screen takes a shake");
    responder->motionBegan(Responder::Motion::Shake);
    if (cancelled) responder->motionCancelled(Responder::Motion::Shake);
    else responder->motionEnded(Responder::Motion::Shake);
    return ActionResult::done();
}

ActionResult Driver::turnPage(const Target& target, bool forward) {
    ActionResult why;
    auto e = element(target, &why);
    if (!e) return why;
    auto held = e->view.lock();
    for (View* v = held.get(); v; v = v->superview()) {
        auto* scroll = dynamic_cast<ScrollView*>(v);
        if (!scroll || !scroll->isPagingEnabled()) continue;
        const double w = scroll->bounds().width();
        if (!scroll->scrollByUser(forward ? w : -w, 0)) return unusable(*scroll, quoted(*e));
        return ActionResult::done();
    }
    return ActionResult::failed(quoted(*e) + " is not on a paging strip");
}

ActionResult Driver::slide(const Target& target, double value) {
    ActionResult why;
    auto e = element(target, &why);
    if (!e) return why;
    auto held = e->view.lock();
    auto* slider = dynamic_cast<Slider*>(held.get());
    if (!slider) return ActionResult::failed(quoted(*e) + " is not a slider");
    if (!slider->dragAndRelease(value)) return unusable(*slider, quoted(*e));
    return ActionResult::done();
}

ActionResult Driver::hold(const Target& target, double seconds, bool slideOff, const std::function<void()>& whileHeld) {
    ActionResult why;
    auto e = element(target, &why);
    if (!e) e = scrolledIntoView(target);
    if (!e) return why;
    auto held = e->view.lock();
    auto* button = dynamic_cast<Button*>(held.get());
    if (!button) return ActionResult::failed(quoted(*e) + " is not a button");
    if (!button->press()) return unusable(*button, quoted(*e));
    wait(seconds);
    if (whileHeld) whileHeld();
    if (slideOff) button->slideOff();
    else button->releaseInside();
    RunLoop::main().runUntilIdle();
    return ActionResult::done();
}

ActionResult Driver::selectTab(std::size_t index) {
    render();
    for (const auto& e : rendering_.elements)
        if (e.kind == Kind::Tab && e.index == index) return act(e);
    return ActionResult::failed("there is no tab " + std::to_string(index));
}

ActionResult Driver::dragPastEnd(const Target& target, bool towardEnd) {
    ActionResult why;
    auto t = table(target, &why);
    if (!t) return why;
    auto view = t->view.lock();
    auto* scroll = dynamic_cast<ScrollView*>(view.get());
    if (!scroll) return ActionResult::failed(quoted(*t) + " is gone");
    double y = scroll->contentOffset().y;
    double dy = towardEnd ? scroll->maxContentOffset().y - y + kPullDistance
                          : -(y - scroll->minContentOffset().y + kPullDistance);
    if (!scroll->scrollByUser(0, dy)) return unusable(*scroll, quoted(*t));
    return ActionResult::done();
}

ActionResult Driver::nextPage(const Target& target) {
    ActionResult why;
    auto t = table(target, &why);
    if (!t) return why;
    auto view = t->view.lock();
    auto* scroll = dynamic_cast<ScrollView*>(view.get());
    if (!scroll) return ActionResult::failed(quoted(*t) + " is gone");
    double y = scroll->contentOffset().y, end = scroll->maxContentOffset().y;
    const bool fits = end <= scroll->minContentOffset().y + 0.5;
    if (y >= end - 0.5) {
        ActionResult dragged = dragPastEnd(target, true);
        // A list that shows every row and does not move under a finger has nothing more.
        if (!dragged.ok && fits) return ActionResult::done(quoted(*t) + " shows all its rows");
        return dragged;
    }
    double shown = scroll->bounds().height() - scroll->contentInset().top - scroll->contentInset().bottom;
    if (!scroll->scrollByUser(0, std::min(std::max(shown, 1.0), end - y))) return unusable(*scroll, quoted(*t));
    // Reaching the end, the finger goes on past it, where a list loads its next page.
    if (scroll->contentOffset().y >= end - 0.5) dragPastEnd(target, true);
    return ActionResult::done();
}

// A drag well past the top: refresh headers start refreshing on release.
ActionResult Driver::pull(const Target& target) { return dragPastEnd(target, false); }

// A drag to the end and a little beyond, where load-more footers start loading.
ActionResult Driver::loadMore(const Target& target) { return dragPastEnd(target, true); }

ActionResult Driver::alertButton(const std::function<bool(const ScreenElement&)>& match, const std::string& name) {
    render();
    for (const auto& e : rendering_.elements)
        if (e.kind == Kind::AlertButton && match(e)) return act(e);
    return ActionResult::failed("there is no alert button " + name);
}

ActionResult Driver::tapAlertButton(int index) {
    return alertButton([index](const ScreenElement& e) { return static_cast<int>(e.index) == index; },
                       std::to_string(index));
}

ActionResult Driver::tapAlertButton(const std::string& title) {
    return alertButton([&title](const ScreenElement& e) { return e.text == title; }, "'" + title + "'");
}

// ---- time -------------------------------------------------------------------------------

ActionResult Driver::advance(double seconds) {
    if (auto clock = Clock::current(); clock && clock->isManual()) {
        static_cast<ManualClock&>(*clock).advance(Seconds(seconds));
        RunLoop::main().runUntilIdle();
        return ActionResult::done();
    }
    return wait(seconds);
}

namespace {

// How long, in real time, the work of one moment of a manual clock may take before
// the clock moves on anyway (a server that never answers must not hold a script up).
constexpr double kMomentSeconds = 15;

// Under a manual clock: lets the work of the present moment finish before the clock
// moves. Posted tasks and due timers run; requests in flight get their answers (they
// travel in real time), except those a server paces by this clock, which wait for it
// to move; what such a server sent at this moment is taken in; the jobs of every background
// queue end. The answers are handed over in rounds: the app gets a round's answers once
// all of them have come, in the order it sent their requests, so that the screens never
// hang on which answer the machine happened to bring first. What a round's answers send
// makes the next round.
void finishMoment(ManualClock& clock) {
    auto& loop = RunLoop::main();
    auto& http = HttpClient::shared();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kMomentSeconds);
    // Every answer of the round has come (held), but for what a paced server still owes.
    auto quiet = [&] {
        return clock.busyPaces() == 0 && http.inFlight() <= clock.sleepingPaces() + http.heldAnswers() &&
               BackgroundQueue::pendingInAll() == 0;
    };
    // A script holds answers between its moments too; a test's wait only for the moment.
    const bool heldBefore = http.holdsAnswers();
    http.holdAnswers(true);
    for (;;) {
        loop.runUntilIdle();
        // Polled: a pace going back to sleep or a job ending posts nothing to wake the loop.
        while (!quiet() && std::chrono::steady_clock::now() < deadline) {
            loop.runOnce(Seconds(0.002));
            loop.runUntilIdle();
        }
        http.takeInArrived(Seconds(1));
        loop.runUntilIdle();
        if (!quiet() && std::chrono::steady_clock::now() < deadline) continue;
        if (http.heldAnswers() == 0) break;
        http.releaseAnswers();
    }
    if (!heldBefore) http.holdAnswers(false);
    loop.runUntilIdle();
}

}  // namespace

ActionResult Driver::wait(double seconds) { return wait(seconds, {}); }

ActionResult Driver::wait(double seconds, const std::function<bool()>& until) {
    auto& loop = RunLoop::main();
    auto clock = std::dynamic_pointer_cast<ManualClock>(Clock::current());
    if (!clock) {
        loop.runUntil(until ? until : [] { return false; }, Seconds(seconds));
        loop.runUntilIdle();
        return ActionResult::done();
    }
    auto reached = [&until] { return until && until(); };
    const TimePoint target = clock->now() + std::chrono::duration_cast<TimePoint::duration>(Seconds(seconds));
    finishMoment(*clock);
    // The clock goes from one thing due to the next: a timer, or a paced server's next step.
    while (!reached()) {
        auto next = loop.nextTimerDue();
        if (auto pace = clock->nextPaceDue(); pace && (!next || *pace < *next)) next = pace;
        if (!next || *next > target) break;
        clock->stepTo(*next);
        finishMoment(*clock);
    }
    if (!reached()) {
        clock->stepTo(target);
        finishMoment(*clock);
    }
    return ActionResult::done();
}

ActionResult Driver::background(double seconds) {
    auto& app = Application::shared();
    app.enterBackground();
    RunLoop::main().runUntilIdle();
    wait(seconds);
    app.enterForeground();
    RunLoop::main().runUntilIdle();
    return ActionResult::done();
}

ActionResult Driver::suspend(double seconds) {
    auto& app = Application::shared();
    auto& loop = RunLoop::main();
    app.enterBackground();
    loop.runUntilIdle();
    const auto span = std::chrono::duration_cast<TimePoint::duration>(Seconds(std::max(0.0, seconds)));
    auto clock = Clock::current();
    if (auto manual = std::dynamic_pointer_cast<ManualClock>(clock)) manual->stepTo(manual->now() + span);
    else std::this_thread::sleep_for(span);
    loop.dropMissedRepeats(clock->now());
    app.enterForeground();
    loop.runUntilIdle();
    return ActionResult::done();
}

bool Driver::settle(double timeoutSeconds, bool background) {
    auto& loop = RunLoop::main();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    auto& http = HttpClient::shared();
    auto pending = [&http, background] { return background ? http.inFlight() : http.waitedOnInFlight(); };
    for (;;) {
        double left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) return false;
        loop.runUntil([&pending] { return pending() == 0; }, Seconds(left));
        loop.runUntilIdle();
        if (pending() == 0) return true;
    }
}

}  // namespace hv

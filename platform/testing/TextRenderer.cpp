#include "platform/testing/TextRenderer.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <typeinfo>
#include <sstream>

#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Text.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ContentDescription.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

namespace hv {

const ScreenElement* Rendering::element(int number) const {
    for (const auto& e : elements)
        if (e.number == number) return &e;
    return nullptr;
}

namespace {

using Kind = ScreenElement::Kind;

bool isShown(const View& v) { return !v.isHidden() && v.alpha() > 0.01; }

// Taps or long presses: either makes the view something one can act on.
bool takesTaps(const View& v) {
    if (!v.isUserInteractionEnabled()) return false;
    for (const auto& g : v.gestureRecognizers())
        if (g->recognizesTap() || std::string_view(g->kind()) == "LongPressGestureRecognizer") return true;
    return false;
}

template <class T>
T* as(View& v) { return dynamic_cast<T*>(&v); }

// A file name that says nothing to a person: a cache key (hex digits) or numbers
// ("6", "301_1").
bool meaninglessName(const std::string& name) {
    if (name.empty()) return true;
    bool digits = true, hex = name.size() >= 16;
    for (char c : name) {
        auto u = static_cast<unsigned char>(c);
        digits = digits && (std::isdigit(u) || c == '_' || c == '-');
        hex = hex && std::isxdigit(u);
    }
    return digits || hex;
}

// A picture's name as a person would say it: "circle_indecator@2x.png" -> "circle indecator";
// a picture that is not one of the app's own (downloaded, read from a file or made from
// bytes) is a photo, whatever its file is called.
std::string pictureWords(const Image& image) {
    if (image.name().empty()) return "photo";
    std::string name = image.description();
    if (auto slash = name.rfind('/'); slash != std::string::npos) name.erase(0, slash + 1);
    if (auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.erase(dot);
    for (const char* scale : {"@2x", "@3x"})
        if (name.size() > 3 && name.ends_with(scale)) name.erase(name.size() - 3);
    if (meaninglessName(name)) return "photo";
    for (char& c : name)
        if (c == '_' || c == '-') c = ' ';
    return name;
}

// A tab in a label is room the label lays out, not a character: a run of them between
// words reads as one blank, and at either end of a line as nothing.
std::string laidOut(const std::string& text) {
    if (text.find('\t') == std::string::npos) return text;
    std::string out;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] != '\t') {
            if (text[i] == '\n') lineStart = out.size() + 1;
            out.push_back(text[i++]);
            continue;
        }
        while (i < text.size() && text[i] == '\t') ++i;
        const bool lineEnd = i == text.size() || text[i] == '\n';
        if (out.size() != lineStart && !lineEnd) out.push_back(' ');
    }
    return out;
}

// A label's text as it reads: a struck-through part (a former price) between "~~".
std::string labelText(const Label& l) {
    const auto& attributed = l.attributedText();
    if (!attributed) return laidOut(l.text());
    bool anyStruck = false;
    for (const auto& run : attributed->runs()) anyStruck = anyStruck || run.attributes.strikethrough;
    if (!anyStruck) return laidOut(l.text());
    std::string text;
    std::size_t start = 0;
    bool struck = false;
    for (std::size_t i = 0; i <= attributed->length(); ++i) {
        bool here = i < attributed->length() && attributed->attributesAt(i).strikethrough;
        if (i < attributed->length() && here == struck) continue;
        std::string part = attributed->substring(Range{start, i - start});
        text += struck && !part.empty() ? "~~" + part + "~~" : part;
        start = i;
        struck = here;
    }
    return laidOut(text);
}

// What a passive label reads as: a label the screen names (a figure in a column apart
// from its caption) reads as its name with its text, as a screen reader says it.
std::string readLabel(const Label& l) {
    std::string text = labelText(l);
    const std::string& name = l.accessibilityLabel();
    return name.empty() || name == l.text() || text.empty() ? text : name + ": " + text;
}

// Whether a text is a single sign (a tick box, a star) rather than a name.
bool isSingleSign(const std::string& text) {
    auto first = static_cast<unsigned char>(text.empty() ? 0 : text[0]);
    std::size_t length = first < 0x80 ? 1 : first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : 2;
    return text.size() <= length;
}

// The first name a view shows, depth first.
std::string firstShownText(const View& v) {
    for (const auto& sub : v.subviews()) {
        if (!isShown(*sub)) continue;
        if (auto* l = dynamic_cast<const Label*>(sub.get()); l && !isSingleSign(l->text())) return l->text();
        if (auto t = firstShownText(*sub); !t.empty()) return t;
    }
    return {};
}

// The text of the row or cell a view belongs to, which says what its photo shows.
std::string rowTextAround(const View& v) {
    for (const View* p = v.superview(); p; p = p->superview())
        if (dynamic_cast<const TableViewCell*>(p) || dynamic_cast<const CollectionViewCell*>(p)) {
            std::string text = firstShownText(*p);
            return text.empty() ? p->accessibilityLabel() : text;
        }
    return {};
}

// What a person calls a picture element: the label the app gave it, else its picture; a
// photo the app did not name (or the stand-in shown while it loads) reads as the row
// it stands in.
std::string pictureName(const View& v, const Image* image) {
    if (!v.accessibilityLabel().empty()) return v.accessibilityLabel();
    if (!image) return "";
    std::string words = pictureWords(*image);
    if (words == "photo" || words == "placeholder")
        if (auto what = rowTextAround(v); !what.empty()) return "photo of " + what;
    return "picture " + words;
}

// Whether touches reach the view at all (a view that ignores them takes no action).
bool receivesTouches(const View& v) {
    for (const View* p = &v; p; p = p->superview())
        if (!p->isUserInteractionEnabled()) return false;
    return true;
}

// Views printed as one unit; their insides are not walked.
bool isAtom(View& v) {
    return as<ContentDescription>(v) || as<Label>(v) || as<Button>(v) || as<TextField>(v) || as<TextView>(v) || as<Switch>(v) ||
           as<SegmentedControl>(v) || as<Slider>(v) || as<TableView>(v) || as<ImageView>(v) ||
           as<PageControl>(v) || as<ProgressView>(v) || as<PickerView>(v) || as<DatePicker>(v) ||
           as<CollectionView>(v) || as<WebView>(v);
}

// Drawn by their own sections, never as part of a screen's views.
bool isChrome(View& v) {
    return as<NavigationBar>(v) || as<TabBar>(v) || as<ProgressOverlay>(v) || as<AlertView>(v) || as<ActionSheet>(v);
}

// The nearest scroll view the view lies in: what it can be scrolled into sight by.
const ScrollView* enclosingScrollView(const View& v) {
    for (const View* p = v.superview(); p; p = p->superview())
        if (auto* s = dynamic_cast<const ScrollView*>(p)) return s;
    return nullptr;
}

std::string percent(double v) {
    std::ostringstream s;
    s << static_cast<int>(v * 100 + 0.5) << "%";
    return s.str();
}

std::string number(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

std::string withoutColon(std::string caption) {
    for (const char* colon : {":", "："})
        if (caption.ends_with(colon)) caption.erase(caption.size() - std::string_view(colon).size());
    return caption;
}

struct Atom {
    View* view;
    Rect frame;
    bool tapArea;      // a plain view with a tap gesture: numbered, and its insides walked too
    std::string note;  // no view: a note printed in the view's place
    bool holds = false;  // a tap area with other things to act on or read inside it
    // A view describing its content, in a row that reads its text: only what acts in it
    // beside that text (its links) prints, under the row.
    bool actsOnly = false;
    // The page (a scroll view whose content is taller than itself) the view lies in, and
    // the page it floats over (a bar pinned over the page's lower edge): content passes
    // under what floats, so the two never share a line.
    const View* page = nullptr;
    const View* over = nullptr;
};

// The page a view scrolls with: its nearest enclosing scroll view whose content is taller
// than the scroll view itself.
const ScrollView* pageOf(const View& v) {
    for (const View* p = v.superview(); p; p = p->superview())
        if (auto* s = dynamic_cast<const ScrollView*>(p); s && s->contentSize().height > s->bounds().height()) return s;
    return nullptr;
}

bool overlaps(const Rect& a, const Rect& b) {
    return a.x() < b.maxX() && b.x() < a.maxX() && a.y() < b.maxY() && b.y() < a.maxY();
}

// What a field shows beside it: its caption and a hint laid over it.
struct FieldDetails {
    std::string caption, hint;
};

class Builder {
public:
    Builder(Window& window, TextRenderer::Options options) : window_(window), options_(options) {}

    Rendering build() {
        ViewController* top = window_.topViewController();
        if (top && top->isViewLoaded()) {
            auto over = viewsOver(*top->view());
            std::size_t cover = coverIndex(over);
            if (cover < over.size()) {
                // A menu over the whole window: nothing beneath it can be seen or touched.
                std::vector<Atom> atoms;
                for (std::size_t i = cover; i < over.size(); ++i) collect(*over[i], atoms);
                renderAtoms(std::move(atoms), 0);
            } else {
                navigationBar(*top);
                // A tab whose subsystem has not registered its screens holds a bare screen.
                if (typeid(*top) == typeid(ViewController) && top->title().empty() && top->view()->subviews().empty())
                    line(0, "(this screen is not built yet)");
                body(*top->view());
                std::vector<Atom> atoms;
                for (View* v : over) collect(*v, atoms);
                renderAtoms(std::move(atoms), 0);
                inputViews();
                toolbar(*top);
            }
            overlays();
            alert();
            if (cover >= over.size()) tabBar(*top);
        } else {
            std::vector<Atom> atoms;
            for (const auto& sub : window_.subviews()) collect(*sub, atoms);
            renderAtoms(atoms, 0);
            overlays();
            alert();
        }
        rendering_.text = out_.str();
        return std::move(rendering_);
    }

private:
    // ---- output -------------------------------------------------------------------
    int add(ScreenElement e) {
        if (rowBeingRead_.list && e.kind != Kind::Row && e.rowList.expired()) {
            e.rowList = rowBeingRead_.list->weak_from_this();
            e.indexPath = rowBeingRead_.path;
            e.rowText = rowBeingRead_.text;
        }
        if (e.kind == Kind::Row) e.rowText = e.text;
        e.onSheet = e.onSheet || readingSheet_ || onModalView(e.view.lock().get());
        e.onAlert = e.onAlert || readingAlert_;
        e.number = ++counter_;
        rendering_.elements.push_back(std::move(e));
        return counter_;
    }
    static bool onModalView(const View* v) {
        for (; v; v = v->superview())
            if (v->isAccessibilityViewModal()) return true;
        return false;
    }
    // Listed for actions that take it, but shown without a number: it takes no tap.
    void addUnnumbered(ScreenElement e) {
        e.onSheet = e.onSheet || readingSheet_ || onModalView(e.view.lock().get());
        e.onAlert = e.onAlert || readingAlert_;
        e.number = 0;
        rendering_.elements.push_back(std::move(e));
    }
    static std::string tag(int n) { return "[" + std::to_string(n) + "] "; }
    // Texts come from the server: control characters are shown, never sent to the terminal.
    void line(int indent, const std::string& text) {
        out_ << std::string(indent, ' ') << Text::visibleControls(text) << '\n';
    }
    // Multi-line texts continue on indented lines.
    void textLines(int indent, const std::string& first, const std::string& text) {
        std::istringstream in(text);
        std::string part;
        bool head = true;
        while (std::getline(in, part)) {
            line(head ? indent : indent + 2, head ? first + part : part);
            head = false;
        }
        if (head) line(indent, first);
    }
    ScreenElement element(Kind kind, View& v, std::string text) {
        ScreenElement e;
        e.kind = kind;
        e.view = v.weak_from_this();
        e.text = std::move(text);
        return e;
    }

    // ---- collecting views ------------------------------------------------------------
    enum class Side { In, Left, Right, Above, Below };
    Side sideOf(const Rect& f) const {
        double width = window_.bounds().width(), height = window_.bounds().height();
        if (f.width() > 0 && width > 0 && f.maxX() <= 0) return Side::Left;
        if (f.width() > 0 && width > 0 && f.x() >= width) return Side::Right;
        if (f.height() > 0 && height > 0 && f.maxY() <= 0) return Side::Above;
        if (f.height() > 0 && height > 0 && f.y() >= height) return Side::Below;
        return Side::In;
    }

    // Whether the view is out of sight: past the window's sides, or above or below it
    // with no scroll view to bring it in (a panel waiting below the screen's edge).
    bool outOfSight(View& v, const Rect& f, std::vector<Atom>& atoms) {
        Side side = sideOf(f);
        if (side == Side::In) return false;
        const ScrollView* scroll = enclosingScrollView(v);
        if (side == Side::Above || side == Side::Below) return !scroll;
        // Past the right edge of a row that scrolls sideways: say there is more (a paged
        // view says which page it shows by its own page control).
        if (side == Side::Right && scroll && !scroll->isPagingEnabled() &&
            scroll->contentSize().width > scroll->bounds().width() &&
            hinted_.insert(scroll).second)
            atoms.push_back({nullptr, Rect(window_.bounds().width(), f.y(), 0, f.height()), false, "(→ more)"});
        return true;
    }

    void collect(View& v, std::vector<Atom>& atoms) {
        if (!isShown(v) || isChrome(v)) return;
        Rect f = v.frameInWindow();
        if (isAtom(v)) {
            if (!outOfSight(v, f, atoms)) atoms.push_back({&v, f, false, {}});
            return;
        }
        std::optional<std::size_t> area;
        if (takesTaps(v) && !outOfSight(v, f, atoms)) {
            area = atoms.size();
            atoms.push_back({&v, f, true, {}});
            // The label an area is named by is said with the area, not again beside it.
            if (const Label* name = firstLabel(v); name && (v.accessibilityLabel().empty() || v.accessibilityLabel() == name->text()))
                taken_.insert(name);
        }
        for (const auto& sub : v.subviews()) collect(*sub, atoms);
        // Texts and pictures are what the area shows (its name); something else inside to act
        // on makes it an area behind things, such as a form that ends the typing on a tap.
        if (area)
            for (std::size_t i = *area + 1; i < atoms.size() && !atoms[*area].holds; ++i) {
                View* inside = atoms[i].view;
                atoms[*area].holds = inside && !as<ImageView>(*inside) && !as<Label>(*inside) &&
                                     !as<PageControl>(*inside);
            }
    }

    // Reading order: lines by their vertical place (a view whose middle lies within
    // the first view of a line joins it), each line from left to right.
    static std::vector<std::vector<Atom>> lines(std::vector<Atom> atoms) {
        seatBadges(atoms);
        std::stable_sort(atoms.begin(), atoms.end(), [](const Atom& a, const Atom& b) {
            if (a.frame.y() != b.frame.y()) return a.frame.y() < b.frame.y();
            return a.frame.x() < b.frame.x();
        });
        std::vector<std::vector<Atom>> out;
        for (auto& a : atoms) {
            if (!out.empty()) {
                const Rect& first = out.back().front().frame;
                double mid = a.frame.midY();
                // A list takes nothing into its line: what floats over it (a sheet, a
                // dimmed area) reads on lines of its own.
                const View* lead = out.back().front().view;
                const bool list = lead && dynamic_cast<const TableView*>(lead);
                // Nor does an area one can tap take in what lies inside it (a form that ends
                // the typing on a tap beside its fields): its insides keep their own lines.
                const bool holds = out.back().front().holds && a.view && a.view->isDescendantOf(lead);
                const Atom& head = out.back().front();
                const bool apart = (a.over && a.over == head.page) || (head.over && head.over == a.page);
                if (!list && !holds && !apart && first.height() > 0 && a.frame.height() > 0 && mid >= first.y() &&
                    mid < first.maxY()) {
                    out.back().push_back(a);
                    continue;
                }
            }
            out.push_back({a});
        }
        for (auto& l : out)
            std::stable_sort(l.begin(), l.end(), [](const Atom& a, const Atom& b) { return a.frame.x() < b.frame.x(); });
        // An area that holds what it lies under is read after it, so what lies inside keeps
        // its numbers whether or not the area takes taps just now.
        std::stable_partition(out.begin(), out.end(), [](const std::vector<Atom>& line) { return !line.front().holds; });
        return out;
    }

    // A button laid over the edge of a picture one can tap or that has a name (the delete
    // badge on a thumbnail's corner) reads on the picture's line, right after it, as it is
    // seen: it belongs to that picture, not to a row of badges above the pictures.
    static void seatBadges(std::vector<Atom>& atoms) {
        for (auto& badge : atoms) {
            if (!badge.view || badge.tapArea || !as<Button>(*badge.view)) continue;
            const Rect& b = badge.frame;
            const Point middle{b.midX(), b.midY()};
            for (const auto& picture : atoms) {
                View* v = picture.view;
                if (!v || !as<ImageView>(*v) || (!takesTaps(*v) && v->accessibilityLabel().empty())) continue;
                const Rect& p = picture.frame;
                const bool wholly = b.x() >= p.x() && b.maxX() <= p.maxX() && b.y() >= p.y() && b.maxY() <= p.maxY();
                if (!p.contains(middle) || wholly || p.width() * p.height() <= b.width() * b.height()) continue;
                badge.frame = Rect(b.x(), p.y(), b.width(), p.height());
                break;
            }
        }
    }

    // Marks what floats over a page, or stands below it, and what scrolls in it. A view laid
    // over the page or below it (a bar pinned to the bottom of the screen, a panel slid up
    // over the page) reads after all the page's content, as the person meets it at the end
    // of the page; only one laid over the page's top edge (a header) reads before it.
    static void seatFloaters(std::vector<Atom>& atoms) {
        std::vector<const ScrollView*> pages;
        for (auto& a : atoms) {
            if (!a.view) continue;
            const ScrollView* page = pageOf(*a.view);
            a.page = page;
            if (page && std::find(pages.begin(), pages.end(), page) == pages.end()) pages.push_back(page);
        }
        for (const ScrollView* page : pages) {
            const Rect shown = page->frameInWindow();
            const double contentEnd = shown.y() - page->contentOffset().y + page->contentSize().height;
            for (auto& a : atoms) {
                if (!a.view || a.page == page || a.view->isDescendantOf(page)) continue;
                // The view laid beside the page that holds this one: it floats as a whole.
                const View* laid = a.view;
                while (laid->superview() && !page->isDescendantOf(laid->superview())) laid = laid->superview();
                const Rect f = laid->frameInWindow();
                const bool below = f.y() >= shown.maxY() && f.x() < shown.maxX() && shown.x() < f.maxX();
                if (!below && !overlaps(f, shown)) continue;
                a.over = page;
                // Past the content's end, whatever the page's scroll: one scrolled to its
                // end (or past it, its content since grown shorter) has content under it too.
                if (f.y() > shown.y() + 1) a.frame.origin.y += contentEnd - shown.y();
            }
        }
    }

    // A label the screen names by its caption (a figure in a ring, a price above its
    // caption) reads as that name with its text; the caption beside it is then not read
    // a second time.
    void takeNamingCaptions(const std::vector<Atom>& atoms) {
        for (const auto& a : atoms) {
            auto* figure = a.view ? as<Label>(*a.view) : nullptr;
            if (!figure || a.tapArea || takesTaps(*figure) || labelText(*figure).empty()) continue;
            const std::string name = withoutColon(figure->accessibilityLabel());
            if (name.empty() || name == figure->text()) continue;
            for (const auto& b : atoms) {
                auto* caption = b.view ? as<Label>(*b.view) : nullptr;
                if (!caption || caption == figure || takesTaps(*caption) || caption->superview() != figure->superview() ||
                    !caption->accessibilityLabel().empty() || withoutColon(caption->text()) != name)
                    continue;
                taken_.insert(caption);
            }
        }
    }

    static void sortAtoms(std::vector<Atom>& atoms) {
        std::vector<Atom> sorted;
        for (auto& l : lines(std::move(atoms))) sorted.insert(sorted.end(), l.begin(), l.end());
        atoms = std::move(sorted);
    }

    // What `fn` prints, instead of printing it.
    template <class F>
    std::string captured(F&& fn) {
        std::ostringstream keep;
        std::swap(keep, out_);
        fn();
        std::swap(keep, out_);
        return keep.str();
    }

    // Views that sit side by side and each print on one line (a caption and its value,
    // an item and its amount) print as one line.
    void renderAtoms(std::vector<Atom> atoms, int indent) {
        takeNamingCaptions(atoms);
        pairFields(atoms);
        seatFloaters(atoms);
        for (auto& l : lines(std::move(atoms))) {
            if (l.size() == 1) {
                renderAtom(l.front(), indent);
                continue;
            }
            std::vector<std::string> parts;
            bool inlineOnly = true;
            for (const auto& a : l) {
                std::string text = captured([&] { renderAtom(a, 0); });
                if (text.empty()) continue;
                if (std::count(text.begin(), text.end(), '\n') != 1) inlineOnly = false;
                parts.push_back(std::move(text));
            }
            if (!inlineOnly) {
                for (const auto& p : parts) {
                    std::istringstream in(p);
                    for (std::string part; std::getline(in, part);) out_ << std::string(indent, ' ') << part << '\n';
                }
                continue;
            }
            std::string joined;
            for (auto& p : parts) joined += (joined.empty() ? "" : " · ") + p.substr(0, p.size() - 1);
            if (!joined.empty()) out_ << std::string(indent, ' ') << joined << '\n';
        }
    }

    // ---- fields and what stands beside them --------------------------------------------
    // A field's caption: its own left view's text, else its accessibility label.
    static std::string ownCaption(TextField& f) {
        if (f.leftViewMode() != TextFieldViewMode::Never && f.leftView() && isShown(*f.leftView()))
            if (auto* l = dynamic_cast<Label*>(f.leftView().get()); l && !l->text().empty()) return l->text();
        return f.accessibilityLabel();
    }

    // Whether `v` lies in the field's own group: its superview, or the cell whose content
    // holds the field, so a view merely passing behind it is no hint.
    static bool besideField(const View& v, const View& f) {
        const View* group = f.superview();
        if (group && dynamic_cast<const TableViewCell*>(group->superview())) group = group->superview();
        for (const View* p = v.superview(); p; p = p->superview())
            if (p == group) return true;
        return false;
    }

    // How far above a text view its caption may stand.
    static constexpr double kCaptionGap = 12;

    // Pairs each field and text view among `atoms` with the label beside it on its left
    // (its caption, when it has none of its own; for a text view, else the label right
    // above it, as a form heads a box of several lines) and a label laid over it (a
    // hint); the labels so taken print with the field, not on their own.
    void pairFields(const std::vector<Atom>& atoms) {
        for (const auto& a : atoms) {
            View* input = a.view;
            auto* f = input ? as<TextField>(*input) : nullptr;
            auto* t = input && !f ? as<TextView>(*input) : nullptr;
            if (t && !t->isEditable()) t = nullptr;
            if ((!f && !t) || fields_.count(input)) continue;
            FieldDetails d;
            d.caption = f ? ownCaption(*f) : t->accessibilityLabel();
            const Rect& F = a.frame;
            const Atom* caption = nullptr;
            const Atom* above = nullptr;
            for (const auto& b : atoms) {
                auto* l = b.view ? as<Label>(*b.view) : nullptr;
                if (!l || l->text().empty() || b.tapArea || takesTaps(*b.view) || taken_.count(l) || !besideField(*l, *input))
                    continue;
                const Rect& L = b.frame;
                bool sameRow = L.midY() >= F.y() && L.midY() < F.maxY();
                if (!sameRow) {
                    bool overIt = L.maxY() <= F.y() + 1 && F.y() - L.maxY() <= kCaptionGap && L.x() < F.maxX() &&
                                  L.maxX() > F.x();
                    if (overIt && (!above || L.maxY() > above->frame.maxY())) above = &b;
                    continue;
                }
                if (L.x() < F.maxX() && L.maxX() > F.x() + 1) {
                    if (d.hint.empty()) {
                        d.hint = l->text();
                        taken_.insert(l);
                    }
                } else if (d.caption.empty() && L.maxX() <= F.x() + 1 && (!caption || L.maxX() > caption->frame.maxX())) {
                    caption = &b;
                }
            }
            if (!caption && d.caption.empty() && above && t && nothingBetween(atoms, *above, a))
                caption = above;
            if (caption) {
                d.caption = as<Label>(*caption->view)->text();
                taken_.insert(caption->view);
            }
            fields_[input] = d;
        }
    }

    // Whether no other view lies between `upper` and `lower` where they face each other.
    static bool nothingBetween(const std::vector<Atom>& atoms, const Atom& upper, const Atom& lower) {
        const Rect &U = upper.frame, &L = lower.frame;
        for (const auto& c : atoms) {
            if (&c == &upper || &c == &lower || !c.view) continue;
            const Rect& C = c.frame;
            if (C.midY() >= U.maxY() && C.midY() <= L.y() && C.x() < L.maxX() && C.maxX() > L.x()) return false;
        }
        return true;
    }

    // The mark a field shows on its right (a check, a cross), where the app names it.
    static std::string markOf(TextField& f) {
        const ViewPtr& right = f.rightView();
        if (f.rightViewMode() == TextFieldViewMode::Never || !right || !isShown(*right) || right->frame().width() <= 0)
            return {};
        if (auto* iv = dynamic_cast<ImageView*>(right.get()); iv && !iv->image()) return {};
        return right->accessibilityLabel();
    }

    void field(TextField& f, int indent) {
        FieldDetails d = fields_.count(&f) ? fields_[&f] : FieldDetails{ownCaption(f), {}};
        std::string caption = withoutColon(d.caption);
        // Named by its caption, else by what it asks for (a name that stays once it is
        // typed into), else by what it holds.
        std::string name = !caption.empty() ? caption : !f.placeholder().empty() ? f.placeholder() : f.text();
        ScreenElement e = element(Kind::Field, f, name);
        e.shows = f.text().empty() ? f.placeholder() : f.displayText();
        int n = add(std::move(e));
        std::string shown = f.text().empty() && !f.placeholder().empty() ? "(" + f.placeholder() + ")"
                                                                        : "\"" + f.displayText() + "\"";
        std::string text = tag(n) + (caption.empty() ? "field: " : "field " + caption + ": ") + shown;
        if (auto mark = markOf(f); !mark.empty()) text += " " + mark;
        if (!f.isEnabled()) text += " (disabled)";
        if (f.isEditing()) text += " (editing)";
        if (!d.hint.empty()) text += " — " + d.hint;
        line(indent, text);
    }

    // The first text a plain view shows, to name a tap area.
    static std::string firstText(View& v) {
        const Label* l = firstLabel(v);
        return l ? l->text() : std::string();
    }
    static const Label* firstLabel(View& v) {
        for (const auto& sub : v.subviews()) {
            if (!isShown(*sub)) continue;
            if (auto* l = as<Label>(*sub); l && !l->text().empty()) return l;
            if (auto* l = firstLabel(*sub)) return l;
        }
        return nullptr;
    }
    // The first picture in sight that a plain view shows, by its name; the picture is
    // then said with the area and not again on its own.
    std::string firstPicture(View& v) {
        for (const auto& sub : v.subviews()) {
            if (!isShown(*sub) || sideOf(sub->frameInWindow()) != Side::In) continue;
            if (auto* iv = as<ImageView>(*sub); iv && (iv->image() || !sub->accessibilityLabel().empty())) {
                namedPictures_.insert(sub.get());
                return pictureName(*sub, iv->image().get());
            }
            if (auto* b = as<Button>(*sub); b && b->currentImage()) return pictureName(*sub, b->currentImage().get());
            if (auto t = firstPicture(*sub); !t.empty()) return t;
        }
        return {};
    }

    void renderAtom(const Atom& a, int indent) {
        if (!a.view) {
            line(indent, a.note);
            return;
        }
        View& v = *a.view;
        if (a.tapArea) {
            std::string name = v.accessibilityLabel();
            if (name.empty()) name = firstText(v);
            std::string shown = name;
            if (name.empty()) shown = name = firstPicture(v);
            if (shown.empty()) shown = "area";
            int n = add(element(Kind::Tappable, v, name));
            line(indent, tag(n) + "tap: " + shown);
            return;
        }
        if (auto* d = as<ContentDescription>(v)) {
            described(v, *d, indent, a.actsOnly);
        } else if (auto* l = as<Label>(v)) {
            if (taken_.count(l)) return;
            if (takesTaps(v)) {
                int n = add(element(Kind::Tappable, v, l->text()));
                textLines(indent, tag(n) + "tap: ", labelText(*l));
            } else if (!l->text().empty()) {
                textLines(indent, "", readLabel(*l));
            }
        } else if (auto* b = as<Button>(v)) {
            std::string title = buttonTitle(*b);
            std::string flags;
            if (!b->isEnabled()) flags += " (disabled)";
            if (b->isSelected()) flags += " (selected)";
            if (!receivesTouches(v)) {  // shown, but nothing to press
                line(indent, title + flags);
                return;
            }
            int n = add(element(Kind::Button, v, title));
            line(indent, tag(n) + "button: " + title + flags);
        } else if (auto* f = as<TextField>(v)) {
            field(*f, indent);
        } else if (auto* t = as<TextView>(v)) {
            if (t->isEditable()) {
                FieldDetails d = fields_.count(t) ? fields_[t] : FieldDetails{t->accessibilityLabel(), {}};
                const std::string label = withoutColon(d.caption);
                const std::string hint = d.hint.empty() ? "" : " — " + d.hint;
                int n = add(element(Kind::TextView, v, label.empty() ? t->text() : label));
                if (t->text().empty() && !t->placeholder().empty() && !t->isEditing())
                    line(indent, tag(n) + (label.empty() ? "text: (" : "text " + label + ": (") + t->placeholder() + ")" +
                                     hint);
                else
                    textLines(indent, tag(n) + (label.empty() ? "text: \"" : "text " + label + ": \""),
                              t->text() + "\"" + (t->isEditing() ? " (editing)" : "") + hint);
            } else if (!t->text().empty()) {
                textLines(indent, "", t->text());
            }
        } else if (auto* s = as<Switch>(v)) {
            std::string name = s->accessibilityLabel();
            int n = add(element(Kind::Switch, v, name.empty() ? (s->isOn() ? "on" : "off") : name));
            line(indent, tag(n) + "switch: " + (name.empty() ? "" : name + " ") + (s->isOn() ? "on" : "off") +
                             (s->isEnabled() ? "" : " (disabled)"));
        } else if (auto* seg = as<SegmentedControl>(v)) {
            std::string text = "segments:";
            for (std::size_t i = 0; i < seg->numberOfSegments(); ++i) {
                ScreenElement e = element(Kind::Segment, v, seg->titleForSegmentAtIndex(i));
                e.index = i;
                std::string title = e.text;
                int n = add(std::move(e));
                bool selected = seg->selectedSegmentIndex() == static_cast<int>(i);
                text += (i ? " | " : " ") + tag(n) + (selected ? "*" + title + "*" : title);
            }
            if (!seg->isEnabled()) text += " (disabled)";
            line(indent, text);
        } else if (auto* sl = as<Slider>(v)) {
            // A slider a screen names reads and answers by its name.
            const std::string& name = v.accessibilityLabel();
            int n = add(element(Kind::Slider, v, name.empty() ? number(sl->value()) : name));
            line(indent, tag(n) + "slider" + (name.empty() ? "" : " " + name) + ": " + number(sl->value()));
        } else if (auto* tv = as<TableView>(v)) {
            table(*tv, indent);
        } else if (auto* iv = as<ImageView>(v)) {
            // Pictures one can tap (a header photo) are numbered; others are named only
            // where the screen names them or marks them as content.
            const Image* image = iv->image().get();
            if (namedPictures_.count(&v)) return;
            if (takesTaps(v)) {
                std::string name = pictureName(v, image);
                if (name.empty()) name = "photo";
                int n = add(element(Kind::Tappable, v, name));
                // A picture the screen names that still shows the stand-in says so: a
                // person sees the grey box, not the photo.
                const bool standIn = image && !v.accessibilityLabel().empty() && pictureWords(*image) == "placeholder";
                line(indent, tag(n) + "tap: " + name + (standIn ? " (placeholder)" : ""));
            } else if (!v.accessibilityLabel().empty()) {
                line(indent, v.accessibilityLabel());
            } else if (!v.accessibilityIdentifier().empty() && image) {
                line(indent, "picture: " + pictureWords(*image));
            }
        } else if (auto* pc = as<PageControl>(v)) {
            if (pc->numberOfPages() > 1)
                line(indent, "page " + std::to_string(pc->currentPage() + 1) + "/" + std::to_string(pc->numberOfPages()));
        } else if (auto* pv = as<ProgressView>(v)) {
            line(indent, "progress: " + percent(pv->progress()));
        } else if (auto* p = as<PickerView>(v)) {
            picker(*p, indent);
        } else if (auto* dp = as<DatePicker>(v)) {
            datePicker(*dp, indent);
        } else if (auto* c = as<CollectionView>(v)) {
            collection(*c, indent);
        } else if (auto* w = as<WebView>(v)) {
            web(*w, indent);
        }
    }

    void described(View& v, ContentDescription& d, int indent, bool actsOnly = false) {
        std::size_t index = 0;
        for (const auto& parts : d.describeContent()) {
            const auto acting = std::count_if(parts.begin(), parts.end(), [](const auto& p) { return p.actionable; });
            // Beside the row's text: the lines that name something to act on (a link), not
            // those standing for the text itself.
            if (actsOnly && (acting == 0 || parts.size() == 1)) {
                index += static_cast<std::size_t>(acting);
                continue;
            }
            std::string text;
            for (const auto& part : parts) {
                std::string shown = part.text;
                if (part.actionable) {
                    ScreenElement e = element(Kind::Part, v, part.name.empty() ? part.text : part.name);
                    e.index = index++;
                    shown = tag(add(std::move(e))) + shown;
                }
                text += (text.empty() ? "" : " ") + shown;
            }
            line(indent, text);
        }
    }

    // The field being edited whose input view holds `v` (the field a picker serves).
    static TextField* servedField(View& root, const View& v) {
        if (auto* f = as<TextField>(root); f && f->isEditing() && f->inputView())
            for (const View* p = &v; p; p = p->superview())
                if (p == f->inputView().get()) return f;
        for (const auto& sub : root.subviews())
            if (auto* f = servedField(*sub, v)) return f;
        return nullptr;
    }

    // A picker reads as the field it serves, else as the name the screen gave it; its
    // identifier is the program's, not a person's.
    std::string pickerName(View& p) {
        if (auto* f = servedField(window_, p)) {
            std::string caption = withoutColon(fields_.count(f) ? fields_[f].caption : ownCaption(*f));
            if (!caption.empty()) return caption;
            if (!f->placeholder().empty()) return f->placeholder();
        }
        return p.accessibilityLabel();
    }

    void picker(PickerView& p, int indent) {
        std::string name = pickerName(p);
        int n = add(element(Kind::Picker, p, name));
        line(indent, tag(n) + "picker" + (name.empty() ? "" : " " + name));
        for (std::size_t c = 0; c < p.numberOfComponents(); ++c) {
            std::string text = "wheel " + std::to_string(c) + ":";
            int selected = p.selectedRowInComponent(c);
            for (std::size_t r = 0; r < p.numberOfRowsInComponent(c); ++r) {
                std::string title = p.titleForRow(r, c);
                text += (r ? " | " : " ") + (static_cast<int>(r) == selected ? "*" + title + "*" : title);
            }
            line(indent + 2, text);
        }
    }

    void datePicker(DatePicker& p, int indent) {
        if (p.datePickerMode() == DatePicker::Mode::CountDownTimer) {
            int n = add(element(Kind::DatePicker, p, number(p.countDownDuration())));
            line(indent, tag(n) + "timer: " + number(p.countDownDuration() / 60) + " min");
            return;
        }
        DateFormatter shown(TextRenderer::datePattern(p), std::nullopt, p.timeZone());
        std::string value = shown.format(p.date());
        std::string name = pickerName(p);
        int n = add(element(Kind::DatePicker, p, name.empty() ? value : name));
        std::string text = tag(n) + "date picker" + (name.empty() ? "" : " " + name) + ": " + value;
        if (p.minimumDate() || p.maximumDate())
            text += " (" + (p.minimumDate() ? shown.format(*p.minimumDate()) : std::string()) + " … " +
                    (p.maximumDate() ? shown.format(*p.maximumDate()) : std::string()) + ")";
        if (!p.isEnabled()) text += " (disabled)";
        line(indent, text);
    }

    void collection(CollectionView& c, int indent) {
        std::string id = c.accessibilityIdentifier();
        addUnnumbered(element(Kind::Table, c, id));
        int inner = indent;
        if (!id.empty() && id.find_first_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string::npos) {
            line(indent, id);  // a name a person reads
            inner += 2;
        }
        std::size_t total = 0, printed = 0;
        for (std::size_t s = 0; s < c.numberOfSections(); ++s) total += c.numberOfItemsInSection(s);
        auto print = [&](IndexPath path) {
            auto cell = c.cellForItemAtIndexPath(path);
            if (!cell || !isShown(*cell)) return;
            ScreenElement e = element(Kind::Item, c, {});
            e.indexPath = path;
            std::vector<Atom> controls;
            e.text = groupTexts(*cell->contentView(), controls);
            std::string text = e.text;
            int item = add(std::move(e));
            line(inner, tag(item) + text);
            for (const auto& a : controls) renderAtom(a, inner + 4);
            ++printed;
        };
        const auto visible = c.indexPathsForVisibleItems();
        if (options_.wholeLists && total > visible.size()) {
            // Every item, each scrolled into view in turn; the list is put back where it was.
            const Point start = c.contentOffset();
            for (std::size_t s = 0; s < c.numberOfSections(); ++s)
                for (std::size_t i = 0; i < c.numberOfItemsInSection(s); ++i) {
                    const IndexPath path = IndexPath::forItem(i, s);
                    if (!c.cellForItemAtIndexPath(path)) c.scrollToItemAtIndexPath(path, false);
                    print(path);
                }
            c.setContentOffset(start);
            return;
        }
        for (const auto& path : visible) print(path);
        if (total <= printed) return;
        std::size_t first = 0;
        if (!visible.empty()) {
            for (std::size_t s = 0; s < visible.front().section; ++s) first += c.numberOfItemsInSection(s);
            first += visible.front().row;
        }
        const bool across = c.layout().scrollDirection == CollectionViewFlowLayout::ScrollDirection::Horizontal;
        outOfSight(inner, std::min(first, total - printed), total - printed, "items", across);
    }

    // Which way the `unseen` entries out of sight lie, `before` of them ahead of those in
    // view (above, or to the left of a list that runs across), so a person knows where
    // to scroll.
    void outOfSight(int indent, std::size_t before, std::size_t unseen, const std::string& entries, bool across = false) {
        const std::size_t after = unseen - before;
        const std::string back = across ? " to the left" : " above", on = across ? " to the right" : " below";
        const std::string where = before && after ? std::to_string(before) + " " + entries + back + ", " +
                                                        std::to_string(after) + on
                                  : before ? std::to_string(before) + " more " + entries + back
                                           : std::to_string(after) + " more " + entries + on;
        line(indent, "(" + where + ": more, or show all)");
    }

    void web(WebView& w, int indent) {
        if (!w.text().empty()) textLines(indent, "", w.text());
        // Pictures a page gives one name ("點擊下載" for each) are told apart by their place
        // among them, as a carousel's photos are: "點擊下載 1/2", "點擊下載 2/2".
        std::map<std::string, std::size_t> sharing, seen;
        for (const auto& link : w.links())
            if (!link.script.empty()) ++sharing[link.text];
        for (std::size_t i = 0; i < w.links().size(); ++i) {
            const WebView::Link& link = w.links()[i];
            std::string name = link.text;
            if (!link.script.empty() && sharing[name] > 1)
                name += " " + std::to_string(++seen[link.text]) + "/" + std::to_string(sharing[link.text]);
            ScreenElement e = element(Kind::Link, w, name);
            e.index = i;
            const char* what = link.script.empty() ? "link: " : "picture: ";
            line(indent, tag(add(std::move(e))) + what + name);
        }
        // Views an app placed in the page's scroll area, below or over the page.
        std::vector<Atom> inner;
        for (const auto& sub : w.scrollView()->subviews()) collect(*sub, inner);
        renderAtoms(std::move(inner), indent);
    }

    // What a person sees on a button: its label (for its picture) and its title, else
    // its picture in words.
    static std::string buttonTitle(Button& b) {
        std::string title = b.currentTitle();
        const std::string& label = b.accessibilityLabel();
        if (!label.empty() && label != title) title = title.empty() ? label : label + " " + title;
        if (title.empty() && b.currentImage()) title = "picture " + pictureWords(*b.currentImage());
        if (title.empty() && b.currentBackgroundImage()) title = "picture " + pictureWords(*b.currentBackgroundImage());
        if (title.empty()) title = "unlabelled";
        // A sign the app laid in the button as a picture (an unread dot) reads after its name.
        for (const auto& sub : b.subviews())
            if (auto* iv = dynamic_cast<ImageView*>(sub.get()); iv && isShown(*iv) && iv->image() &&
                                                               isSingleSign(sub->accessibilityLabel()) &&
                                                               !sub->accessibilityLabel().empty())
                title += " " + sub->accessibilityLabel();
        return title;
    }

    // A group such as a cell: its passive texts joined for one line, its controls
    // (anything one can act on) returned to be printed on lines of their own. Captions
    // and hints of the group's fields print with the fields.
    std::string groupTexts(View& container, std::vector<Atom>& controls) {
        std::vector<Atom> atoms;
        for (const auto& sub : container.subviews()) collect(*sub, atoms);
        return groupAtoms(std::move(atoms), controls);
    }
    std::string groupAtoms(std::vector<Atom> atoms, std::vector<Atom>& controls) {
        sortAtoms(atoms);
        takeNamingCaptions(atoms);
        pairFields(atoms);
        std::string texts;
        // A picture inside an area one can tap is said as that area's name, not again here.
        auto insideTapArea = [&atoms](const View& v) {
            for (const auto& a : atoms)
                if (a.tapArea && a.view && a.view != &v)
                    for (const View* p = v.superview(); p; p = p->superview())
                        if (p == a.view) return true;
            return false;
        };
        for (const auto& a : atoms) {
            if (!a.view) continue;
            View& v = *a.view;
            std::string text;
            if (a.tapArea || takesTaps(v)) {
                controls.push_back(a);
                continue;
            }
            if (as<ImageView>(v) && insideTapArea(v)) continue;
            if (auto* l = as<Label>(v)) text = taken_.count(l) ? "" : readLabel(*l);
            else if (auto* t = as<TextView>(v); t && !t->isEditable()) {
                text = t->text();
                if (auto* d = as<ContentDescription>(v); d && hasLinks(*d)) {
                    Atom links = a;
                    links.actsOnly = true;
                    controls.push_back(links);
                }
            }
            else if (auto* iv = as<ImageView>(v))
                text = !v.accessibilityLabel().empty()                              ? v.accessibilityLabel()
                       : v.accessibilityIdentifier().empty() || !iv->image() ? ""
                                                                              : "picture: " + pictureWords(*iv->image());
            else if (!as<PageControl>(v) && !as<ProgressView>(v)) {
                controls.push_back(a);
                continue;
            }
            for (char& c : text)
                if (c == '\n') c = ' ';
            if (!text.empty()) texts += (texts.empty() ? "" : " · ") + text;
        }
        return texts;
    }

    // Views the screen laid on a list itself (an offline cover with its reload button),
    // apart from the list's own parts: rows, headers, footers, edges and refresh controls.
    static std::vector<View*> laidOnList(TableView& t) {
        std::set<const View*> own{t.tableHeaderView().get(), t.tableFooterView().get(), t.backgroundView().get()};
        for (std::size_t s = 0; s < t.numberOfSections(); ++s) {
            own.insert(t.headerViewForSection(s).get());
            own.insert(t.footerViewForSection(s).get());
        }
        std::vector<View*> laid;
        for (const auto& sub : t.subviews())
            if (!own.count(sub.get()) && !as<TableViewCell>(*sub) && !as<RefreshControl>(*sub) && isShown(*sub))
                laid.push_back(sub.get());
        return laid;
    }

    // Whether an opaque view hides the whole of what the list shows.
    static bool hidesList(View& v, TableView& t) {
        if (v.backgroundColor().a < 0.9) return false;
        const Rect shown = t.bounds();
        const Rect f = v.frame();
        return f.x() <= shown.x() && f.maxX() >= shown.maxX() && f.y() <= shown.y() && f.maxY() >= shown.maxY();
    }

    // Whether a described text holds something to act on beside the text itself.
    static bool hasLinks(const ContentDescription& d) {
        for (const auto& parts : d.describeContent())
            if (parts.size() > 1 && std::any_of(parts.begin(), parts.end(), [](const auto& p) { return p.actionable; }))
                return true;
        return false;
    }

    void table(TableView& t, int indent) {
        addUnnumbered(element(Kind::Table, t, t.accessibilityIdentifier()));
        int inner = indent;
        const auto laid = laidOnList(t);
        std::vector<Atom> partly;  // what lies over part of the list reads after its rows
        if (!laid.empty()) {
            std::vector<Atom> atoms;
            for (View* v : laid) collect(*v, atoms);
            // A cover over the whole list is all a person sees of it.
            if (std::any_of(laid.begin(), laid.end(), [&](View* v) { return hidesList(*v, t); })) {
                renderAtoms(std::move(atoms), inner);
                return;
            }
            partly = std::move(atoms);
        }
        if (auto header = RefreshHeader::of(t); header && isShown(*header) && header->isRefreshing())
            line(inner, "(" + header->currentTitle() + ")");
        if (t.tableHeaderView() && isShown(*t.tableHeaderView())) {
            std::vector<Atom> atoms;
            collect(*t.tableHeaderView(), atoms);
            renderAtoms(atoms, inner);
        }
        std::size_t total = 0, printed = 0, above = 0;
        for (std::size_t s = 0; s < t.numberOfSections(); ++s) total += t.numberOfRowsInSection(s);
        // The rows in view; or, for a whole list, every row, each scrolled into view in
        // turn (the list is put back where it was).
        auto visible = t.indexPathsForVisibleRows();
        Point start = t.contentOffset();
        bool moved = false;
        auto print = [&](IndexPath path) {
            auto cell = t.cellForRowAtIndexPath(path);
            if (!cell && options_.wholeLists) {
                t.scrollToRowAtIndexPath(path, TableViewScrollPosition::Top, false);
                moved = true;
                cell = t.cellForRowAtIndexPath(path);
            }
            if (!cell || !isShown(*cell)) {
                // A row the list hides or never shows (of no height) is no row a person can reach.
                if (options_.wholeLists) --total;
                return;
            }
            row(t, *cell, path, inner);
            ++printed;
        };
        for (std::size_t s = 0; s < t.numberOfSections(); ++s) {
            sectionEdge(t.headerTitleForSection(s), t.headerViewForSection(s), inner);
            if (options_.wholeLists) {
                for (std::size_t r = 0; r < t.numberOfRowsInSection(s); ++r) print(IndexPath::forRow(r, s));
            } else {
                for (const auto& path : visible)
                    if (path.section == s) print(path);
            }
            sectionEdge(t.footerTitleForSection(s), t.footerViewForSection(s), inner);
        }
        if (moved) t.setContentOffset(start);
        if (!options_.wholeLists && total > printed) {
            std::size_t first = 0;
            if (!visible.empty()) {
                for (std::size_t s = 0; s < visible.front().section; ++s) first += t.numberOfRowsInSection(s);
                first += visible.front().row;
            }
            above = std::min(first, total - printed);
        }
        if (total > printed) outOfSight(inner, above, total - printed, "rows");
        if (t.tableFooterView() && isShown(*t.tableFooterView())) {
            std::vector<Atom> atoms;
            collect(*t.tableFooterView(), atoms);
            renderAtoms(atoms, inner);
        }
        // The load-more footer speaks only while loading or when nothing more comes.
        if (auto footer = RefreshFooter::of(t); footer && isShown(*footer) && footer->state() != RefreshState::Idle &&
                                                footer->state() != RefreshState::Pulling)
            line(inner, "(" + footer->currentTitle() + ")");
        renderAtoms(std::move(partly), inner);
    }

    // A section's header or footer: its texts between dashes, its buttons and tap
    // areas numbered on lines of their own.
    void sectionEdge(const std::string& title, const ViewPtr& view, int indent) {
        if (!title.empty()) {
            line(indent, "-- " + title + " --");
        } else if (view && isShown(*view)) {
            std::vector<Atom> controls;
            std::string texts = groupTexts(*view, controls);
            if (!texts.empty()) line(indent, "-- " + texts + " --");
            for (const auto& a : controls) renderAtom(a, indent + 2);
        }
    }

    // Whether tapping the row does something: the table takes selections and the cell
    // takes touches, or the list is being edited, or the row can be swiped away.
    static bool rowActs(TableView& t, TableViewCell& cell, IndexPath path) {
        if (t.isEditing()) return true;
        if (t.allowsSelection() && cell.isUserInteractionEnabled()) {
            auto delegate = t.delegate();
            if (!delegate || delegate->shouldHighlightRowAtIndexPath(t, path)) return true;
        }
        auto source = t.dataSource();
        return source && source->canEditRowAtIndexPath(t, path);
    }

    void row(TableView& t, TableViewCell& cell, IndexPath path, int indent) {
        std::string tail;
        switch (cell.accessoryType()) {
            case TableViewCell::AccessoryType::DisclosureIndicator: tail = " >"; break;
            case TableViewCell::AccessoryType::Checkmark: tail = " (checked)"; break;
            case TableViewCell::AccessoryType::DetailDisclosureButton: tail = " (i) >"; break;
            case TableViewCell::AccessoryType::DetailButton: tail = " (i)"; break;
            default: break;
        }
        if (cell.isSelected()) tail += " (selected)";
        // The cell's own views besides its content (a hint laid over a field) belong to it.
        std::vector<Atom> controls;
        std::string text = cellTexts(cell, controls);
        // A row that shows only pictures reads as the name the screen gave it.
        if (text.empty()) text = cell.accessibilityLabel();
        const std::string rowText = text;
        // A row that only holds controls (a form's fields) is not a thing to tap itself.
        if (!text.empty() && rowActs(t, cell, path)) {
            ScreenElement e = element(Kind::Row, t, text);
            e.indexPath = path;
            text = tag(add(std::move(e))) + text;
        }
        int inner = indent + 4;
        if (text.empty() && tail.empty()) inner = indent + 2;
        else line(indent, text + tail);
        if (cell.accessoryView() && isShown(*cell.accessoryView())) collect(*cell.accessoryView(), controls);
        const RowBeingRead outer = std::exchange(rowBeingRead_, RowBeingRead{&t, path, rowText});
        const std::size_t firstInRow = rendering_.elements.size();
        const std::string printed = captured([&] { renderAtoms(controls, inner); });
        out_ << printed;
        rowBeingRead_ = outer;
        // A row of controls only is known by what they show (a field's hint, "[部級主管]").
        if (rowText.empty())
            for (std::size_t i = firstInRow; i < rendering_.elements.size(); ++i)
                if (rendering_.elements[i].rowList.lock().get() == &t) rendering_.elements[i].rowText = printed;
    }

    // A cell's texts and controls: its content, and the views the screen laid on the
    // cell itself beside its content (a hint over a field).
    std::string cellTexts(TableViewCell& cell, std::vector<Atom>& controls) {
        std::vector<Atom> atoms;
        for (const auto& sub : cell.subviews()) {
            if (sub == cell.accessoryView() || sub == cell.backgroundView() || sub == cell.selectedBackgroundView())
                continue;
            collect(*sub, atoms);
        }
        return groupAtoms(std::move(atoms), controls);
    }

    // ---- sections of the screen -----------------------------------------------------------
    void navigationBar(ViewController& top) {
        NavigationController* nav = top.navigationController();
        if (!nav || nav->isNavigationBarHidden()) return;
        NavigationItem& item = top.navigationItem();
        std::vector<std::string> left, right;
        if (nav->showsBackButton()) {
            ScreenElement e;
            e.kind = Kind::BackButton;
            e.text = nav->backButtonTitle();
            e.view = nav->view()->weak_from_this();
            left.push_back(tag(add(e)) + "< " + e.text);
        }
        const Color barTint = nav->navigationBar().tintColor();
        auto barItem = [this, barTint](const BarButtonItemPtr& b) { return barButton(b, barTint); };
        for (const auto& b : item.leftBarButtonItems()) left.push_back(barItem(b));
        std::string title = item.title().empty() ? top.title() : item.title();
        for (const auto& b : item.rightBarButtonItems()) right.push_back(barItem(b));
        std::string text = "==";
        for (const auto& l : left) text += " " + l;
        if (!left.empty()) text += " |";
        if (!title.empty()) text += " " + title;
        if (!right.empty()) text += " |";
        for (const auto& r : right) text += " " + r;
        line(0, text + " ==");
        if (item.titleView() && isShown(*item.titleView())) {
            std::vector<Atom> atoms;
            collect(*item.titleView(), atoms);
            renderAtoms(atoms, 0);
        }
    }

    // `barTint`: the colour the bar gives its items; one tinted otherwise stands out
    // (a kept favourite's star), and the text says so.
    std::string barButton(const BarButtonItemPtr& b, Color barTint) {
        ScreenElement e;
        e.kind = Kind::BarButton;
        e.barItem = b;
        e.text = b->displayTitle();
        Button* button = b->customView() ? dynamic_cast<Button*>(b->customView().get()) : nullptr;
        // An item that shows a picture or a system sign reads by the name the app gives it.
        if (b->title().empty() && !b->customView() && !b->accessibilityLabel().empty())
            e.text = b->accessibilityLabel();
        else if (b->title().empty() && !b->imageName().empty())
            e.text = "picture " + pictureWords(*Image::named(b->imageName()));
        if (button && (e.text.empty() || b->title().empty())) e.text = buttonTitle(*button);
        std::string text = e.text + (b->isEnabled() ? "" : " (disabled)");
        if (!b->tintColor().isClear() && b->tintColor() != barTint) text += " (tinted)";
        // A bar item with no action and no control of its own only shows.
        if (!b->action() && !b->customView()) return text;
        return tag(add(e)) + text;
    }

    // The navigation controller's toolbar, below the screen, while it is shown.
    void toolbar(ViewController& top) {
        NavigationController* nav = top.navigationController();
        if (!nav || nav->isToolbarHidden() || top.toolbarItems().empty()) return;
        std::string text = "__";
        for (const auto& b : top.toolbarItems()) {
            if (b->systemItem() == BarButtonItem::SystemItem::FlexibleSpace ||
                b->systemItem() == BarButtonItem::SystemItem::FixedSpace)
                continue;
            text += " " + barButton(b, nav->view()->tintColor());
        }
        line(0, text + " __");
    }

    // A picker or other input view standing in for the keyboard of the field being
    // edited, with its accessory bar above it.
    void inputViews() {
        std::vector<Atom> atoms;
        auto* responder = Responder::currentFirstResponder();
        ViewPtr input, accessory;
        if (auto* field = dynamic_cast<TextField*>(responder)) {
            input = field->inputView();
            accessory = field->inputAccessoryView();
        } else if (auto* text = dynamic_cast<TextView*>(responder)) {
            input = text->inputView();
            accessory = text->inputAccessoryView();
        }
        for (const auto& v : {accessory, input})
            if (v && !v->superview()) collect(*v, atoms);
        const bool outer = std::exchange(readingSheet_, true);
        renderAtoms(atoms, 0);
        readingSheet_ = outer;
    }

    void body(View& root) {
        std::vector<Atom> atoms;
        collect(root, atoms);
        renderAtoms(atoms, 0);
    }

    // Views laid over the screen: those above it in each of its ancestors, from the
    // screen outwards.
    static std::vector<View*> viewsOver(View& root) {
        std::vector<View*> over;
        for (View* child = &root; child->superview(); child = child->superview()) {
            View* parent = child->superview();
            bool after = false;
            for (const auto& sub : parent->subviews()) {
                if (sub.get() == child) after = true;
                else if (after) over.push_back(sub.get());
            }
        }
        return over;
    }

    // The last of `over` that hides the whole window behind it (an opaque full-window
    // menu), or over.size().
    std::size_t coverIndex(const std::vector<View*>& over) const {
        std::size_t cover = over.size();
        Rect w = window_.bounds();
        for (std::size_t i = 0; i < over.size(); ++i) {
            View& v = *over[i];
            if (!isShown(v) || isChrome(v) || v.backgroundColor().a < 0.9) continue;
            Rect f = v.frameInWindow();
            if (f.x() <= w.x() && f.y() <= w.y() && f.maxX() >= w.maxX() && f.maxY() >= w.maxY()) cover = i;
        }
        return cover;
    }

    void overlays() {
        std::function<void(View&)> walk = [&](View& v) {
            if (!isShown(v)) return;
            if (auto* o = as<ProgressOverlay>(v)) {
                if (!o->isShowing()) return;
                std::string text = o->labelText();
                if (!o->detailsLabelText().empty()) text += (text.empty() ? "" : " / ") + o->detailsLabelText();
                if (o->mode() == ProgressOverlay::Mode::Indeterminate) text += text.empty() ? "(busy)" : " (busy)";
                if (o->mode() == ProgressOverlay::Mode::DeterminateHorizontalBar)
                    text += " [" + std::to_string(int(o->progress() * 100 + 0.5)) + "%]";
                line(0, "overlay: " + text);
                return;
            }
            for (const auto& sub : v.subviews()) walk(*sub);
        };
        for (const auto& w : Application::shared().windows()) walk(*w);
        if (std::find(Application::shared().windows().begin(), Application::shared().windows().end(),
                      window_.shared_from_this()) == Application::shared().windows().end())
            walk(window_);
    }

    ScreenElement alertButton(View& owner, int index, std::string title) {
        ScreenElement e = element(Kind::AlertButton, owner, std::move(title));
        e.index = static_cast<std::size_t>(index);
        return e;
    }

    // The alert or action sheet on top, if any (an alert stands above a sheet).
    void alert() {
        const bool outer = std::exchange(readingSheet_, true);
        const bool outerAlert = std::exchange(readingAlert_, true);
        alertOrSheet();
        readingSheet_ = outer;
        readingAlert_ = outerAlert;
    }
    void alertOrSheet() {
        auto alerts = AlertView::visibleAlerts();
        if (!alerts.empty()) {
            AlertView& a = *alerts.back();
            line(0, "alert: " + a.title());
            if (!a.message().empty()) textLines(2, "", a.message());
            for (std::size_t i = 0; auto field = a.textFieldAtIndex(i); ++i) {
                Atom atom{field.get(), field->frameInWindow(), false, {}};
                renderAtom(atom, 2);
            }
            for (int i = 0; i < a.numberOfButtons(); ++i)
                line(2, tag(add(alertButton(a, i, a.buttonTitleAtIndex(i)))) + a.buttonTitleAtIndex(i));
            return;
        }
        auto sheets = ActionSheet::visibleSheets();
        if (sheets.empty()) return;
        ActionSheet& sheet = *sheets.back();
        line(0, "sheet: " + sheet.title());
        for (int i = 0; i < sheet.numberOfButtons(); ++i)
            line(2, tag(add(alertButton(sheet, i, sheet.buttonTitleAtIndex(i)))) + sheet.buttonTitleAtIndex(i));
    }

    void tabBar(ViewController& top) {
        TabBarController* tabs = top.tabBarController();
        if (!tabs || !tabs->isViewLoaded() || tabs->tabBar().isHidden()) return;
        std::string text = "tabs:";
        const auto& list = tabs->viewControllers();
        for (std::size_t i = 0; i < list.size(); ++i) {
            TabBarItem& item = list[i]->tabBarItem();
            ScreenElement e;
            e.kind = Kind::Tab;
            e.index = i;
            e.text = item.title().empty() ? list[i]->title() : item.title();
            e.view = tabs->tabBar().weak_from_this();
            std::string title = i == tabs->selectedIndex() ? "*" + e.text + "*" : e.text;
            if (item.badgeValue()) title += " (" + *item.badgeValue() + ")";
            if (!item.isEnabled()) title += " (disabled)";
            text += (i ? " | " : " ") + tag(add(std::move(e))) + title;
        }
        line(0, text);
    }

    Window& window_;
    TextRenderer::Options options_;
    Rendering rendering_;
    std::ostringstream out_;
    int counter_ = 0;
    std::set<const ScrollView*> hinted_;
    std::map<const View*, FieldDetails> fields_;
    std::set<const View*> taken_;
    // The row whose controls are being read, if any.
    struct RowBeingRead {
        TableView* list = nullptr;
        IndexPath path;
        std::string text;
    } rowBeingRead_;
    // Pictures already said as the name of the area that holds them.
    std::set<const View*> namedPictures_;
    // The input views or the alert are being read: what they hold lies on a sheet.
    bool readingSheet_ = false;
    bool readingAlert_ = false;  // what is added lies on the alert or action sheet
};

}  // namespace

std::string TextRenderer::datePattern(const DatePicker& picker) {
    switch (picker.datePickerMode()) {
        case DatePicker::Mode::Date: return "yyyy-MM-dd";
        case DatePicker::Mode::Time: return "HH:mm";
        default: return "yyyy-MM-dd HH:mm";
    }
}

TextRenderer::TextRenderer(std::shared_ptr<Window> window) : window_(std::move(window)) {}
TextRenderer::TextRenderer(std::shared_ptr<Window> window, Options options)
    : window_(std::move(window)), options_(options) {}

Rendering TextRenderer::render() const {
    std::shared_ptr<Window> window = window_ ? window_ : Application::shared().keyWindow();
    if (!window) return {"(no window)\n", {}};
    return Builder(*window, options_).build();
}

}  // namespace hv

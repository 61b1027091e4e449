#include "platform/testing/TextRenderer.h"

#include <algorithm>
#include <typeinfo>
#include <sstream>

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

// A picture's name as a person would say it: "circle_indecator@2x.png" -> "circle indecator".
std::string pictureWords(const Image& image) {
    std::string name = image.description();
    if (auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.erase(dot);
    for (const char* scale : {"@2x", "@3x"})
        if (name.size() > 3 && name.ends_with(scale)) name.erase(name.size() - 3);
    for (char& c : name)
        if (c == '_' || c == '-') c = ' ';
    return name;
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

struct Atom {
    View* view;
    Rect frame;
    bool tapArea;  // a plain view with a tap gesture: numbered, and its insides walked too
};

class Builder {
public:
    explicit Builder(Window& window) : window_(window) {}

    Rendering build() {
        ViewController* top = window_.topViewController();
        if (top && top->isViewLoaded()) {
            navigationBar(*top);
            // A tab whose subsystem has not registered its screens holds a bare screen.
            if (typeid(*top) == typeid(ViewController) && top->title().empty() && top->view()->subviews().empty())
                line(0, "(this screen is not built yet)");
            body(*top->view());
            above(*top->view());
            inputViews();
            toolbar(*top);
        } else {
            std::vector<Atom> atoms;
            for (const auto& sub : window_.subviews()) collect(*sub, atoms);
            renderAtoms(atoms, 0);
        }
        overlays();
        alert();
        if (top) tabBar(*top);
        rendering_.text = out_.str();
        return std::move(rendering_);
    }

private:
    // ---- output -------------------------------------------------------------------
    int add(ScreenElement e) {
        e.number = ++counter_;
        rendering_.elements.push_back(std::move(e));
        return counter_;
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
    bool offWindow(const Rect& f) const {
        double width = window_.bounds().width();
        return f.width() > 0 && width > 0 && (f.maxX() <= 0 || f.x() >= width);
    }

    void collect(View& v, std::vector<Atom>& atoms) {
        if (!isShown(v) || isChrome(v)) return;
        Rect f = v.frameInWindow();
        if (isAtom(v)) {
            if (!offWindow(f)) atoms.push_back({&v, f, false});
            return;
        }
        if (takesTaps(v) && !offWindow(f)) atoms.push_back({&v, f, true});
        for (const auto& sub : v.subviews()) collect(*sub, atoms);
    }

    static void sortAtoms(std::vector<Atom>& atoms) {
        std::stable_sort(atoms.begin(), atoms.end(), [](const Atom& a, const Atom& b) {
            if (a.frame.y() != b.frame.y()) return a.frame.y() < b.frame.y();
            return a.frame.x() < b.frame.x();
        });
    }

    void renderAtoms(std::vector<Atom> atoms, int indent) {
        sortAtoms(atoms);
        for (const auto& a : atoms) renderAtom(a, indent);
    }

    // The first text a plain view shows, to name a tap area.
    static std::string firstText(View& v) {
        for (const auto& sub : v.subviews()) {
            if (!isShown(*sub)) continue;
            if (auto* l = as<Label>(*sub); l && !l->text().empty()) return l->text();
            if (auto t = firstText(*sub); !t.empty()) return t;
        }
        return {};
    }
    // The first picture a plain view shows, in words.
    static std::string firstPicture(View& v) {
        for (const auto& sub : v.subviews()) {
            if (!isShown(*sub)) continue;
            if (auto* iv = as<ImageView>(*sub); iv && iv->image()) return pictureWords(*iv->image());
            if (auto* b = as<Button>(*sub); b && b->currentImage()) return pictureWords(*b->currentImage());
            if (auto t = firstPicture(*sub); !t.empty()) return t;
        }
        return {};
    }

    void renderAtom(const Atom& a, int indent) {
        View& v = *a.view;
        if (a.tapArea) {
            std::string name = firstText(v);
            std::string shown = name;
            if (name.empty()) {
                name = firstPicture(v);
                shown = name.empty() ? "area" : "picture " + name;
            }
            int n = add(element(Kind::Tappable, v, name));
            line(indent, tag(n) + "tap: " + shown);
            return;
        }
        if (auto* d = as<ContentDescription>(v)) {
            described(v, *d, indent);
        } else if (auto* l = as<Label>(v)) {
            if (takesTaps(v)) {
                int n = add(element(Kind::Tappable, v, l->text()));
                textLines(indent, tag(n) + "tap: ", l->text());
            } else if (!l->text().empty()) {
                textLines(indent, "", l->text());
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
            int n = add(element(Kind::Field, v, f->text()));
            std::string shown = f->text().empty() && !f->placeholder().empty() ? "(" + f->placeholder() + ")"
                                                                              : "\"" + f->displayText() + "\"";
            std::string flags;
            if (!f->isEnabled()) flags += " (disabled)";
            if (f->isEditing()) flags += " (editing)";
            line(indent, tag(n) + "field: " + shown + flags);
        } else if (auto* t = as<TextView>(v)) {
            if (t->isEditable()) {
                int n = add(element(Kind::TextView, v, t->text()));
                textLines(indent, tag(n) + "text: \"", t->text() + "\"" + (t->isEditing() ? " (editing)" : ""));
            } else if (!t->text().empty()) {
                textLines(indent, "", t->text());
            }
        } else if (auto* s = as<Switch>(v)) {
            int n = add(element(Kind::Switch, v, s->isOn() ? "on" : "off"));
            line(indent, tag(n) + "switch: " + (s->isOn() ? "on" : "off") + (s->isEnabled() ? "" : " (disabled)"));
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
            int n = add(element(Kind::Slider, v, number(sl->value())));
            line(indent, tag(n) + "slider: " + number(sl->value()));
        } else if (auto* tv = as<TableView>(v)) {
            table(*tv, indent);
        } else if (auto* iv = as<ImageView>(v)) {
            // Pictures one can tap (a header photo) are numbered; others are named only
            // where the screen marks them as content.
            std::string words = iv->image() ? pictureWords(*iv->image()) : "";
            if (takesTaps(v)) {
                std::string name = words.empty() ? "photo" : words;
                int n = add(element(Kind::Tappable, v, name));
                line(indent, tag(n) + "tap: picture " + name);
            } else if (!v.accessibilityIdentifier().empty() && !words.empty()) {
                line(indent, "picture: " + words);
            }
        } else if (auto* pc = as<PageControl>(v)) {
            if (pc->numberOfPages() > 1)
                line(indent, "page " + std::to_string(pc->currentPage() + 1) + "/" + std::to_string(pc->numberOfPages()));
        } else if (auto* pv = as<ProgressView>(v)) {
            line(indent, "progress: " + percent(pv->progress()));
        } else if (auto* p = as<PickerView>(v)) {
            picker(*p, indent);
        } else if (as<DatePicker>(v)) {
            line(indent, "date picker");
        } else if (auto* c = as<CollectionView>(v)) {
            collection(*c, indent);
        } else if (auto* w = as<WebView>(v)) {
            web(*w, indent);
        }
    }

    void described(View& v, ContentDescription& d, int indent) {
        std::size_t index = 0;
        for (const auto& parts : d.describeContent()) {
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

    void picker(PickerView& p, int indent) {
        int n = add(element(Kind::Picker, p, p.accessibilityIdentifier()));
        line(indent, tag(n) + "picker" + (p.accessibilityIdentifier().empty() ? "" : " " + p.accessibilityIdentifier()));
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

    void collection(CollectionView& c, int indent) {
        std::string id = c.accessibilityIdentifier();
        int n = add(element(Kind::Table, c, id));
        line(indent, tag(n) + "collection" + (id.empty() ? "" : " " + id));
        for (const auto& path : c.indexPathsForVisibleItems()) {
            auto cell = c.cellForItemAtIndexPath(path);
            if (!cell || !isShown(*cell)) continue;
            ScreenElement e = element(Kind::Item, c, {});
            e.indexPath = path;
            std::vector<Atom> controls;
            e.text = groupTexts(*cell->contentView(), controls);
            std::string text = e.text;
            int item = add(std::move(e));
            line(indent + 2, tag(item) + text);
            for (const auto& a : controls) renderAtom(a, indent + 6);
        }
    }

    void web(WebView& w, int indent) {
        if (!w.text().empty()) textLines(indent, "", w.text());
        for (std::size_t i = 0; i < w.links().size(); ++i) {
            ScreenElement e = element(Kind::Link, w, w.links()[i].text);
            e.index = i;
            std::string text = e.text;
            const char* what = w.links()[i].script.empty() ? "link: " : "picture: ";
            line(indent, tag(add(std::move(e))) + what + text);
        }
        // Views an app placed in the page's scroll area, below or over the page.
        std::vector<Atom> inner;
        for (const auto& sub : w.scrollView()->subviews()) collect(*sub, inner);
        renderAtoms(std::move(inner), indent);
    }

    // What a person sees on a button: its title, else its picture in words.
    static std::string buttonTitle(Button& b) {
        std::string title = b.currentTitle();
        if (title.empty() && b.currentImage()) title = "picture " + pictureWords(*b.currentImage());
        if (title.empty() && b.currentBackgroundImage()) title = "picture " + pictureWords(*b.currentBackgroundImage());
        if (title.empty()) title = "unlabelled";
        return title;
    }

    // A group such as a cell: its passive texts joined for one line, its controls
    // (anything one can act on) returned to be printed on lines of their own.
    std::string groupTexts(View& container, std::vector<Atom>& controls) {
        std::vector<Atom> atoms;
        for (const auto& sub : container.subviews()) collect(*sub, atoms);
        sortAtoms(atoms);
        std::string texts;
        for (const auto& a : atoms) {
            View& v = *a.view;
            std::string text;
            if (a.tapArea || takesTaps(v)) {
                controls.push_back(a);
                continue;
            }
            if (auto* l = as<Label>(v)) text = l->text();
            else if (auto* t = as<TextView>(v); t && !t->isEditable()) text = t->text();
            else if (auto* iv = as<ImageView>(v))
                text = v.accessibilityIdentifier().empty() || !iv->image() ? "" : "picture: " + pictureWords(*iv->image());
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

    static std::string joinTexts(View& container) {
        std::string texts;
        // Depth-first, in subview order: header views are small and laid out in a row.
        std::function<void(View&)> walk = [&](View& v) {
            for (const auto& sub : v.subviews()) {
                if (!isShown(*sub)) continue;
                if (auto* l = as<Label>(*sub); l && !l->text().empty()) texts += (texts.empty() ? "" : " · ") + l->text();
                walk(*sub);
            }
        };
        walk(container);
        return texts;
    }

    void table(TableView& t, int indent) {
        std::string id = t.accessibilityIdentifier().empty() ? "" : " " + t.accessibilityIdentifier();
        int n = add(element(Kind::Table, t, t.accessibilityIdentifier()));
        line(indent, tag(n) + "table" + id);
        int inner = indent + 2;
        if (auto header = RefreshHeader::of(t); header && isShown(*header) && header->isRefreshing())
            line(inner, "(" + header->currentTitle() + ")");
        if (t.tableHeaderView() && isShown(*t.tableHeaderView())) {
            std::vector<Atom> atoms;
            collect(*t.tableHeaderView(), atoms);
            renderAtoms(atoms, inner);
        }
        auto visible = t.indexPathsForVisibleRows();
        std::size_t total = 0;
        for (std::size_t s = 0; s < t.numberOfSections(); ++s) {
            total += t.numberOfRowsInSection(s);
            sectionEdge(t.headerTitleForSection(s), t.headerViewForSection(s), inner);
            for (const auto& path : visible) {
                if (path.section != s) continue;
                auto cell = t.cellForRowAtIndexPath(path);
                if (!cell || !isShown(*cell)) continue;
                row(t, *cell, path, inner);
            }
            sectionEdge(t.footerTitleForSection(s), t.footerViewForSection(s), inner);
        }
        if (total > visible.size())
            line(inner, "(" + std::to_string(total - visible.size()) + " more rows not shown)");
        if (t.tableFooterView() && isShown(*t.tableFooterView())) {
            std::vector<Atom> atoms;
            collect(*t.tableFooterView(), atoms);
            renderAtoms(atoms, inner);
        }
        // The load-more footer speaks only while loading or when nothing more comes.
        if (auto footer = RefreshFooter::of(t); footer && isShown(*footer) && footer->state() != RefreshState::Idle &&
                                                footer->state() != RefreshState::Pulling)
            line(inner, "(" + footer->currentTitle() + ")");
    }

    void sectionEdge(const std::string& title, const ViewPtr& view, int indent) {
        if (!title.empty()) {
            line(indent, "-- " + title + " --");
        } else if (view && isShown(*view)) {
            std::string texts = joinTexts(*view);
            if (!texts.empty()) line(indent, "-- " + texts + " --");
        }
    }

    void row(TableView& t, TableViewCell& cell, IndexPath path, int indent) {
        ScreenElement e = element(Kind::Row, t, {});
        e.indexPath = path;
        int n = add(std::move(e));
        std::size_t at = rendering_.elements.size() - 1;
        std::string tail;
        switch (cell.accessoryType()) {
            case TableViewCell::AccessoryType::DisclosureIndicator: tail = " >"; break;
            case TableViewCell::AccessoryType::Checkmark: tail = " (checked)"; break;
            case TableViewCell::AccessoryType::DetailDisclosureButton: tail = " (i) >"; break;
            case TableViewCell::AccessoryType::DetailButton: tail = " (i)"; break;
            default: break;
        }
        if (cell.isSelected()) tail += " (selected)";
        std::vector<Atom> controls;
        rendering_.elements[at].text = groupTexts(*cell.contentView(), controls);
        line(indent, tag(n) + rendering_.elements[at].text + tail);
        for (const auto& a : controls) renderAtom(a, indent + 4);
        if (cell.accessoryView() && isShown(*cell.accessoryView())) {
            std::vector<Atom> atoms;
            collect(*cell.accessoryView(), atoms);
            renderAtoms(atoms, indent + 4);
        }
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
        auto barItem = [this](const BarButtonItemPtr& b) { return barButton(b); };
        for (const auto& b : item.leftBarButtonItems()) left.push_back(barItem(b));
        std::string title = item.title().empty() ? top.title() : item.title();
        for (const auto& b : item.rightBarButtonItems()) right.push_back(barItem(b));
        std::string text = "==";
        for (const auto& l : left) text += " " + l;
        if (!left.empty()) text += " |";
        text += " " + title;
        if (!right.empty()) text += " |";
        for (const auto& r : right) text += " " + r;
        line(0, text + " ==");
        if (item.titleView() && isShown(*item.titleView())) {
            std::vector<Atom> atoms;
            collect(*item.titleView(), atoms);
            renderAtoms(atoms, 0);
        }
    }

    std::string barButton(const BarButtonItemPtr& b) {
        ScreenElement e;
        e.kind = Kind::BarButton;
        e.barItem = b;
        e.text = b->displayTitle();
        if (b->title().empty() && !b->imageName().empty()) e.text = "picture " + pictureWords(*Image::named(b->imageName()));
        if (e.text.empty() && b->customView()) {
            if (auto* button = dynamic_cast<Button*>(b->customView().get())) e.text = buttonTitle(*button);
        }
        std::string text = e.text + (b->isEnabled() ? "" : " (disabled)");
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
            text += " " + barButton(b);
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
        renderAtoms(atoms, 0);
    }

    void body(View& root) {
        std::vector<Atom> atoms;
        collect(root, atoms);
        renderAtoms(atoms, 0);
    }

    // Views laid over the screen: those above it in each of its ancestors.
    void above(View& root) {
        std::vector<Atom> atoms;
        for (View* child = &root; child->superview(); child = child->superview()) {
            View* parent = child->superview();
            bool after = false;
            for (const auto& sub : parent->subviews()) {
                if (sub.get() == child) after = true;
                else if (after) collect(*sub, atoms);
            }
        }
        renderAtoms(atoms, 0);
    }

    void overlays() {
        std::function<void(View&)> walk = [&](View& v) {
            if (!isShown(v)) return;
            if (auto* o = as<ProgressOverlay>(v)) {
                if (!o->isShowing()) return;
                std::string text = o->labelText();
                if (!o->detailsLabelText().empty()) text += (text.empty() ? "" : " / ") + o->detailsLabelText();
                if (o->mode() == ProgressOverlay::Mode::Indeterminate) text += text.empty() ? "(busy)" : " (busy)";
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
        auto alerts = AlertView::visibleAlerts();
        if (!alerts.empty()) {
            AlertView& a = *alerts.back();
            line(0, "alert: " + a.title());
            if (!a.message().empty()) textLines(2, "", a.message());
            for (std::size_t i = 0; auto field = a.textFieldAtIndex(i); ++i) {
                Atom atom{field.get(), field->frameInWindow(), false};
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
    Rendering rendering_;
    std::ostringstream out_;
    int counter_ = 0;
};

}  // namespace

TextRenderer::TextRenderer(std::shared_ptr<Window> window) : window_(std::move(window)) {}

Rendering TextRenderer::render() const {
    std::shared_ptr<Window> window = window_ ? window_ : Application::shared().keyWindow();
    if (!window) return {"(no window)\n", {}};
    return Builder(*window).build();
}

}  // namespace hv

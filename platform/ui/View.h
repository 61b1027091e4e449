#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/ui/Geometry.h"

namespace hv {

class View;
class ViewController;
class Window;
class GestureRecognizer;
using ViewPtr = std::shared_ptr<View>;

// Responders form a chain: a view's next responder is its controller (when it is the
// controller's root view) or its superview; a controller's is its view's superview;
// the window's is the application. Actions sent with no target travel up from the
// first responder until one handles them.
class Responder {
public:
    virtual ~Responder();
    virtual Responder* nextResponder() const { return nullptr; }
    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool becomeFirstResponder();
    virtual bool resignFirstResponder();
    // Resigns without asking anyone (endEditing(true), removal from the window);
    // the did-end notifications still happen.
    virtual void forceResignFirstResponder() { resignFirstResponder(); }
    bool isFirstResponder() const;
    // Handles a named action (a selector stand-in); returns true when handled.
    virtual bool handleAction(const std::string& action, Responder* sender) { return false; }
    // Motion events (the shake) go to the first responder; what one does not handle
    // travels up the chain.
    enum class Motion { Shake };
    virtual void motionBegan(Motion m) { if (auto* next = nextResponder()) next->motionBegan(m); }
    virtual void motionEnded(Motion m) { if (auto* next = nextResponder()) next->motionEnded(m); }
    virtual void motionCancelled(Motion m) { if (auto* next = nextResponder()) next->motionCancelled(m); }
    // Sends `action` up the chain from this responder; true when someone handled it.
    bool sendActionUpChain(const std::string& action, Responder* sender);

    static Responder* currentFirstResponder();

    // Observers of first-responder changes (the keyboard stand-in watches these).
    // Called after the change with the previous and the new first responder.
    using FirstResponderObserver = std::function<void(Responder* previous, Responder* current)>;
    static std::size_t addFirstResponderObserver(FirstResponderObserver fn);
    static void removeFirstResponderObserver(std::size_t token);
};

enum class ContentMode { ScaleToFill, AspectFit, AspectFill, Center, Top, Left };

// The base of every visible element. Frames are in the superview's coordinates.
class View : public Responder, public std::enable_shared_from_this<View> {
public:
    View();
    explicit View(Rect frame);
    ~View() override;

    template <class T, class... A>
    static std::shared_ptr<T> make(A&&... args) {
        auto v = std::make_shared<T>(std::forward<A>(args)...);
        return v;
    }

    // A short name of the kind, used by the text renderer ("View", "Label", ...).
    virtual const char* kind() const { return "View"; }

    // Geometry.
    Rect frame() const { return frame_; }
    virtual void setFrame(Rect f);
    Rect bounds() const { return Rect(boundsOrigin_.x, boundsOrigin_.y, frame_.size.width, frame_.size.height); }
    void setBoundsOrigin(Point p) { boundsOrigin_ = p; }
    Point center() const { return {frame_.midX(), frame_.midY()}; }
    void setCenter(Point c);
    // Frame of this view in the window's coordinates.
    Rect frameInWindow() const;
    Point convertPointToView(Point p, const View* other) const;

    // Look.
    bool isHidden() const { return hidden_; }
    void setHidden(bool h) { hidden_ = h; }
    double alpha() const { return alpha_; }
    void setAlpha(double a) { alpha_ = a; }
    Color backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(Color c) { backgroundColor_ = c; }
    Color tintColor() const { return tintColor_; }
    void setTintColor(Color c) { tintColor_ = c; }
    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double r) { cornerRadius_ = r; }
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double w) { borderWidth_ = w; }
    Color borderColor() const { return borderColor_; }
    void setBorderColor(Color c) { borderColor_ = c; }
    bool clipsToBounds() const { return clips_; }
    void setClipsToBounds(bool c) { clips_ = c; }
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode m) { contentMode_ = m; }
    bool isUserInteractionEnabled() const { return interaction_; }
    void setUserInteractionEnabled(bool e) { interaction_ = e; }
    const std::string& accessibilityIdentifier() const { return accessibilityId_; }
    void setAccessibilityIdentifier(std::string id) { accessibilityId_ = std::move(id); }
    // What a person calls the view where it shows no text of its own (a picture button,
    // a mark beside a field); the text front end prints it.
    const std::string& accessibilityLabel() const { return accessibilityLabel_; }
    void setAccessibilityLabel(std::string label) { accessibilityLabel_ = std::move(label); }
    // A sheet laid over the screen (a picker panel): while it shows, what lies under it is
    // out of a finger's reach, so a control named by its title is looked for on it first.
    bool isAccessibilityViewModal() const { return modal_; }
    void setAccessibilityViewModal(bool modal) { modal_ = modal; }
    // Visible and not hidden up to the window (alpha 0 counts as hidden).
    bool isVisibleInWindow() const;
    // A window is the root of what is on screen; Window overrides both.
    virtual bool isWindow() const { return false; }
    virtual Window* asWindow() { return nullptr; }

    // Hierarchy.
    View* superview() const { return superview_; }
    // The nearest view above this one that is a `T` (a control's cell, say), or null.
    template <typename T>
    T* enclosing() const {
        for (View* v = superview_; v; v = v->superview_)
            if (auto* found = dynamic_cast<T*>(v)) return found;
        return nullptr;
    }
    const std::vector<ViewPtr>& subviews() const { return subviews_; }
    void addSubview(ViewPtr v);
    void insertSubview(ViewPtr v, std::size_t index);
    void insertSubviewBelow(ViewPtr v, const View* sibling);
    void removeFromSuperview();
    void bringSubviewToFront(const View* v);
    void sendSubviewToBack(const View* v);
    bool isDescendantOf(const View* ancestor) const;
    ViewPtr viewWithTag(int tag);
    Window* window() const;
    // The controller whose root view this is (set by ViewController).
    ViewController* owningController() const { return controller_; }
    // A template so that the controller's responder base is reached where the
    // controller's type is complete (View.h only forward-declares it).
    template <class C>
    void setOwningController(C* c) {
        controller_ = c;
        controllerResponder_ = c;
    }
    void setOwningController(std::nullptr_t) { controller_ = nullptr; controllerResponder_ = nullptr; }

    // Resigns the first responder when it is this view or inside it. With `force`
    // false the responder may refuse (a delegate's should-end); returns whether none is left.
    bool endEditing(bool force);

    // Layout: `layoutSubviews` is called by `layoutIfNeeded` after `setNeedsLayout`
    // and when the frame's size changes. Views in a window that are marked (or that
    // enter a window still unlaid) are laid out at the end of the run loop's turn.
    virtual void layoutSubviews() {}
    void setNeedsLayout();
    bool needsLayout() const { return needsLayout_; }
    void layoutIfNeeded();
    virtual Size sizeThatFits(Size s) const { return frame_.size; }
    void sizeToFit();
    std::function<void(View&)> onLayout;  // extra hook for views built in code

    // Hierarchy change hooks.
    virtual void willMoveToSuperview(View* newSuperview) {}
    virtual void didMoveToSuperview() {}
    virtual void didMoveToWindow() {}

    // Touches and gestures.
    void addGestureRecognizer(std::shared_ptr<GestureRecognizer> g);
    void removeGestureRecognizer(const GestureRecognizer* g);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return gestures_; }
    // A tap as the user makes it: gesture recognisers first, then the view's own
    // reaction (`handleTap`). Returns false when the view is hidden or disabled.
    virtual bool tap();
    virtual bool handleTap() { return false; }
    // Raw touches in the view's coordinates (used by drawing pads and sliders). A view
    // that does not take a touch's beginning or end passes it to its superview, as a
    // phone passes it up the responder chain.
    virtual void touchesBegan(Point p);
    virtual void touchesMoved(Point p) {}
    virtual void touchesEnded(Point p);
    virtual void touchesCancelled() {}
    // A finger put down and lifted at `p` (window coordinates) where no control or
    // gesture takes it: the touch goes to the deepest view there and up from it. False
    // when no view on the way took it.
    static bool deliverTouch(View& window, Point p);
    // Deepest visible, interactive view at `p` (in this view's coordinates).
    View* hitTest(Point p);

    // Whether this view takes taps in its current state (interaction, enabled, visible).
    virtual bool isActionable() const;

    Responder* nextResponder() const override;

    // Animations apply their end state at once and call completion after `duration`
    // on the main run loop.
    static void animate(Seconds duration, const std::function<void()>& changes,
                        std::function<void(bool)> completion = {});
    static void animate(Seconds duration, Seconds delay, const std::function<void()>& changes,
                        std::function<void(bool)> completion = {});

protected:
    void setSuperviewInternal(View* s);
    void notifyMovedToWindow();

private:
    Rect frame_;
    Point boundsOrigin_;
    bool hidden_ = false;
    double alpha_ = 1.0;
    Color backgroundColor_ = Color::clear();
    Color tintColor_ = Color::rgb(0, 122, 255);
    int tag_ = 0;
    double cornerRadius_ = 0, borderWidth_ = 0;
    Color borderColor_ = Color::black();
    bool clips_ = false;
    ContentMode contentMode_ = ContentMode::ScaleToFill;
    bool interaction_ = true;
    bool modal_ = false;
    bool needsLayout_ = true;
    std::string accessibilityId_, accessibilityLabel_;
    View* superview_ = nullptr;
    ViewController* controller_ = nullptr;
    Responder* controllerResponder_ = nullptr;
    std::vector<ViewPtr> subviews_;
    std::vector<std::shared_ptr<GestureRecognizer>> gestures_;
};

// Searches a view tree depth-first for the first view of type T (optionally matching).
template <class T>
std::shared_ptr<T> findSubview(const ViewPtr& root, const std::function<bool(const T&)>& match = {}) {
    if (!root) return nullptr;
    for (auto& sub : root->subviews()) {
        if (auto t = std::dynamic_pointer_cast<T>(sub); t && (!match || match(*t))) return t;
        if (auto found = findSubview<T>(sub, match)) return found;
    }
    return nullptr;
}

}  // namespace hv

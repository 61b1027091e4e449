#include "platform/ui/View.h"

#include <algorithm>
#include <map>
#include <unordered_set>

#include "platform/core/RunLoop.h"
#include "platform/ui/GestureRecognizer.h"

namespace hv {

namespace {
Responder* gFirstResponder = nullptr;

std::map<std::size_t, Responder::FirstResponderObserver>& observers() {
    static auto& o = *new std::map<std::size_t, Responder::FirstResponderObserver>();
    return o;
}

// Views marked for layout since the last pass (main thread only). A view leaves the
// set when it is destroyed, so the pass never meets a dead one.
std::unordered_set<View*>& viewsAwaitingLayout() {
    static auto& views = *new std::unordered_set<View*>();
    return views;
}

// Lays out, once per turn of the main loop, every window holding a marked view: from
// the window down, so that a superview places its subviews before they lay out
// theirs. Marked views outside any window wait until they enter one.
void layOutMarkedViews() {
    auto& pending = viewsAwaitingLayout();
    if (pending.empty()) return;
    std::vector<std::pair<View*, ViewPtr>> windows;
    for (View* v : pending) {
        View* top = v;
        while (top->superview()) top = top->superview();
        if (!top->isWindow()) continue;
        if (std::none_of(windows.begin(), windows.end(), [top](auto& w) { return w.first == top; }))
            windows.emplace_back(top, top->weak_from_this().lock());
    }
    pending.clear();
    for (auto& [window, keep] : windows) window->layoutIfNeeded();
}

void awaitLayoutPass(View* view) {
    auto& loop = RunLoop::main();
    if (!loop.isMainThread()) return;
    static const bool installed = (loop.addTurnObserver(layOutMarkedViews), true);
    (void)installed;
    viewsAwaitingLayout().insert(view);
}

void setFirstResponder(Responder* r) {
    Responder* previous = gFirstResponder;
    if (previous == r) return;
    gFirstResponder = r;
    // Copy: an observer may add or remove observers while being called.
    auto current = observers();
    for (auto& [token, fn] : current) fn(previous, r);
}
}  // namespace

// ---- Responder ----

Responder::~Responder() {
    // A destroyed responder must never stay reachable as the first responder.
    if (gFirstResponder == this) gFirstResponder = nullptr;
}

Responder* Responder::currentFirstResponder() { return gFirstResponder; }

bool Responder::isFirstResponder() const { return gFirstResponder == this; }

bool Responder::becomeFirstResponder() {
    if (gFirstResponder == this) return true;
    if (!canBecomeFirstResponder()) return false;
    if (gFirstResponder && !gFirstResponder->resignFirstResponder()) return false;
    // The one that resigned may have handed the focus on while resigning (a form that
    // sends it back to a field that breaks its rule): that choice stands, so that only
    // one responder is ever editing.
    if (gFirstResponder && gFirstResponder != this) return false;
    if (gFirstResponder == this) return true;
    setFirstResponder(this);
    return true;
}

bool Responder::resignFirstResponder() {
    if (gFirstResponder == this) setFirstResponder(nullptr);
    return true;
}

bool Responder::sendActionUpChain(const std::string& action, Responder* sender) {
    for (Responder* r = this; r; r = r->nextResponder())
        if (r->handleAction(action, sender)) return true;
    return false;
}

std::size_t Responder::addFirstResponderObserver(FirstResponderObserver fn) {
    static std::size_t next = 1;
    observers()[next] = std::move(fn);
    return next++;
}

void Responder::removeFirstResponderObserver(std::size_t token) { observers().erase(token); }

// ---- View ----

View::View() = default;
View::View(Rect frame) : frame_(frame) {}

View::~View() {
    viewsAwaitingLayout().erase(this);
    for (auto& sub : subviews_) sub->superview_ = nullptr;
    for (auto& g : gestures_) g->setView(nullptr);
}

void View::setFrame(Rect f) {
    bool resized = f.size != frame_.size;
    frame_ = f;
    if (resized) {
        needsLayout_ = true;
        layoutIfNeeded();
    }
}

void View::setCenter(Point c) {
    setFrame(Rect(c.x - frame_.width() / 2, c.y - frame_.height() / 2, frame_.width(), frame_.height()));
}

Point View::convertPointToView(Point p, const View* other) const {
    // Up to the root first, then down into `other`.
    Point q = p;
    for (const View* v = this; v->superview_; v = v->superview_) {
        q.x += v->frame_.origin.x - v->boundsOrigin_.x;
        q.y += v->frame_.origin.y - v->boundsOrigin_.y;
    }
    if (!other) return q;
    Point o{0, 0};
    for (const View* v = other; v->superview_; v = v->superview_) {
        o.x += v->frame_.origin.x - v->boundsOrigin_.x;
        o.y += v->frame_.origin.y - v->boundsOrigin_.y;
    }
    return {q.x - o.x, q.y - o.y};
}

Rect View::frameInWindow() const {
    if (!superview_) return frame_;
    Point o = superview_->convertPointToView(frame_.origin, nullptr);
    return Rect(o.x, o.y, frame_.width(), frame_.height());
}

bool View::isVisibleInWindow() const {
    const View* v = this;
    for (; v; v = v->superview_) {
        if (v->hidden_ || v->alpha_ <= 0) return false;
        if (v->isWindow()) return true;
    }
    return false;
}

// ---- Hierarchy ----

void View::setSuperviewInternal(View* s) { superview_ = s; }

void View::notifyMovedToWindow() {
    if (needsLayout_ && window()) awaitLayoutPass(this);
    didMoveToWindow();
    for (auto& sub : subviews_) sub->notifyMovedToWindow();
}

void View::insertSubview(ViewPtr v, std::size_t index) {
    if (!v || v.get() == this) return;
    if (v->superview_ == this) {
        // Re-adding moves the view to the requested place.
        auto it = std::find(subviews_.begin(), subviews_.end(), v);
        if (it != subviews_.end()) subviews_.erase(it);
        subviews_.insert(subviews_.begin() + std::min(index, subviews_.size()), v);
        return;
    }
    if (v->superview_) v->removeFromSuperview();
    v->willMoveToSuperview(this);
    v->superview_ = this;
    subviews_.insert(subviews_.begin() + std::min(index, subviews_.size()), v);
    v->didMoveToSuperview();
    if (window()) v->notifyMovedToWindow();
}

void View::addSubview(ViewPtr v) { insertSubview(std::move(v), subviews_.size()); }

void View::insertSubviewBelow(ViewPtr v, const View* sibling) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(),
                           [&](const ViewPtr& s) { return s.get() == sibling; });
    insertSubview(std::move(v), it == subviews_.end() ? 0 : std::size_t(it - subviews_.begin()));
}

void View::removeFromSuperview() {
    View* parent = superview_;
    if (!parent) return;
    // A first responder leaving the tree stops being one.
    if (auto* fr = dynamic_cast<View*>(Responder::currentFirstResponder());
        fr && (fr == this || fr->isDescendantOf(this)))
        fr->forceResignFirstResponder();
    bool hadWindow = window() != nullptr;
    willMoveToSuperview(nullptr);
    ViewPtr keep = weak_from_this().lock();  // stays alive through the hooks below
    auto& subs = parent->subviews_;
    subs.erase(std::remove_if(subs.begin(), subs.end(), [&](const ViewPtr& s) { return s.get() == this; }), subs.end());
    superview_ = nullptr;
    didMoveToSuperview();
    if (hadWindow) notifyMovedToWindow();
}

void View::bringSubviewToFront(const View* v) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const ViewPtr& s) { return s.get() == v; });
    if (it == subviews_.end()) return;
    ViewPtr keep = *it;
    subviews_.erase(it);
    subviews_.push_back(keep);
}

void View::sendSubviewToBack(const View* v) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const ViewPtr& s) { return s.get() == v; });
    if (it == subviews_.end()) return;
    ViewPtr keep = *it;
    subviews_.erase(it);
    subviews_.insert(subviews_.begin(), keep);
}

bool View::isDescendantOf(const View* ancestor) const {
    for (const View* v = this; v; v = v->superview_)
        if (v == ancestor) return true;
    return false;
}

ViewPtr View::viewWithTag(int tag) {
    if (tag_ == tag) {
        if (auto self = weak_from_this().lock()) return self;
    }
    for (auto& sub : subviews_)
        if (auto found = sub->viewWithTag(tag)) return found;
    return nullptr;
}

Window* View::window() const {
    View* top = const_cast<View*>(this);
    while (top->superview_) top = top->superview_;
    return top->isWindow() ? top->asWindow() : nullptr;
}

bool View::endEditing(bool force) {
    auto* fr = dynamic_cast<View*>(Responder::currentFirstResponder());
    if (!fr || !fr->isDescendantOf(this)) return true;
    if (force) {
        fr->forceResignFirstResponder();
        return true;
    }
    return fr->resignFirstResponder();
}

// ---- Layout ----

void View::setNeedsLayout() {
    needsLayout_ = true;
    awaitLayoutPass(this);
}

void View::layoutIfNeeded() {
    if (needsLayout_) {
        needsLayout_ = false;
        layoutSubviews();
        if (onLayout) onLayout(*this);
    }
    // Copy: a layout pass may add or remove subviews.
    auto subs = subviews_;
    for (auto& sub : subs) sub->layoutIfNeeded();
}

void View::sizeToFit() {
    Size s = sizeThatFits(frame_.size);
    setFrame(Rect(frame_.x(), frame_.y(), s.width, s.height));
}

// ---- Touches ----

void View::addGestureRecognizer(std::shared_ptr<GestureRecognizer> g) {
    if (!g) return;
    if (View* old = g->view(); old && old != this) old->removeGestureRecognizer(g.get());
    if (std::find(gestures_.begin(), gestures_.end(), g) != gestures_.end()) return;
    g->setView(this);
    gestures_.push_back(std::move(g));
}

void View::removeGestureRecognizer(const GestureRecognizer* g) {
    auto it = std::find_if(gestures_.begin(), gestures_.end(), [&](auto& x) { return x.get() == g; });
    if (it == gestures_.end()) return;
    (*it)->setView(nullptr);
    gestures_.erase(it);
}

bool View::isActionable() const {
    for (const View* v = this; v; v = v->superview_)
        if (v->hidden_ || v->alpha_ <= 0.01 || !v->interaction_) return false;
    return true;
}

bool View::tap() {
    if (!isActionable()) return false;
    ViewPtr keep = weak_from_this().lock();  // an action may remove this view
    bool recognised = false;
    auto gestures = gestures_;
    for (auto& g : gestures)
        if (g->recognizesTap()) recognised = g->fireTap() || recognised;
    // A recognised tap is consumed, as a tap recogniser cancels the view's own touch.
    if (!recognised) handleTap();
    return true;
}

namespace {
// Set when a touch passed up the chain reaches a view with no superview: nothing took it.
bool touchUntaken = false;
}  // namespace

void View::touchesBegan(Point p) {
    if (superview_) superview_->touchesBegan(convertPointToView(p, superview_));
    else touchUntaken = true;
}

void View::touchesEnded(Point p) {
    if (superview_) superview_->touchesEnded(convertPointToView(p, superview_));
    else touchUntaken = true;
}

bool View::deliverTouch(View& window, Point p) {
    View* hit = window.hitTest(p);
    if (!hit) return false;
    ViewPtr keep = hit->weak_from_this().lock();  // what takes the touch may remove the view
    const Point local = window.convertPointToView(p, hit);
    touchUntaken = false;
    hit->touchesBegan(local);
    const bool beganTaken = !touchUntaken;
    touchUntaken = false;
    if (hit->superview_ || hit == &window) hit->touchesEnded(local);
    return beganTaken || !touchUntaken;
}

View* View::hitTest(Point p) {
    if (hidden_ || alpha_ <= 0.01 || !interaction_) return nullptr;
    if (!bounds().contains(p)) return nullptr;
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        View* sub = it->get();
        Point q{p.x - sub->frame_.origin.x + sub->boundsOrigin_.x, p.y - sub->frame_.origin.y + sub->boundsOrigin_.y};
        if (View* hit = sub->hitTest(q)) return hit;
    }
    return this;
}

Responder* View::nextResponder() const {
    if (controllerResponder_) return controllerResponder_;
    return superview_;
}

// ---- Animation ----

void View::animate(Seconds duration, const std::function<void()>& changes, std::function<void(bool)> completion) {
    animate(duration, Seconds(0), changes, std::move(completion));
}

void View::animate(Seconds duration, Seconds delay, const std::function<void()>& changes,
                   std::function<void(bool)> completion) {
    if (changes) changes();
    if (completion)
        RunLoop::main().schedule(duration + delay, [completion = std::move(completion)] { completion(true); });
}

}  // namespace hv

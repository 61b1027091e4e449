#pragma once
#include <memory>

#include "platform/ui/View.h"

namespace hv {

// The top of a view hierarchy. Its root controller's view fills it; presented
// controllers' views are added above. The application lists its windows in order.
class Window : public View {
public:
    Window();
    explicit Window(Rect frame);
    ~Window() override;

    const char* kind() const override { return "Window"; }
    bool isWindow() const override { return true; }
    Window* asWindow() override { return this; }

    std::shared_ptr<ViewController> rootViewController() const { return root_; }
    // Installs the controller's view; on a visible window the old root disappears and
    // the new one appears (without animation).
    void setRootViewController(std::shared_ptr<ViewController> vc);
    // Makes this the key window, lists it in the application and shows the root.
    void makeKeyAndVisible();
    bool isKeyWindow() const;
    bool isVisible() const { return visible_; }

    // Windows are stacked by level (normal 0, status bar 1000, alert 2000).
    double windowLevel() const { return level_; }
    void setWindowLevel(double l) { level_ = l; }

    // The screen the user looks at: from the root through presented screens, the
    // selected tab and the top of navigation stacks.
    ViewController* topViewController() const;

    Responder* nextResponder() const override;

private:
    std::shared_ptr<ViewController> root_;
    double level_ = 0;
    bool visible_ = false;
};

}  // namespace hv

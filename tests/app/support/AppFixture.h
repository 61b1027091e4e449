#pragma once
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/frame/AppModules.h"
#include "tests/app/support/CoreFixture.h"

namespace hv {
class ViewController;
class Window;
}  // namespace hv

namespace hv::test {

// A running app for screen tests: the core fixture plus the registrations of the
// modules under test (every module of the app unless a test names its own).
class AppFixture : public CoreFixture {
protected:
    AppFixture();
    explicit AppFixture(std::span<const AppModule> modules);
    ~AppFixture() override;

    // The modules of the app with these names, in the app's order ("ui", "account", ...).
    static std::vector<AppModule> modulesNamed(std::initializer_list<std::string_view> names);

    // Launches the app as the platform does (main storyboard, launch sequence).
    void launch();
    // Launches and lets the 3.0 s pass, so the tab frame stands.
    void buildFrame();
    // Shows `vc` in a key window inside the app's navigation controller; returns the window.
    std::shared_ptr<Window> show(std::shared_ptr<ViewController> vc);
    // The messages of the overlays showing now (title or detail).
    std::vector<std::string> overlayTexts() const;
};

}  // namespace hv::test

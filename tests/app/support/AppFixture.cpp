/*
 * Brings up the app for screen tests on top of the core fixture. Construction registers the
 * modules; a test then either launches the whole app or shows a single controller in its own
 * window. Both ways work on the shared Application and AppDelegate, and the overlay texts are read
 * back from that Application's windows.
 */
#include "tests/app/support/AppFixture.h"

#include <algorithm>

#include "app/account/lock/LLLockPassword.h"
#include "app/core/AppDelegate.h"
#include "app/frame/HVNavigationController.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Window.h"

namespace hv::test {

AppFixture::AppFixture() : AppFixture(appModules()) {}

namespace {
// The gesture pattern's key derivation at its strong default would make every lock
// test slow; the rounds are a setting, kept small here.
constexpr unsigned kTestLockIterations = 1000;
}  // namespace

// The CoreFixture base is built first, so its resets are over, the clearing of storyboards
// included, before the modules register.
AppFixture::AppFixture(std::span<const AppModule> modules) {
    LLLockPassword::setIterations(kTestLockIterations);
    registerModules(modules);
}

AppFixture::~AppFixture() = default;

// Walks the app's list and not `names`, which gives the app's order. An unknown or repeated name
// makes the sizes differ and is reported as a failure, but the shorter list is still returned.
std::vector<AppModule> AppFixture::modulesNamed(std::initializer_list<std::string_view> names) {
    std::vector<AppModule> chosen;
    for (const auto& module : appModules())
        if (std::find(names.begin(), names.end(), std::string_view(module.name)) != names.end()) chosen.push_back(module);
    EXPECT_EQ(chosen.size(), names.size()) << "a module name the app does not have";
    return chosen;
}

void AppFixture::launch() { Application::shared().launch(AppDelegate::sharedPtr(), "Main"); }

void AppFixture::buildFrame() {
    launch();
    // The clock is manual, so the three seconds pass without real waiting.
    clock().advance(Seconds(3.0));
    settle();
}

std::shared_ptr<Window> AppFixture::show(std::shared_ptr<ViewController> vc) {
    auto window = std::make_shared<Window>();
    window->setRootViewController(std::make_shared<HVNavigationController>(std::move(vc)));
    window->makeKeyAndVisible();
    // Code that asks the delegate for its window finds this one, although no launch ran.
    AppDelegate::shared().window = window;
    RunLoop::main().runUntilIdle();
    return window;
}

std::vector<std::string> AppFixture::overlayTexts() const {
    std::vector<std::string> texts;
    for (auto& window : Application::shared().windows())
        for (auto& hud : ProgressOverlay::allHUDsForView(window))
            texts.push_back(hud->labelText().empty() ? hud->detailsLabelText() : hud->labelText());
    return texts;
}

}  // namespace hv::test

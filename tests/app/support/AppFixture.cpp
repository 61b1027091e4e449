#include "tests/app/support/AppFixture.h"

#include <cstdlib>

#include "app/account/lock/LLLockPassword.h"
#include "app/core/AppConfig.h"
#include "app/core/AppDelegate.h"
#include "app/frame/AppModules.h"
#include "app/core/AppServices.h"
#include "app/frame/HVNavigationController.h"
#include "app/core/records/User.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Application.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"

namespace hv::test {

namespace {
// The gesture pattern's key derivation at its strong default would make every lock
// test slow; the rounds are a setting, kept small here.
constexpr unsigned kTestLockIterations = 1000;
}  // namespace

AppFixture::AppFixture() {
    RunLoop::main().reset();
    RunLoop::main().adoptCurrentThread();
    std::string base = server_.baseUrl();
    if (!base.empty() && base.back() == '/') base.pop_back();
    setenv("HV_SERVER", base.c_str(), 1);
    unsetenv("HV_PRODUCTION_HOST");
    AppConfig::reload();
    UserDefaults::resetStandardForTesting();
    Application::shared().resetForTesting();
    AppDelegate::resetForTesting();
    AppServices::shared() = AppServices{};
    Storyboard::clearForTesting();
    Reachability::overrideStatus(2);
    LLLockPassword::setIterations(kTestLockIterations);
    appRegisterAll();
    // Screens read the delegate's addresses even when no launch ran.
    auto& app = AppDelegate::shared();
    app.currentTokenKey = "inNetToken";
    app.baseUrlStr = AppConfig::shared().server + "/vlhb/";
    app.baseImgUrlStr = app.baseUrlStr;
    app.baseDownLoadPathStr = "resources/download/";
    app.baseUrlStrKvtImg = AppConfig::shared().server + "/kvt/";
    app.netWorkStatus = 2;
}

AppFixture::~AppFixture() {
    Reachability::overrideStatus(std::nullopt);
    Application::shared().resetForTesting();
    AppDelegate::resetForTesting();
    RunLoop::main().reset();
    // The next test's home is another folder: no defaults instance may outlive this one's.
    UserDefaults::resetStandardForTesting();
}

void AppFixture::answer(const std::string& path, const hv::Json& body, int status, const std::string& method) {
    server_.answer(method, "/vlhb/" + path, status, body.dump());
}

std::vector<RecordedRequest> AppFixture::sent(const std::string& path) const { return server_.requests("/vlhb/" + path); }

void AppFixture::launch() { Application::shared().launch(AppDelegate::sharedPtr(), "Main"); }

void AppFixture::buildFrame() {
    launch();
    clock().advance(Seconds(3.0));
    settle();
}

void AppFixture::loginAs(const std::string& userNo, const std::string& token, const hv::Json& extraUserFields) {
    auto& app = AppDelegate::shared();
    UserDefaults::standard().setString("inNetToken", token);
    hv::Json info = extraUserFields;
    info["userNo"] = userNo;
    app.storeLoggedInUser(info, "0");
    UserDefaults::standard().synchronize();
}

std::shared_ptr<Window> AppFixture::show(std::shared_ptr<ViewController> vc) {
    auto window = std::make_shared<Window>();
    window->setRootViewController(std::make_shared<HVNavigationController>(std::move(vc)));
    window->makeKeyAndVisible();
    AppDelegate::shared().window = window;
    RunLoop::main().runUntilIdle();
    return window;
}

void AppFixture::setNetwork(int status) {
    Reachability::overrideStatus(status);
    AppDelegate::shared().netWorkStatus = status;
    RunLoop::main().runUntilIdle();
}

void AppFixture::settle() { driver_.settle(); }

std::vector<std::string> AppFixture::overlayTexts() const {
    std::vector<std::string> texts;
    for (auto& window : Application::shared().windows())
        for (auto& hud : ProgressOverlay::allHUDsForView(window))
            texts.push_back(hud->labelText().empty() ? hud->detailsLabelText() : hud->labelText());
    return texts;
}

}  // namespace hv::test

#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/testing/Driver.h"
#include "tests/support/FakeServer.h"
#include "tests/support/TempHome.h"

namespace hv {
class ViewController;
class Window;
}  // namespace hv

namespace hv::test {

// A running app for screen tests: a fresh app home, a manual clock, a fake campus
// server (the app's server address points at it), every registration of the app,
// and the network up (Wi-Fi). Requests to "/vlhb/<path>" reach `server()`.
class AppFixture : public ::testing::Test {
protected:
    AppFixture();
    ~AppFixture() override;

    FakeServer& server() { return server_; }
    ManualClock& clock() { return clock_.clock(); }

    // Answers "/vlhb/<path>" with JSON (or any status and body).
    void answer(const std::string& path, const hv::Json& body, int status = 200, const std::string& method = "POST");
    // Requests the app sent to "/vlhb/<path>".
    std::vector<RecordedRequest> sent(const std::string& path) const;

    // Launches the app as the platform does (main storyboard, launch sequence).
    void launch();
    // Launches and lets the 3.0 s pass, so the tab frame stands.
    void buildFrame();
    // A stored session: token under "inNetToken", the user under "userInfo", logged in.
    void loginAs(const std::string& userNo, const std::string& token = "test-token",
                 const hv::Json& extraUserFields = hv::Json::object());
    // Shows `vc` in a key window inside the app's navigation controller; returns the window.
    std::shared_ptr<Window> show(std::shared_ptr<ViewController> vc);
    // Forces the network state that the app sees (0, 1 or 2).
    void setNetwork(int status);

    Driver& driver() { return driver_; }
    // Runs the loop until the requests in flight are answered.
    void settle();
    // The messages of the overlays showing now (title or detail).
    std::vector<std::string> overlayTexts() const;

private:
    TempHome home_;
    ManualClockScope clock_;
    FakeServer server_;
    Driver driver_;
};

}  // namespace hv::test

#include "core/ErrorMessage.h"

#include "core/AppDelegate.h"
#include "core/MixUtil.h"
#include "core/Navigator.h"
#include "platform/foundation/Json.h"
#include "platform/net/HttpError.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

namespace {
// The body's "errormessage", when the body is JSON (a bare fragment included).
void showBodyMessage(const hv::HttpResponse& response) {
    if (response.body.empty()) return;
    auto json = hv::parseJson(response.body);
    if (!json) return;
    std::string text = hv::jsonText(*json, "errormessage");
    if (!text.empty()) MixUtil::showError(text);
}
}  // namespace

void ErrorMessage::showError(const hv::HttpError& error, bool isLogin, hv::ViewController* controller) {
    if (!error.response) {
        MixUtil::showError("服務器未響應！");
        return;
    }
    const auto& response = *error.response;
    switch (response.status) {
        case 550: {
            showBodyMessage(response);
            AppDelegate::shared().logOutLocally();
            if (isLogin && controller) {
                Navigator::push(*controller, "Mine", "Login");
            }
            return;
        }
        case 551:
        case 552:
            showBodyMessage(response);
            return;
        default:
            MixUtil::showError("未知異常！");
    }
}

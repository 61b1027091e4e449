/*
 * Picks the user's message from the response status, then lets status 550 alone go on to the local
 * logout and, on request, the login page. The message does not gate the logout: a 550 with no text
 * still ends the session.
 */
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
std::string bodyMessage(const hv::HttpResponse& response) {
    if (response.body.empty()) return {};
    auto json = hv::parseJson(response.body);
    if (!json) return {};
    return hv::jsonText(*json, "errormessage");
}
}  // namespace

std::string ErrorMessage::textFor(const hv::HttpError& error) {
    if (!error.response) return "服務器未響應！";
    switch (error.response->status) {
        case 550:
        case 551:
        case 552:
            // Empty when the body is empty or not JSON, and showError then displays nothing.
            return bodyMessage(*error.response);
        default:
            return "未知異常！";
    }
}

void ErrorMessage::showError(const hv::HttpError& error, bool isLogin, hv::ViewController* controller) {
    std::string text = textFor(error);
    if (!text.empty()) MixUtil::showError(text);
    if (!error.response || error.response->status != 550) return;
    AppDelegate::shared().logOutLocally();
    // The logout has already happened here, even for callers that want no login page.
    if (!isLogin || !controller) return;
    // A page's second request refused with the first opens no second login.
    auto* nav = controller->navigationController();
    if (nav && nav->topViewController() && nav->topViewController()->storyboardIdentifier() == "Login") return;
    Navigator::push(*controller, "Mine", "Login");
}

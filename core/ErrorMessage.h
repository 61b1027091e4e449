#pragma once
#include <string>

namespace hv {
struct HttpError;
class ViewController;
}  // namespace hv

// The one handler of failed server requests: shows what went wrong, ends the
// session on HTTP 550 and, when the caller asks, opens the login screen.
class ErrorMessage {
public:
    static void showError(const hv::HttpError& error, bool isLogin, hv::ViewController* controller);
    // What showError tells the user about `error` (empty when the server said nothing).
    static std::string textFor(const hv::HttpError& error);
};

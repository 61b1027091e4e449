#include "core/RecordQuery.h"

#include "core/ErrorMessage.h"
#include "core/ServerRequest.h"
#include "core/BusyOverlay.h"
#include "platform/net/HttpError.h"
#include "platform/ui/ViewController.h"

void RecordQuery::get(const std::string& path, const Params& params, hv::ViewController& owner,
                      const std::shared_ptr<BusyOverlay>& busy, std::function<void(const hv::Json&)> onAnswer,
                      bool isLogin) {
    auto request = ServerRequest::get(path);
    for (const auto& [name, value] : params) request.query(name, value);
    send(request, owner, busy, std::move(onAnswer), isLogin);
}

void RecordQuery::send(const ServerRequest& request, hv::ViewController& owner, const std::shared_ptr<BusyOverlay>& busy,
                       std::function<void(const hv::Json&)> onAnswer, bool isLogin) {
    auto ticket = busy ? busy->begin() : nullptr;
    // Both sides run only while the screen lives, so the raw pointer is safe there;
    // when it is gone the ticket still ends as the callbacks are dropped.
    hv::ViewController* screen = &owner;
    request.send(
        owner,
        [ticket, onAnswer = std::move(onAnswer)](const hv::Json& answer) {
            if (ticket) ticket->end();
            onAnswer(answer);
        },
        [ticket, isLogin, screen](const hv::HttpError& error) {
            if (ticket) ticket->end();
            ErrorMessage::showError(error, isLogin, screen);
        });
}

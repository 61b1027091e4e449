/*
 * Sends a GET request and brings its answer or error back to a screen that may be gone by then.
 */
#include "attendance/common/RecordQuery.h"

#include "app/core/ErrorMessage.h"
#include "app/core/ServerRequest.h"
#include "attendance/common/BusyOverlay.h"
#include "platform/net/HttpError.h"
#include "platform/ui/ViewController.h"

void RecordQuery::get(const std::string& path, const Params& params, std::weak_ptr<hv::ViewController> owner,
                      const std::shared_ptr<BusyOverlay>& busy, std::function<void(const hv::Json&)> onAnswer,
                      bool isLogin) {
    auto request = ServerRequest::get(path);
    for (const auto& [name, value] : params) request.query(name, value);
    // Taken before sending and held by both callbacks. Each ends it before looking at the owner,
    // so the busy overlay is released even when the screen no longer exists.
    auto ticket = busy ? busy->begin() : nullptr;
    request.send(
        [owner, ticket, onAnswer = std::move(onAnswer)](const hv::Json& answer) {
            if (ticket) ticket->end();
            if (owner.lock()) onAnswer(answer);
        },
        [owner, ticket, isLogin](const hv::HttpError& error) {
            if (ticket) ticket->end();
            if (auto screen = owner.lock()) ErrorMessage::showError(error, isLogin, screen.get());
        });
}

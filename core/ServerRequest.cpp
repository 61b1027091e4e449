/*
 * Collects a request through chained setters and sends it. build() turns the stored values into an
 * HTTP request at sending time, and the base address and token are read then. sendOwned puts the
 * network gate, the busy ticket and the owner check on top of sendDetached, while sendSync hands
 * the outcome back to its caller. An HTTP success still passes through the JSON reader, so an
 * unreadable answer ends on the failure side.
 */
#include "core/ServerRequest.h"

#include <array>

#include "core/AppDelegate.h"
#include "core/BusyOverlay.h"
#include "core/ErrorMessage.h"
#include "core/NetworkCheck.h"
#include "core/ResponseJsonReader.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ViewController.h"

namespace {
// The closing slash keeps a group from matching a longer name: "hr/" takes "hr/x" but not "hrx/y".
constexpr std::array<std::string_view, 7> kTokenGroups = {"au/",       "hr/",      "party/",    "grouponAu/",
                                                          "workflow/", "hvAffix/", "mobilejuri/"};

// Reads a successful HTTP answer through the JSON reader and picks the branch.
void deliver(const hv::HttpResponse& response, const ServerRequest::Success& ok, const ServerRequest::Failure& fail) {
    auto read = ResponseJsonReader::init().read(response);
    if (auto* json = std::get_if<hv::Json>(&read)) {
        if (ok) ok(*json);
    } else if (fail) {
        fail(std::get<hv::HttpError>(read));
    }
}
}  // namespace

ServerRequest ServerRequest::post(std::string path) { return ServerRequest("POST", std::move(path)); }
ServerRequest ServerRequest::get(std::string path) { return ServerRequest("GET", std::move(path)); }

ServerRequest& ServerRequest::params(hv::Json p) { params_ = std::move(p); return *this; }
ServerRequest& ServerRequest::query(std::string name, std::string value) {
    query_.emplace_back(std::move(name), std::move(value));
    return *this;
}
ServerRequest& ServerRequest::form(hv::HttpPairs fields) { form_ = std::move(fields); return *this; }
ServerRequest& ServerRequest::learning() { learning_ = true; return *this; }
ServerRequest& ServerRequest::url(std::string absoluteUrl) { absolute_ = std::move(absoluteUrl); return *this; }
ServerRequest& ServerRequest::withToken(bool send) { token_ = send; return *this; }

// Whether the header goes out is settled at this call; the token's value is read later, in
// build().
ServerRequest& ServerRequest::withStoredToken() { return withToken(!storedToken().empty()); }
ServerRequest& ServerRequest::plain() { plain_ = true; return *this; }
ServerRequest& ServerRequest::timeout(hv::Seconds total) { timeout_ = total; return *this; }

std::string ServerRequest::joinUrl(const std::string& base, const std::string& path) {
    std::string_view b = base, p = path;
    while (!b.empty() && b.back() == '/') b.remove_suffix(1);
    while (!p.empty() && p.front() == '/') p.remove_prefix(1);
    return std::string(b) + "/" + std::string(p);
}

// Leading slashes and one "kvt/" are dropped before comparing, so "/kvt/au/x" is judged as "au/x"
// and needs the token.
bool ServerRequest::groupNeedsToken(const std::string& path) {
    std::string_view p = path;
    while (!p.empty() && p.front() == '/') p.remove_prefix(1);
    if (p.substr(0, 4) == "kvt/") p.remove_prefix(4);  // learning paths under the app server
    for (auto group : kTokenGroups)
        if (p.substr(0, group.size()) == group) return true;
    return false;
}

std::string ServerRequest::storedToken() {
    return hv::UserDefaults::standard().stringForKey(AppDelegate::shared().currentTokenKey).value_or("");
}

ServerRequest& ServerRequest::multipart(std::vector<hv::MultipartPart> parts) {
    parts_ = std::move(parts);
    return *this;
}

ServerRequest& ServerRequest::header(std::string name, std::string value) {
    headers_.emplace_back(std::move(name), std::move(value));
    return *this;
}

ServerRequest& ServerRequest::uploadProgress(std::function<void(std::int64_t, std::int64_t)> report) {
    progress_ = std::move(report);
    return *this;
}

hv::HttpRequest ServerRequest::build() const {
    auto& app = AppDelegate::shared();
    // An absolute address replaces base and path here, yet path_ still decides below whether the
    // group rule asks for a token.
    std::string target =
        absolute_ ? *absolute_ : joinUrl(app.baseUrlStr, learning_ ? joinUrl(kLearningActions, path_) : path_);
    hv::HttpRequest req(method_, target);
    if (!plain_ && !learning_) req.addHeader("x-requested-with", "XMLHttpRequest");
    const std::string token = storedToken();
    // A learning request carries the token when one is stored. Others go by path group, and then
    // the header is added even if the token is empty. withToken() overrules both, also for a plain
    // request.
    const bool sendsToken = learning_ ? !token.empty() : !plain_ && groupNeedsToken(path_);
    if (token_.value_or(sendsToken)) req.addHeader("token", token);
    for (auto& [k, v] : query_) req.addQuery(k, v);
    for (auto& [k, v] : headers_) req.addHeader(k, v);
    // One kind of body wins: parts before form before params; the lower ones are ignored when
    // several are set.
    if (parts_) {
        for (const auto& part : *parts_) {
            if (part.isFile() && part.path) req.addMultipartFile(part.name, *part.fileName, part.mimeType, *part.path);
            else if (part.isFile()) req.addMultipartFile(part.name, *part.fileName, part.mimeType, part.value);
            else req.addMultipartField(part.name, part.value);
        }
    } else if (form_) {
        req.setFormBody(*form_);
    } else if (params_) {
        // The params of a GET join the query, behind the pairs added above.
        if (method_ == "GET") {
            for (auto it = params_->begin(); it != params_->end(); ++it) req.addQuery(it.key(), hv::jsonAsText(it.value()));
        } else {
            req.setJsonBody(*params_);
        }
    }
    if (timeout_) req.totalTimeout = *timeout_;
    req.uploadProgress = progress_;
    return req;
}

ServerRequest& ServerRequest::busy(std::string text) {
    busy_ = std::move(text);
    return *this;
}

ServerRequest& ServerRequest::needsNetwork(const char* message) {
    // Copied because the gate runs at sending, when the caller's pointer may no longer be valid.
    std::string shown = message ? message : NetworkCheck::kMessage;
    networkGate_ = [shown] { return NetworkCheck::isReachable(shown.c_str()); };
    return *this;
}

ServerRequest& ServerRequest::needsNetwork(NetworkGate& gate) {
    // Held by reference, so the gate object must outlive this request and its copies until they
    // are sent.
    networkGate_ = [&gate] { return gate.allows(); };
    return *this;
}

hv::RequestId ServerRequest::sendOwned(std::weak_ptr<const void> owner, hv::ViewController* screen,
                                       std::shared_ptr<Pending> pending) const {
    // A refusal returns 0 before a ticket is taken, and neither callback runs; a caller that waits
    // for one must check the result.
    if (networkGate_ && !networkGate_()) return 0;
    // The ticket lives in both sides; it ends before either runs, and when the answer
    // is dropped because the owner is gone.
    std::shared_ptr<BusyOverlay::Ticket> ticket;
    if (busy_) ticket = BusyOverlay::of(owner.lock().get(), *busy_)->begin();
    return sendDetached(
        [owner, pending, ticket](const hv::Json& answer) mutable {
            if (ticket) ticket->end();
            // keep holds the owner alive until the callback returns, so it cannot be destroyed
            // halfway through.
            if (auto keep = owner.lock(); keep && pending->onAnswer) pending->onAnswer(answer);
        },
        [owner, pending, ticket, screen, login = loginOnExpiry_](const hv::HttpError& error) mutable {
            if (ticket) ticket->end();
            auto keep = owner.lock();
            if (!keep) return;
            if (pending->onFailure) pending->onFailure(error);
            else ErrorMessage::showError(error, login, screen);
        });
}

// Has no owner check: the callbacks run whether or not the asking screen still exists, so what
// they use must be kept alive by other means.
hv::RequestId ServerRequest::sendDetached(Success onSuccess, Failure onFailure) const {
    return hv::HttpClient::shared().send(
        build(),
        [ok = onSuccess, fail = onFailure](const hv::HttpResponse& r) { deliver(r, ok, fail); },
        [fail = onFailure](const hv::HttpError& e) {
            if (fail) fail(e);
        });
}

// Holds up the calling thread until the client returns. deliver() then runs its callbacks before
// this method ends, which is why they can capture result by reference.
ServerRequest::Result ServerRequest::sendSync() const {
    Result result;
    auto answer = hv::HttpClient::shared().sendSync(build());
    if (answer.error) {
        result.error = answer.error;
    } else if (answer.response) {
        deliver(*answer.response, [&](const hv::Json& j) { result.json = j; },
                [&](const hv::HttpError& e) { result.error = e; });
    }
    return result;
}

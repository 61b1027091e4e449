#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "platform/foundation/Json.h"
#include "platform/net/HttpClient.h"

namespace hv {
class ViewController;
}
class NetworkGate;

// The one road of every request to the campus server. A screen states the path,
// the method, its parameters, what the request needs (a busy overlay, the network, a
// login when the session ends) and the member function that takes the answer:
//
//     ServerRequest::post(kListPath).params(...).busy("加載中，請稍候。。。").needsNetwork()
//         .loginOnExpiry().send(this, &RewardsViewController::rewardsArrived)
//         .orElse(&RewardsViewController::rewardsFailed);
//
// The road joins the path to the server's base URL, adds "x-requested-with" and, for
// the groups that need a login, the stored "token", sends, reads the answer with the
// JSON reader and calls back on the main thread. The screen is held weakly: nothing
// runs once it is gone, and the busy overlay still hides. Without `orElse` a failure
// goes to `ErrorMessage::showError` for that screen.
class ServerRequest {
public:
    using Success = std::function<void(const hv::Json&)>;
    using Failure = std::function<void(const hv::HttpError&)>;
    template <class Owner>
    class Reply;

    struct Result {
        std::optional<hv::Json> json;
        std::optional<hv::HttpError> error;
        bool ok() const { return json.has_value(); }
    };

    // POST to `path` under the app server's base URL. Without `params` the body is
    // empty; with them it is JSON (keys in the order given).
    static ServerRequest post(std::string path);
    // GET to `path`; parameters travel in the query.
    static ServerRequest get(std::string path);

    ServerRequest& params(hv::Json params);
    ServerRequest& query(std::string name, std::string value);
    // A form-encoded body ("a=1&b=2", each part encoded) instead of JSON.
    ServerRequest& form(hv::HttpPairs fields);
    // A learning action: the path is the operation ("queryNews.action"), asked under
    // the app server's base URL as "kvt/mobilejuri/<operation>". Its only header is
    // "token", and only when one is stored; a request that needs more adds it
    // (`header`).
    ServerRequest& learning();
    static constexpr const char* kLearningActions = "kvt/mobilejuri/";
    // A full URL instead of a path under a base URL.
    ServerRequest& url(std::string absoluteUrl);
    // Overrides the group rule for the "token" header.
    ServerRequest& withToken(bool send);
    // The stored token whatever the path's group, and no "token" header at all when none
    // is stored (a request a logged-out person may make too).
    ServerRequest& withStoredToken();
    // No headers at all beyond the body's own (a plain client); `withToken(true)`
    // still adds the token.
    ServerRequest& plain();
    ServerRequest& timeout(hv::Seconds total);
    // A multipart/form-data body: the parts in order (text fields and files).
    ServerRequest& multipart(std::vector<hv::MultipartPart> parts);
    ServerRequest& header(std::string name, std::string value);
    // Upload progress on the main thread (bytes sent, bytes in all).
    ServerRequest& uploadProgress(std::function<void(std::int64_t, std::int64_t)> report);

    // The busy overlay with `text` while the request is under way. Requests of one
    // owner running side by side share one overlay, shown with the first and hidden
    // after the last.
    ServerRequest& busy(std::string text);
    // Sent only with a network: without one the user is told `message` and nothing
    // is sent (`Reply::sent()` is false; neither side runs).
    ServerRequest& needsNetwork(const char* message = nullptr);
    // The same with a gate that covers the screen (an offline placeholder).
    ServerRequest& needsNetwork(NetworkGate& gate);
    // The default failure side also opens the login screen when the server ends the
    // session.
    ServerRequest& loginOnExpiry() { loginOnExpiry_ = true; return *this; }

    // Sends for `owner` (a screen or a view, held weakly): `onAnswer` is a member
    // function of the owner taking the JSON answer, or a callable (capturing `this`).
    // Neither side runs once the owner is gone.
    template <class Owner, class OnAnswer>
    Reply<Owner> send(Owner* owner, OnAnswer onAnswer) const;
    // For services that outlive any screen (code tables, keys): both sides always run.
    // Screens use `send(this, ...)`.
    hv::RequestId sendDetached(Success onSuccess, Failure onFailure) const;
    // Blocks until the answer is in (the few places that wait for it).
    Result sendSync() const;

    hv::HttpRequest build() const;
    const std::string& path() const { return path_; }

    // `base` joined with `path` as a path component: exactly one slash between them.
    static std::string joinUrl(const std::string& base, const std::string& path);
    // Whether requests to this path carry the login token.
    static bool groupNeedsToken(const std::string& path);
    // The stored login token (user defaults under `AppDelegate::currentTokenKey`).
    static std::string storedToken();

    // What an owned send runs: set before the answer can arrive (answers come on a
    // later turn of the main loop), run only while the owner lives.
    struct Pending {
        Success onAnswer;
        Failure onFailure;  // empty: the common failure handler
    };

private:
    hv::RequestId sendOwned(std::weak_ptr<const void> owner, hv::ViewController* screen,
                            std::shared_ptr<Pending> pending) const;
    static hv::ViewController* screenOf(hv::ViewController* screen) { return screen; }
    static hv::ViewController* screenOf(const void*) { return nullptr; }

    ServerRequest(std::string method, std::string path) : method_(std::move(method)), path_(std::move(path)) {}
    std::string method_;
    std::string path_;
    std::optional<std::string> absolute_;
    std::optional<hv::Json> params_;
    std::optional<hv::HttpPairs> form_;
    hv::HttpPairs query_;
    bool learning_ = false;
    bool plain_ = false;
    std::optional<bool> token_;
    std::optional<hv::Seconds> timeout_;
    bool loginOnExpiry_ = false;
    std::optional<std::vector<hv::MultipartPart>> parts_;
    hv::HttpPairs headers_;
    std::function<void(std::int64_t, std::int64_t)> progress_;
    std::optional<std::string> busy_;
    std::function<bool()> networkGate_;
};

// What `send(this, ...)` hands back: the failure side, and whether it went out.
template <class Owner>
class ServerRequest::Reply {
public:
    Reply(Owner* owner, std::shared_ptr<Pending> pending, hv::RequestId id)
        : owner_(owner), pending_(std::move(pending)), id_(id) {}

    // The failure side: a member function of the owner, or a callable.
    template <class OnFailure>
    Reply& orElse(OnFailure onFailure) {
        if constexpr (std::is_member_function_pointer_v<OnFailure>) {
            pending_->onFailure = [owner = owner_, onFailure](const hv::HttpError& e) { (owner->*onFailure)(e); };
        } else {
            pending_->onFailure = std::move(onFailure);
        }
        return *this;
    }
    bool sent() const { return id_ != 0; }
    hv::RequestId id() const { return id_; }

private:
    Owner* owner_;
    std::shared_ptr<Pending> pending_;
    hv::RequestId id_;
};

template <class Owner, class OnAnswer>
ServerRequest::Reply<Owner> ServerRequest::send(Owner* owner, OnAnswer onAnswer) const {
    auto pending = std::make_shared<Pending>();
    if constexpr (std::is_member_function_pointer_v<OnAnswer>) {
        pending->onAnswer = [owner, onAnswer](const hv::Json& answer) { (owner->*onAnswer)(answer); };
    } else {
        pending->onAnswer = std::move(onAnswer);
    }
    std::weak_ptr<const void> weak = owner->weak_from_this();
    auto id = sendOwned(std::move(weak), screenOf(owner), pending);
    return Reply<Owner>(owner, std::move(pending), id);
}

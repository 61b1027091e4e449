#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/foundation/Json.h"
#include "platform/net/HttpClient.h"

namespace hv {
class ViewController;
}

// The one road of every request to the campus server. A screen states the path,
// the method, its parameters and what it reads; the road joins the path to the
// server's base URL, adds "x-requested-with" and, for the groups that need a login,
// the stored "token", sends, reads the answer with the JSON reader and calls back on
// the main thread. Failures carry the HTTP response (and its body) when there was one,
// for `ErrorMessage::showError`.
class ServerRequest {
public:
    using Success = std::function<void(const hv::Json&)>;
    using Failure = std::function<void(const hv::HttpError&)>;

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
    // The learning module's server ("/kvt/") instead of the app server ("/vlhb/").
    ServerRequest& learning();
    // A full URL instead of a path under a base URL.
    ServerRequest& url(std::string absoluteUrl);
    // Overrides the group rule for the "token" header.
    ServerRequest& withToken(bool send);
    // No headers at all beyond the body's own (a plain client); `withToken(true)`
    // still adds the token.
    ServerRequest& plain();
    ServerRequest& timeout(hv::Seconds total);
    // A multipart/form-data body: the parts in order (text fields and files).
    ServerRequest& multipart(std::vector<hv::MultipartPart> parts);
    ServerRequest& header(std::string name, std::string value);
    // Upload progress on the main thread (bytes sent, bytes in all).
    ServerRequest& uploadProgress(std::function<void(std::int64_t, std::int64_t)> report);

    hv::RequestId send(Success onSuccess, Failure onFailure) const;
    // Sends for a screen: both sides run only while `owner` lives. Without a failure
    // side the failure goes to `ErrorMessage::showError` for that screen.
    hv::RequestId send(hv::ViewController& owner, Success onSuccess, Failure onFailure = {}) const;
    // The default failure side of an owned send also opens the login screen when the
    // server ends the session.
    ServerRequest& loginOnExpiry() { loginOnExpiry_ = true; return *this; }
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

private:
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
};

#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/foundation/Json.h"

namespace hv {

using HttpPairs = std::vector<std::pair<std::string, std::string>>;

// One part of a multipart/form-data body: a text field, or a file given as bytes
// or as a path read when the request is sent.
struct MultipartPart {
    std::string name;
    std::string value;                           // text field value, or the file's bytes
    std::optional<std::string> fileName;         // present for file parts
    std::string mimeType;                        // file parts only
    std::optional<std::filesystem::path> path;   // file part read from disk
    bool isFile() const { return fileName.has_value(); }
};

// What to send: method, URL, query parameters, headers and one kind of body.
// Query parameters and form fields keep their order and are percent-encoded when
// the request is sent; a header set by the caller wins over the body's default
// "Content-Type".
class HttpRequest {
public:
    enum class BodyKind { None, Json, Form, Multipart, Raw };

    HttpRequest() = default;
    HttpRequest(std::string method, std::string url) : method(std::move(method)), url(std::move(url)) {}
    static HttpRequest get(std::string url) { return HttpRequest("GET", std::move(url)); }
    static HttpRequest post(std::string url) { return HttpRequest("POST", std::move(url)); }

    std::string method = "GET";
    std::string url;
    HttpPairs query;
    HttpPairs headers;
    // Unset: the client's process-wide defaults (10 s to connect, 30 s in all).
    // Zero or less: no limit.
    std::optional<Seconds> connectTimeout;
    std::optional<Seconds> totalTimeout;
    // Called on the main run loop as the body goes out (bytes sent, bytes in all),
    // each time the count moves on, never after the request's own callback.
    std::function<void(std::int64_t sent, std::int64_t total)> uploadProgress;

    HttpRequest& addQuery(std::string name, std::string value);
    HttpRequest& addHeader(std::string name, std::string value);
    // First header of that name (case-insensitive), if any.
    std::optional<std::string> header(std::string_view name) const;

    // Each setter replaces the body set before.
    HttpRequest& setJsonBody(Json body);
    HttpRequest& setFormBody(HttpPairs fields);
    HttpRequest& addFormField(std::string name, std::string value);
    HttpRequest& addMultipartField(std::string name, std::string value);
    HttpRequest& addMultipartFile(std::string name, std::string fileName, std::string mimeType,
                                  std::string bytes);
    HttpRequest& addMultipartFile(std::string name, std::string fileName, std::string mimeType,
                                  std::filesystem::path path);
    HttpRequest& setRawBody(std::string bytes, std::string contentType);

    BodyKind bodyKind() const { return bodyKind_; }
    const Json& jsonBody() const { return json_; }
    const HttpPairs& formFields() const { return form_; }
    const std::vector<MultipartPart>& multipartParts() const { return parts_; }

    // The URL with the query parameters appended (before any fragment).
    std::string fullUrl() const;
    // The bytes of a JSON, form or raw body ("" for none and multipart).
    std::string encodedBody() const;
    // The Content-Type that goes with the body ("" for none; multipart gets its
    // boundary from the sender).
    std::string bodyContentType() const;

    // RFC 3986 percent-encoding: everything but ALPHA / DIGIT / "-" / "." / "_" / "~".
    static std::string percentEncode(std::string_view text);
    // "a=1&b=2" with names and values percent-encoded.
    static std::string encodePairs(const HttpPairs& pairs);

private:
    void switchBody(BodyKind kind);
    BodyKind bodyKind_ = BodyKind::None;
    Json json_;
    HttpPairs form_;
    std::vector<MultipartPart> parts_;
    std::string raw_;
    std::string rawType_;
};

// Scheme, host and port of a URL in lower case ("https://a.example:443"), the port
// filled in from the scheme; empty when the URL does not parse.
std::string urlOrigin(const std::string& url);

}  // namespace hv

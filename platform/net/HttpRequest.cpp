/*
 * Builds up an HTTP request in memory and turns its query and body into the text that goes on the
 * wire. The adders and setters store raw text and return the same object for chaining;
 * percent-encoding happens only when fullUrl or encodedBody is called, both through encodePairs.
 * Body setters go through switchBody first, which keeps the fields of one body kind filled at a
 * time. urlOrigin stands apart and reduces a URL to a comparable scheme, host and port.
 */
#include "platform/net/HttpRequest.h"

#include <curl/curl.h>
#include <algorithm>
#include <cctype>
#include <strings.h>

namespace hv {

HttpRequest& HttpRequest::addQuery(std::string name, std::string value) {
    query.emplace_back(std::move(name), std::move(value));
    return *this;
}

// Appends without looking for an earlier header of that name, so duplicates stay in the list and
// header() answers with the first.
HttpRequest& HttpRequest::addHeader(std::string name, std::string value) {
    headers.emplace_back(std::move(name), std::move(value));
    return *this;
}

std::optional<std::string> HttpRequest::header(std::string_view name) const {
    // The sizes are compared first because strncasecmp looks at k.size() bytes only: without that
    // check "Accept" would match "Accept-Language".
    for (const auto& [k, v] : headers)
        if (k.size() == name.size() && strncasecmp(k.data(), name.data(), k.size()) == 0) return v;
    return std::nullopt;
}

void HttpRequest::switchBody(BodyKind kind) {
    // Staying on the same kind keeps what is stored, which lets repeated addFormField or multipart
    // calls accumulate; a change of kind empties every body field.
    if (bodyKind_ == kind) return;
    json_ = nullptr;
    form_.clear();
    parts_.clear();
    raw_.clear();
    rawType_.clear();
    bodyKind_ = kind;
}

HttpRequest& HttpRequest::setJsonBody(Json body) {
    switchBody(BodyKind::Json);
    json_ = std::move(body);
    return *this;
}

HttpRequest& HttpRequest::setFormBody(HttpPairs fields) {
    switchBody(BodyKind::Form);
    form_ = std::move(fields);
    return *this;
}

HttpRequest& HttpRequest::addFormField(std::string name, std::string value) {
    switchBody(BodyKind::Form);
    form_.emplace_back(std::move(name), std::move(value));
    return *this;
}

HttpRequest& HttpRequest::addMultipartField(std::string name, std::string value) {
    switchBody(BodyKind::Multipart);
    parts_.push_back(MultipartPart{std::move(name), std::move(value), std::nullopt, {}, std::nullopt});
    return *this;
}

HttpRequest& HttpRequest::addMultipartFile(std::string name, std::string fileName, std::string mimeType,
                                           std::string bytes) {
    switchBody(BodyKind::Multipart);
    // A set fileName is what makes isFile() true; the text field above leaves it unset.
    parts_.push_back(MultipartPart{std::move(name), std::move(bytes), std::move(fileName),
                                   std::move(mimeType), std::nullopt});
    return *this;
}

HttpRequest& HttpRequest::addMultipartFile(std::string name, std::string fileName, std::string mimeType,
                                           std::filesystem::path path) {
    switchBody(BodyKind::Multipart);
    parts_.push_back(
        MultipartPart{std::move(name), {}, std::move(fileName), std::move(mimeType), std::move(path)});
    return *this;
}

HttpRequest& HttpRequest::setRawBody(std::string bytes, std::string contentType) {
    switchBody(BodyKind::Raw);
    raw_ = std::move(bytes);
    rawType_ = std::move(contentType);
    return *this;
}

std::string HttpRequest::percentEncode(std::string_view text) {
    // libcurl takes a length of 0 as a request to call strlen, which would read past a view that
    // is empty or not null-terminated.
    if (text.empty()) return {};
    // A null handle is allowed for escaping; the result is malloc'ed by libcurl.
    char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
    if (!escaped) return {};
    std::string out(escaped);
    curl_free(escaped);
    return out;
}

std::string HttpRequest::encodePairs(const HttpPairs& pairs) {
    std::string out;
    for (const auto& [name, value] : pairs) {
        // Every pair writes at least "=", so an empty `out` can only mean the first pair, even
        // when its name is empty.
        if (!out.empty()) out += '&';
        out += percentEncode(name);
        out += '=';
        out += percentEncode(value);
    }
    return out;
}

std::string HttpRequest::fullUrl() const {
    if (query.empty()) return url;
    std::string base = url;
    std::string fragment;
    // The fragment is cut off before the search for '?', so a '?' inside it is not taken for a
    // query.
    if (auto hash = base.find('#'); hash != std::string::npos) {
        fragment = base.substr(hash);
        base.resize(hash);
    }
    // '\0' stands for no joiner. Adding b=2 turns "/p" into "/p?b=2", "/p?" into "/p?b=2", and
    // "/p?a=1#top" into "/p?a=1&b=2#top".
    char joiner = '?';
    if (auto q = base.find('?'); q != std::string::npos)
        joiner = (q + 1 == base.size() || base.back() == '&') ? '\0' : '&';
    if (joiner) base += joiner;
    return base + encodePairs(query) + fragment;
}

std::string HttpRequest::encodedBody() const {
    switch (bodyKind_) {
        case BodyKind::Json:
            // Texts that are not valid UTF-8 are replaced rather than thrown on.
            return json_.dump(-1, ' ', false, Json::error_handler_t::replace);
        case BodyKind::Form: return encodePairs(form_);
        case BodyKind::Raw: return raw_;
        case BodyKind::None:
        case BodyKind::Multipart: return {};
    }
    return {};
}

std::string HttpRequest::bodyContentType() const {
    switch (bodyKind_) {
        case BodyKind::Json: return "application/json";
        case BodyKind::Form: return "application/x-www-form-urlencoded";
        case BodyKind::Raw: return rawType_;
        case BodyKind::Multipart: return "multipart/form-data";
        case BodyKind::None: return {};
    }
    return {};
}

std::string urlOrigin(const std::string& url) {
    std::string origin;
    CURLU* u = curl_url();
    if (!u) return origin;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        // The pointers start null because the && chain below may stop early, and curl_free accepts
        // null for the parts never fetched.
        char *scheme = nullptr, *host = nullptr, *port = nullptr;
        if (curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
            curl_url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
            origin = std::string(scheme) + "://" + host + ":" + port;
            std::transform(origin.begin(), origin.end(), origin.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        }
        curl_free(scheme);
        curl_free(host);
        curl_free(port);
    }
    curl_url_cleanup(u);
    return origin;
}

}  // namespace hv

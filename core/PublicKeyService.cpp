/*
 * Asks the server for its public key and reads it from the "pk" field of the answer. The two fetch
 * forms return at once and report through callbacks, and fetchNow waits for the result. An empty
 * key is never handed on as a key.
 */
#include "core/PublicKeyService.h"

#include "core/MixUtil.h"
#include "core/ServerRequest.h"

namespace {

// The key service is asked one way: a plain form post with an empty body, without the
// token or any other header beyond the body's own.
ServerRequest keyRequest() { return std::move(ServerRequest::post(PublicKeyService::kPath).plain().form({})); }

}  // namespace

// The message is shown only when the request fails; an answer with an empty key calls nothing.
void PublicKeyService::fetch(hv::ViewController& owner, std::function<void(const std::string&)> received) {
    keyRequest()
        .send(&owner,
              [received = std::move(received)](const hv::Json& answer) {
                  std::string key = hv::jsonText(answer, "pk");
                  if (!key.empty() && received) received(key);
              })
        .orElse([](const hv::HttpError&) { MixUtil::showError("獲取公鑰失敗，請聯繫管理員！"); });
}

// An empty key and a failed request both end in failed, which is therefore copied into both
// handlers. Neither callback is tested before use, so both must be set.
void PublicKeyService::fetch(hv::ViewController& owner, std::function<void(const std::string&)> received,
                             std::function<void()> failed) {
    keyRequest()
        .send(&owner,
              [received = std::move(received), failed](const hv::Json& answer) {
                  std::string key = hv::jsonText(answer, "pk");
                  if (key.empty()) failed();
                  else received(key);
              })
        .orElse([failed](const hv::HttpError&) { failed(); });
}

// Blocks the calling thread while it waits, with limit as the request's timeout. A missing JSON
// answer and an empty key both give nothing.
std::optional<std::string> PublicKeyService::fetchNow(hv::Seconds limit) {
    auto result = keyRequest().timeout(limit).sendSync();
    if (!result.json) return std::nullopt;
    std::string key = hv::jsonText(*result.json, "pk");
    if (key.empty()) return std::nullopt;
    return key;
}

#include "core/PublicKeyService.h"

#include "core/MixUtil.h"
#include "core/ServerRequest.h"

void PublicKeyService::fetch(hv::ViewController& owner, std::function<void(const std::string&)> received) {
    ServerRequest::post(kPath)
        .send(&owner,
              [received = std::move(received)](const hv::Json& answer) {
                  std::string key = hv::jsonText(answer, "pk");
                  if (!key.empty() && received) received(key);
              })
        .orElse([](const hv::HttpError&) { MixUtil::showError("獲取公鑰失敗，請聯繫管理員！"); });
}

void PublicKeyService::fetch(hv::ViewController& owner, std::function<void(const std::string&)> received,
                             std::function<void()> failed) {
    ServerRequest::post(kPath)
        .send(&owner,
              [received = std::move(received), failed](const hv::Json& answer) {
                  std::string key = hv::jsonText(answer, "pk");
                  if (key.empty()) failed();
                  else received(key);
              })
        .orElse([failed](const hv::HttpError&) { failed(); });
}

std::optional<std::string> PublicKeyService::fetchNow(hv::Seconds limit) {
    // A plain form post, as the key service expects when waited for.
    auto result = ServerRequest::post(kPath).plain().form({}).timeout(limit).sendSync();
    if (!result.json) return std::nullopt;
    std::string key = hv::jsonText(*result.json, "pk");
    if (key.empty()) return std::nullopt;
    return key;
}

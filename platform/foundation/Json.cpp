#include "platform/foundation/Json.h"

#include <cmath>
#include <cstdlib>

#include "platform/foundation/Record.h"

namespace hv {

std::optional<Json> parseJson(std::string_view text) {
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    return j;
}

const Json* jsonFind(const Json& dict, std::string_view key) {
    if (!dict.is_object()) return nullptr;
    auto it = dict.find(key);
    return it == dict.end() ? nullptr : &*it;
}

std::string jsonAsText(const Json& value) {
    std::string out;
    record_detail::assign(out, value);
    return out;
}

std::string jsonText(const Json& dict, std::string_view key, std::string fallback) {
    auto* v = jsonFind(dict, key);
    if (!v || v->is_null() || v->is_object() || v->is_array()) return fallback;
    return jsonAsText(*v);
}

long long jsonInt(const Json& dict, std::string_view key, long long fallback) {
    auto* v = jsonFind(dict, key);
    long long out = fallback;
    if (v && !record_detail::assign(out, *v)) out = fallback;
    return out;
}

double jsonDouble(const Json& dict, std::string_view key, double fallback) {
    auto* v = jsonFind(dict, key);
    double out = fallback;
    if (v && !record_detail::assign(out, *v)) out = fallback;
    return out;
}

bool jsonBool(const Json& dict, std::string_view key, bool fallback) {
    auto* v = jsonFind(dict, key);
    bool out = fallback;
    if (v && !record_detail::assign(out, *v)) out = fallback;
    return out;
}

}  // namespace hv

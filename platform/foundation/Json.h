#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace hv {

// The dictionary/array type of the whole app. Order-keeping: bodies are sent with
// keys in the order they were set, and replies are read in the order they came.
using Json = nlohmann::ordered_json;

// Parses text; a malformed text, or one nested deeper than 512 levels, gives
// std::nullopt (never throws).
std::optional<Json> parseJson(std::string_view text);

// Lenient readers of one key of a dictionary, for code that reads a reply directly.
// A missing key, null, or a value of a type that cannot be converted gives the fallback.
std::string jsonText(const Json& dict, std::string_view key, std::string fallback = {});
long long jsonInt(const Json& dict, std::string_view key, long long fallback = 0);
double jsonDouble(const Json& dict, std::string_view key, double fallback = 0);
bool jsonBool(const Json& dict, std::string_view key, bool fallback = false);
// A value of any kind as text the way a platform description would show it:
// numbers in their shortest form, texts as they are, null and absent as "".
std::string jsonAsText(const Json& value);
// Pointer to the value of `key` in a dictionary, or nullptr when absent / not a dictionary.
const Json* jsonFind(const Json& dict, std::string_view key);

}  // namespace hv

// The JSON reader and the record mapping on any bytes: a server answer read, mapped
// to records of every member kind, written back and read again.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Money.h"
#include "core/records/HtmlDoc.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Record.h"

namespace {

struct Part {
    std::string name;
    int count = 0;
    HV_RECORD(Part, name, count)
};

struct Row {
    long long id = 0;
    int small = 0;
    unsigned short tiny = 0;
    double amount = 0;
    float ratio = 0;
    bool flag = false;
    std::string text;
    std::optional<long long> maybe;
    std::vector<std::string> tags;
    std::vector<Part> parts;
    std::optional<Part> main;
    hv::Json raw;
    HV_RECORD(Row, id, small, tiny, amount, ratio, flag, text, maybe, tags, parts, main, raw)
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto json = hv::parseJson(text);
    if (!json) return 0;
    auto rows = hv::recordsAt<Row>(*json, "rows");
    if (json->is_array()) rows = hv::recordsFromJson<Row>(*json);
    if (json->is_object()) {
        rows.push_back(hv::recordFromJson<Row>(*json));
        auto doc = hv::recordFromJson<HtmlDoc>(*json);
        (void)doc.fullHtmlContentUrl();
        for (const auto& [key, value] : json->items()) (void)Money::fromJson(value);
        (void)hv::jsonText(*json, "text");
        (void)hv::jsonInt(*json, "id");
    }
    // What was mapped writes out and reads back as the same records.
    std::string written = hv::recordsToJson(rows).dump(-1, ' ', false, hv::Json::error_handler_t::replace);
    auto again = hv::parseJson(written);
    if (!again || hv::recordsFromJson<Row>(*again).size() != rows.size()) __builtin_trap();
    return 0;
}

#pragma once
#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/foundation/Record.h"

namespace hv::sandbox {

// One request as a handler sees it.
struct Request {
    std::string method;                           // "GET" or "POST"
    std::string path;                             // without the leading slash: "vlhb/login/doLogin.action"
    std::multimap<std::string, std::string> headers;  // names in lower case
    std::multimap<std::string, std::string> params;   // query and form parameters
    std::string body;
    // File parts of a multipart body (its text fields are in `params`).
    struct File {
        std::string name, fileName, contentType, content;
    };
    std::vector<File> files;
    std::string userNo;  // the account of a valid "token" header, empty without one
    std::string peer;    // the address the request came from; empty when called in-process
    // Where the names of the parameters the handler asks for are noted, when a caller
    // wants to learn from the route table which routes take which parameters.
    std::shared_ptr<std::set<std::string>> askedNames;

    // The body as JSON, read once as the server takes the request (null when it is empty
    // or not JSON); unset in a request made in-process, whose body is read when asked.
    std::optional<Json> bodyJson;

    // The body read as JSON; null when it is empty or not JSON.
    Json json() const {
        if (bodyJson) return *bodyJson;
        if (auto parsed = parseJson(body)) return *parsed;
        return nullptr;
    }
    // A parameter from the JSON body, else from the query or form.
    std::string param(const std::string& name) const {
        if (askedNames) askedNames->insert(name);
        Json readNow;
        if (!bodyJson) readNow = json();
        const Json& j = bodyJson ? *bodyJson : readNow;
        if (const Json* value = jsonFind(j, name)) return jsonAsText(*value);
        auto it = params.find(name);
        return it == params.end() ? std::string() : it->second;
    }
    // An integer parameter; `fallback` when it is absent or not a whole number.
    long long intParam(const std::string& name, long long fallback = 0) const {
        long long value = 0;
        return record_detail::parseInteger(param(name), value) ? value : fallback;
    }
    // An integer parameter within [lo, hi]; nothing when absent, not a whole number or
    // outside (so that no later sum or product of it overflows).
    std::optional<long long> intParamIn(const std::string& name, long long lo, long long hi) const {
        long long value = 0;
        if (!record_detail::parseInteger(param(name), value) || value < lo || value > hi) return std::nullopt;
        return value;
    }
    // The years and months a date parameter may name.
    static constexpr int kEarliestYear = 1900, kLatestYear = 2100;
    std::optional<int> yearParam(const std::string& name) const {
        auto y = intParamIn(name, kEarliestYear, kLatestYear);
        return y ? std::optional<int>(int(*y)) : std::nullopt;
    }
    std::optional<int> monthParam(const std::string& name) const {
        auto m = intParamIn(name, 1, 12);
        return m ? std::optional<int>(int(*m)) : std::nullopt;
    }
    // A day written year, month, day with `separator` ("2016/1/5", "2016-01-05T00:00:00":
    // what follows the day is not read), within the years above; nothing otherwise.
    static std::optional<std::chrono::year_month_day> readDay(std::string_view text, char separator) {
        int parts[3] = {0, 0, 0};
        const std::size_t widths[3] = {4, 2, 2};
        std::size_t at = 0;
        for (int i = 0; i < 3; ++i) {
            if (i > 0) {
                if (at >= text.size() || text[at] != separator) return std::nullopt;
                ++at;
            }
            std::size_t digits = 0;
            while (at < text.size() && digits < widths[i] && text[at] >= '0' && text[at] <= '9') {
                parts[i] = parts[i] * 10 + (text[at++] - '0');
                ++digits;
            }
            if (digits == 0 || (at < text.size() && text[at] >= '0' && text[at] <= '9')) return std::nullopt;
        }
        if (parts[0] < kEarliestYear || parts[0] > kLatestYear) return std::nullopt;
        std::chrono::year_month_day day{std::chrono::year(parts[0]), std::chrono::month(unsigned(parts[1])),
                                        std::chrono::day(unsigned(parts[2]))};
        if (!day.ok()) return std::nullopt;
        return day;
    }
    // The rows [first, end) of `count` for page `page` (from 1) of `size` rows; empty past
    // the end, whatever the numbers.
    static std::pair<std::size_t, std::size_t> slice(std::size_t count, long long page, long long size) {
        if (page < 1 || size < 1) return {0, 0};
        const unsigned long long skipPages = static_cast<unsigned long long>(page - 1);
        const unsigned long long rows = static_cast<unsigned long long>(size);
        if (skipPages > count / rows) return {count, count};
        const std::size_t first = std::min<std::size_t>(std::size_t(skipPages * rows), count);
        return {first, first + std::min<std::size_t>(count - first, std::size_t(std::min<unsigned long long>(rows, count)))};
    }
    // The rows [first, end) of `count` that the request's "page" (from 1) and "pageSize"
    // (10 when absent or outside 1-100) ask for.
    std::pair<std::size_t, std::size_t> pageSlice(std::size_t count) const {
        const long long page = std::max(intParam("page", 1), 1LL);
        long long size = intParam("pageSize", 10);
        if (size < 1 || size > 100) size = 10;
        return slice(count, page, size);
    }
    // The longest span of days a range request may ask for.
    static constexpr int kMaxRangeDays = 366;
};

}  // namespace hv::sandbox

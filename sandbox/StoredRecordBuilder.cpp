/*
 * Builds a fresh record by walking the declared columns and looking each one up in the body.
 * builtObject and builtValue call each other, so nested objects and list entries go through the
 * same checks as the top level. The first failure comes back up as an empty optional with its
 * message in `refused`; where that is empty, the level above fills in its own, and build hands the
 * outcome over as a Built.
 */
#include "sandbox/StoredRecordBuilder.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/foundation/Text.h"

namespace hv::sandbox {

namespace {

std::optional<long long> builtWholeNumber(const Json& value) {
    // Unsigned values come first because one above the long long maximum cannot be converted and
    // is refused.
    if (value.is_number_unsigned())
        return value.get<unsigned long long>() <= static_cast<unsigned long long>(std::numeric_limits<long long>::max())
                   ? std::optional<long long>(value.get<long long>())
                   : std::nullopt;
    if (value.is_number_integer()) return value.get<long long>();
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // Below 9e15, under 2^53, a double holds whole numbers exactly. So 3.0 reads as 3, while
        // 3.5 and 1e16 give nothing.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9e15) return static_cast<long long>(d);
        return std::nullopt;
    }
    if (!value.is_string()) return std::nullopt;
    const std::string& text = value.get_ref<const std::string&>();
    long long n = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    // from_chars stops at the first character it cannot use, so the end must be the text's end:
    // "12a" stops after 12 and is refused. "-5" is read; " 5" and "+5" are not, and digits too
    // large for long long report an error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return n;
}

std::optional<double> builtDecimal(const Json& value) {
    if (value.is_number()) return value.get<double>();
    if (!value.is_string()) return std::nullopt;
    const std::string& text = value.get_ref<const std::string&>();
    if (text.empty() || text.size() > 32) return std::nullopt;
    double d = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), d);
    // from_chars also reads words such as "inf" and "nan", which the isfinite test turns away.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(d)) return std::nullopt;
    return d;
}

// Reads exactly `count` digits, refusing to run past the end of the text. `out` means something
// only after true: on false it may hold the digits read so far.
bool digitsAt(const std::string& text, std::size_t from, std::size_t count, int& out) {
    out = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

// "yyyy-MM-dd", optionally "THH:mm:ss" or " HH:mm:ss" after it, naming a day and time that exist.
bool isRealDay(const std::string& text) {
    int year, month, day;
    // The length is settled first because the fixed positions below, up to text[16], rely on it.
    if (!(text.size() == 10 || text.size() == 19)) return false;
    if (!digitsAt(text, 0, 4, year) || text[4] != '-' || !digitsAt(text, 5, 2, month) || text[7] != '-' ||
        !digitsAt(text, 8, 2, day))
        return false;
    if (year < 1900 || year > 2999 || month < 1 || month > 12 || day < 1) return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // 2024-02-29 passes, as 28 + 1 days; 2100-02-29 does not, since 2100 divides by 100 but not by
    // 400.
    if (day > kDays[month - 1] + (month == 2 && leap ? 1 : 0)) return false;
    if (text.size() == 10) return true;
    int hour, minute, second;
    return (text[10] == 'T' || text[10] == ' ') && digitsAt(text, 11, 2, hour) && text[13] == ':' &&
           digitsAt(text, 14, 2, minute) && text[16] == ':' && digitsAt(text, 17, 2, second) && hour < 24 &&
           minute < 60 && second < 60;
}

// Declared ahead because builtObject and builtValue call each other.
std::optional<Json> builtValue(const Json& value, const RecordColumns::Column& column, std::string& refused);

std::optional<Json> builtObject(const Json& body, const RecordColumns& columns, std::string& refused) {
    if (!body.is_object()) {
        refused = columns.refusal();
        return std::nullopt;
    }
    Json record = Json::object();
    // The loop runs over the columns, not the body, so a key no column declares never reaches the
    // record.
    for (const RecordColumns::Column& column : columns.columns()) {
        const auto found = body.find(column.key);
        // An explicit null counts as missing: it refuses a required column and leaves an optional
        // one out.
        if (found == body.end() || found->is_null()) {
            if (column.required) {
                refused = column.refusal.empty() ? columns.refusal() : column.refusal;
                return std::nullopt;
            }
            continue;
        }
        auto kept = builtValue(*found, column, refused);
        if (!kept) {
            // The most specific message wins: the one set inside builtValue, then the column's,
            // then that of the whole set.
            if (refused.empty()) refused = column.refusal.empty() ? columns.refusal() : column.refusal;
            return std::nullopt;
        }
        record[column.key] = std::move(*kept);
    }
    // The check on the whole record runs last, when each column has passed, and what it returns is
    // kept in the record's place.
    if (columns.reference()) {
        auto own = columns.reference()(record);
        if (!own) {
            refused = columns.refusal();
            return std::nullopt;
        }
        return own;
    }
    return record;
}

// The value as kept, or nothing (with `refused` empty when the column's message applies).
std::optional<Json> builtValue(const Json& value, const RecordColumns::Column& column, std::string& refused) {
    std::optional<Json> kept;
    switch (column.kind) {
    case RecordColumns::Kind::Text: {
        const bool sentAsText = value.is_string();
        if (!sentAsText && !(column.numberAsText && (value.is_number() || value.is_boolean()))) return std::nullopt;
        std::string text = sentAsText ? value.get<std::string>() : jsonAsText(value);
        // Trimming precedes the other checks, so in a trimmed column that must be filled, a text
        // of spaces counts as empty.
        if (column.trim) text = hv::Text::trim(text);
        // A limit of 0 stands for the default. With a limit of 16, more than 64 bytes are refused
        // uncounted; no fitting text is lost, as a UTF-16 unit takes at most 3 bytes in UTF-8.
        const std::size_t longest = column.longest ? column.longest : RecordColumns::kDefaultLongestText;
        // Bytes first: a megabyte is refused before it is counted in UTF-16 units.
        if (text.size() > 4 * longest || hv::Text::utf16Length(text) > longest) {
            refused = column.longerRefusal;
            return std::nullopt;
        }
        if (column.filled && text.empty()) return std::nullopt;
        if (!column.characters.empty() && text.find_first_not_of(column.characters) != std::string::npos)
            return std::nullopt;
        if (!column.allowed.empty()) {
            bool listed = false;
            for (const std::string& allowed : column.allowed) listed = listed || allowed == text;
            if (!listed) return std::nullopt;
        }
        kept = text;
        break;
    }
    case RecordColumns::Kind::WholeNumber: {
        const auto n = builtWholeNumber(value);
        if (!n || *n < column.least || *n > column.most) return std::nullopt;
        // The value stays in the form it was sent: "12" is checked as 12 but kept as text, so a
        // later reader needs wholeNumberOf.
        kept = value;
        break;
    }
    case RecordColumns::Kind::Decimal: {
        const auto d = builtDecimal(value);
        if (!d || *d < static_cast<double>(column.least) || *d > static_cast<double>(column.most)) return std::nullopt;
        kept = value;
        break;
    }
    case RecordColumns::Kind::Day:
        if (!value.is_string() || !isRealDay(value.get_ref<const std::string&>())) return std::nullopt;
        kept = value;
        break;
    case RecordColumns::Kind::Object: {
        std::string inner;
        // `nested` must be set for an Object or List column, as it is dereferenced unchecked.
        kept = builtObject(value, *column.nested, inner);
        if (!kept) {
            // An empty inner message passes up as empty, and the outer column's message then
            // applies.
            refused = inner;
            return std::nullopt;
        }
        break;
    }
    case RecordColumns::Kind::List: {
        const std::size_t longest = column.longest ? column.longest : RecordColumns::kDefaultLongestList;
        // The entries are counted before any is built, so an overlong list costs no further work.
        if (!value.is_array() || value.size() > longest) return std::nullopt;
        Json entries = Json::array();
        for (const Json& entry : value) {
            std::string inner;
            auto built = builtObject(entry, *column.nested, inner);
            if (!built) {
                // One refused entry refuses the whole list; entries are not skipped.
                refused = inner;
                return std::nullopt;
            }
            entries.push_back(std::move(*built));
        }
        kept = std::move(entries);
        break;
    }
    }
    // The column's own check sees the value after trimming and nested building. It may replace
    // that value, or refuse it by returning nothing, which leaves `refused` empty for the column's
    // message.
    if (column.reference) return column.reference(*kept);
    return kept;
}

}  // namespace

std::optional<long long> StoredRecordBuilder::wholeNumberOf(const Json& value) { return builtWholeNumber(value); }

StoredRecordBuilder::Built StoredRecordBuilder::build(const Json& body, const RecordColumns& columns) {
    Built built;
    std::string refused;
    // A Built tests true while `refused` is unset, so a failure has to set it, whatever the text.
    if (auto record = builtObject(body, columns, refused)) built.record = std::move(*record);
    else built.refused = refused.empty() ? columns.refusal() : refused;
    return built;
}

}  // namespace hv::sandbox

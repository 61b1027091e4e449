#include "platform/foundation/Json.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <iterator>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/foundation/Record.h"

namespace hv {

namespace {

// The parser builds the document without recursion, but copying, comparing,
// dumping and destroying a document recurse once per level; a hostile text of a
// few hundred kilobytes could nest deep enough to overflow the stack there.
constexpr int kMaxJsonDepth = 512;

bool nestsTooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        switch (c) {
            case '"': inString = true; break;
            case '[':
            case '{':
                if (++depth > kMaxJsonDepth) return true;
                break;
            case ']':
            case '}': --depth; break;
            default: break;
        }
    }
    return false;
}

// Builds the document in time linear in its size. The library's own builder looks
// each key up in the order-keeping object before adding it, which makes a document
// with many keys (a large answer or defaults file) take quadratic time; here keys are
// appended, and an object is checked for repeated keys once it is complete (a later
// value replaces an earlier one in the earlier place, as the library does).
class LinearBuilder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    Json root;

    bool null() { return put(Json(nullptr)); }
    bool boolean(bool v) { return put(Json(v)); }
    bool number_integer(number_integer_t v) { return put(Json(v)); }
    bool number_unsigned(number_unsigned_t v) { return put(Json(v)); }
    bool number_float(number_float_t v, const string_t&) { return put(Json(v)); }
    bool string(string_t& v) { return put(Json(std::move(v))); }
    bool binary(binary_t& v) { return put(Json::binary(std::move(v))); }
    bool start_object(std::size_t) { return open(Json::object()); }
    bool key(string_t& k) {
        key_ = std::move(k);
        return true;
    }
    // A finished container gives back its growing room: a list answer is thousands of
    // small objects, and the room would take as much memory again as their members.
    bool end_object() {
        auto& members = open_.back()->get_ref<Json::object_t&>();
        mergeRepeatedKeys(members);
        fit(members);
        open_.pop_back();
        return true;
    }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_array() {
        open_.back()->get_ref<Json::array_t&>().shrink_to_fit();
        open_.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

private:
    using Members = std::vector<std::pair<const std::string, Json>>;

    // Only the innermost open container grows, so pointers to the outer ones hold.
    Json* place(Json&& v) {
        if (open_.empty()) {
            root = std::move(v);
            return &root;
        }
        Json& parent = *open_.back();
        if (parent.is_array()) {
            auto& items = parent.get_ref<Json::array_t&>();
            items.push_back(std::move(v));
            return &items.back();
        }
        Members& members = parent.get_ref<Json::object_t&>();
        members.emplace_back(std::move(key_), std::move(v));
        return &members.back().second;
    }
    bool put(Json&& v) {
        place(std::move(v));
        return true;
    }
    bool open(Json&& container) {
        open_.push_back(place(std::move(container)));
        return true;
    }
    // shrink_to_fit would copy every member (a key is const, so a member cannot move):
    // the keys are copied and the values moved instead.
    static void fit(Json::object_t& object) {
        Members& members = object;
        if (members.capacity() == members.size()) return;
        Members fitted;
        fitted.reserve(members.size());
        for (auto& [k, v] : members) fitted.emplace_back(k, std::move(v));
        members = std::move(fitted);
    }
    static void mergeRepeatedKeys(Json::object_t& object) {
        if (object.size() < 2) return;
        std::unordered_map<std::string_view, std::size_t> first;
        first.reserve(object.size());
        bool repeated = false;
        for (std::size_t i = 0; i < object.size() && !repeated; ++i)
            repeated = !first.emplace((object.begin() + i)->first, i).second;
        if (!repeated) return;
        Json::object_t merged;
        Members& out = merged;
        std::unordered_map<std::string, std::size_t> at;
        for (auto& [k, v] : object) {
            auto [it, added] = at.emplace(k, out.size());
            if (added) out.emplace_back(k, std::move(v));
            else out[it->second].second = std::move(v);
        }
        object = std::move(merged);
    }

    std::vector<Json*> open_;
    std::string key_;
};

// The text as the library's reader walks it. A type of this file's own, so that the
// reader's code (its lexer and parser) is made here alone, as this file is compiled,
// never merged with a copy another file made of it for plain character pointers.
struct TextIterator {
    using iterator_category = std::forward_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;
    const char* at = nullptr;
    reference operator*() const { return *at; }
    TextIterator& operator++() {
        ++at;
        return *this;
    }
    TextIterator operator++(int) {
        TextIterator before = *this;
        ++at;
        return before;
    }
    bool operator==(const TextIterator& other) const { return at == other.at; }
};

}  // namespace

std::optional<Json> parseJson(std::string_view text) {
    if (nestsTooDeep(text)) return std::nullopt;
    LinearBuilder builder;
    if (!Json::sax_parse(TextIterator{text.data()}, TextIterator{text.data() + text.size()}, &builder))
        return std::nullopt;
    return std::move(builder.root);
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

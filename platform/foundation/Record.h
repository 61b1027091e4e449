#pragma once
// Record mapping: a server record is a plain struct whose members carry the JSON
// keys' names, with one line that lists them:
//
//   struct User : BaseProperties {
//       std::string userNo;
//       std::string empName;
//       HV_RECORD_DERIVED(User, BaseProperties, userNo, empName)
//   };
//
// `recordFromJson<User>(json)` fills members by key (case-sensitive; unknown keys
// ignored; missing or null keys leave the member empty; a number for a text member
// or a numeric text for a number member is converted; a value that cannot be
// converted leaves the member empty). `recordToJson(user)` writes them back in
// declaration order, base fields first. A member whose name would be a C++ keyword
// takes a trailing underscore (`class_` maps the key "class"). A record may define
// `void hvFieldSet(std::string_view key)`, which the mapper calls after setting the
// field of that key.
#include <charconv>
#include <cmath>
#include "platform/foundation/CheckedNumber.h"
#include <functional>
#include <limits>
#include <utility>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/foundation/Json.h"

// ---- a bounded FOR_EACH (up to 256 items) ---------------------------------------
#define HV_PARENS ()
#define HV_EXPAND(...) HV_EXPAND4(HV_EXPAND4(HV_EXPAND4(HV_EXPAND4(__VA_ARGS__))))
#define HV_EXPAND4(...) HV_EXPAND3(HV_EXPAND3(HV_EXPAND3(HV_EXPAND3(__VA_ARGS__))))
#define HV_EXPAND3(...) HV_EXPAND2(HV_EXPAND2(HV_EXPAND2(HV_EXPAND2(__VA_ARGS__))))
#define HV_EXPAND2(...) HV_EXPAND1(HV_EXPAND1(HV_EXPAND1(HV_EXPAND1(__VA_ARGS__))))
#define HV_EXPAND1(...) __VA_ARGS__
#define HV_FOR_EACH(macro, ...) __VA_OPT__(HV_EXPAND(HV_FOR_EACH_HELPER(macro, __VA_ARGS__)))
#define HV_FOR_EACH_HELPER(macro, a1, ...) \
    macro(a1) __VA_OPT__(HV_FOR_EACH_AGAIN HV_PARENS(macro, __VA_ARGS__))
#define HV_FOR_EACH_AGAIN() HV_FOR_EACH_HELPER

#define HV_RECORD_FIELD_(m) hvVisitor(#m, &HvSelf::m);

#define HV_RECORD(Type, ...)                                      \
    using HvRecordTag = void;                                     \
    using HvSelf = Type;                                          \
    template <class HvVisitor>                                    \
    static void hvVisitFields(HvVisitor&& hvVisitor) {            \
        HV_FOR_EACH(HV_RECORD_FIELD_, __VA_ARGS__)                \
    }

#define HV_RECORD_DERIVED(Type, Base, ...)                        \
    using HvRecordTag = void;                                     \
    using HvSelf = Type;                                          \
    template <class HvVisitor>                                    \
    static void hvVisitFields(HvVisitor&& hvVisitor) {            \
        Base::hvVisitFields(hvVisitor);                           \
        HV_FOR_EACH(HV_RECORD_FIELD_, __VA_ARGS__)                \
    }

namespace hv {

template <class T>
concept RecordType = requires { typename T::HvRecordTag; };

template <RecordType T> T recordFromJson(const Json& j);
template <RecordType T> void fillRecord(T& rec, const Json& j);
template <RecordType T> Json recordToJson(const T& rec);

namespace record_detail {

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type {};

bool parseInteger(std::string_view text, long long& out);
bool parseDouble(std::string_view text, double& out);
std::string numberText(double v);

// Each `assign` returns false when the value cannot be converted; the caller then
// leaves the member empty.
inline bool assign(std::string& out, const Json& v) {
    switch (v.type()) {
        case Json::value_t::string: out = v.get_ref<const std::string&>(); return true;
        case Json::value_t::number_integer: out = std::to_string(v.get<long long>()); return true;
        case Json::value_t::number_unsigned: out = std::to_string(v.get<unsigned long long>()); return true;
        case Json::value_t::number_float: out = numberText(v.get<double>()); return true;
        case Json::value_t::boolean: out.assign(1, v.get<bool>() ? '1' : '0'); return true;
        default: return false;
    }
}

inline bool assign(bool& out, const Json& v) {
    if (v.is_boolean()) { out = v.get<bool>(); return true; }
    if (v.is_number()) { out = v.get<double>() != 0; return true; }
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        if (s == "true" || s == "YES" || s == "yes" || s == "1") { out = true; return true; }
        if (s == "false" || s == "NO" || s == "no" || s == "0" || s.empty()) { out = false; return true; }
        long long n;
        if (parseInteger(s, n)) { out = n != 0; return true; }
    }
    return false;
}

// A whole number (of the Json's own types) that fits I; out of range is missing.
template <class I, class N>
bool assignInRange(I& out, N n) {
    if (!std::in_range<I>(n)) return false;
    out = static_cast<I>(n);
    return true;
}

// A double truncated toward zero that fits I; NaN, infinities and out of range
// are missing.
template <class I>
bool assignTruncated(I& out, double d) {
    auto whole = checkedInteger<I>(d);
    if (!whole) return false;
    out = *whole;
    return true;
}

template <class I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool>)
bool assign(I& out, const Json& v) {
    if (v.is_number_unsigned()) return assignInRange(out, v.get<unsigned long long>());
    if (v.is_number_integer()) return assignInRange(out, v.get<long long>());
    if (v.is_number_float()) return assignTruncated(out, v.get<double>());
    if (v.is_boolean()) { out = v.get<bool>() ? 1 : 0; return true; }
    if (v.is_string()) {
        long long n;
        if (parseInteger(v.get_ref<const std::string&>(), n)) return assignInRange(out, n);
        double d;
        if (parseDouble(v.get_ref<const std::string&>(), d)) return assignTruncated(out, d);
    }
    return false;
}

template <class F>
    requires std::is_floating_point_v<F>
bool assignFloating(F& out, double d) {
    // A finite double beyond a narrower type's range would be undefined to convert.
    if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<F>::max())) return false;
    out = static_cast<F>(d);
    return true;
}

template <class F>
    requires std::is_floating_point_v<F>
bool assign(F& out, const Json& v) {
    if (v.is_number()) return assignFloating(out, v.get<double>());
    if (v.is_boolean()) { out = v.get<bool>() ? 1 : 0; return true; }
    if (v.is_string()) {
        double d;
        if (parseDouble(v.get_ref<const std::string&>(), d)) return assignFloating(out, d);
    }
    return false;
}

inline bool assign(Json& out, const Json& v) { out = v; return true; }

template <RecordType R>
bool assign(R& out, const Json& v) {
    if (!v.is_object()) return false;
    fillRecord(out, v);
    return true;
}

template <class T> bool assign(std::optional<T>& out, const Json& v);

template <class T>
bool assign(std::vector<T>& out, const Json& v) {
    if (!v.is_array()) return false;
    out.clear();
    out.reserve(v.size());
    for (const auto& item : v) {
        T element{};
        if (item.is_null()) continue;
        if (assign(element, item)) out.push_back(std::move(element));
    }
    return true;
}

template <class T>
bool assign(std::optional<T>& out, const Json& v) {
    if (v.is_null()) { out.reset(); return true; }
    T value{};
    if (!assign(value, v)) return false;
    out = std::move(value);
    return true;
}

// ---- writing back -------------------------------------------------------------
// Empty texts, empty lists, absent optionals and null JSON are left out, as a
// platform mapper leaves out nil properties.
inline bool emit(const std::string& s, Json& out) { if (s.empty()) return false; out = s; return true; }
inline bool emit(bool b, Json& out) { out = b; return true; }
template <class I> requires(std::is_integral_v<I> && !std::is_same_v<I, bool>)
bool emit(I i, Json& out) { out = i; return true; }
template <class F> requires std::is_floating_point_v<F>
bool emit(F f, Json& out) { out = f; return true; }
inline bool emit(const Json& j, Json& out) { if (j.is_null()) return false; out = j; return true; }
template <RecordType R> bool emit(const R& r, Json& out) { out = recordToJson(r); return true; }
template <class T> bool emit(const std::optional<T>& o, Json& out);
template <class T>
bool emit(const std::vector<T>& v, Json& out) {
    if (v.empty()) return false;
    out = Json::array();
    for (const auto& item : v) {
        Json j;
        if (emit(item, j)) out.push_back(std::move(j));
        else out.push_back(nullptr);
    }
    return true;
}
template <class T>
bool emit(const std::optional<T>& o, Json& out) {
    if (!o) return false;
    if constexpr (std::is_same_v<T, std::string>) { out = *o; return true; }  // "" kept when set
    else return emit(*o, out);
}

inline std::string_view keyOf(std::string_view member) {
    if (!member.empty() && member.back() == '_') member.remove_suffix(1);
    return member;
}

template <class T>
struct Table {
    struct Field {
        std::string_view key;
        std::function<void(T&, const Json&)> set;
        std::function<void(const T&, Json&)> put;
    };
    std::vector<Field> fields;
    std::unordered_map<std::string_view, std::size_t> index;

    static const Table& get() {
        static const Table table = build();
        return table;
    }
    static Table build() {
        Table t;
        T::hvVisitFields([&t](const char* name, auto member) {
            using M = std::remove_cvref_t<decltype(std::declval<T&>().*member)>;
            std::string_view key = keyOf(name);
            auto set = [member](T& rec, const Json& v) {
                M& slot = rec.*member;
                if (v.is_null() || !assign(slot, v)) slot = M{};
            };
            auto put = [member, key](const T& rec, Json& obj) {
                Json value;
                if (emit(rec.*member, value)) obj[std::string(key)] = std::move(value);
            };
            auto found = t.index.find(key);
            if (found != t.index.end()) {  // a derived record redeclares a base field
                t.fields[found->second] = Field{key, set, put};
                return;
            }
            t.index.emplace(key, t.fields.size());
            t.fields.push_back(Field{key, std::move(set), std::move(put)});
        });
        return t;
    }
};

}  // namespace record_detail

template <RecordType T>
void fillRecord(T& rec, const Json& j) {
    if (!j.is_object()) return;
    const auto& table = record_detail::Table<T>::get();
    for (auto it = j.begin(); it != j.end(); ++it) {
        auto f = table.index.find(std::string_view(it.key()));
        if (f == table.index.end()) continue;
        table.fields[f->second].set(rec, it.value());
        // A record whose setter does more than store (one field mirrored into
        // another) says so with `hvFieldSet`, called after each field the mapper set.
        if constexpr (requires { rec.hvFieldSet(std::string_view()); }) rec.hvFieldSet(table.fields[f->second].key);
    }
}

template <RecordType T>
T recordFromJson(const Json& j) {
    T rec{};
    fillRecord(rec, j);
    return rec;
}

// A list answer to records; anything that is not an object is skipped, and a value
// that is not a list gives an empty list.
template <RecordType T>
std::vector<T> recordsFromJson(const Json& array) {
    std::vector<T> out;
    if (!array.is_array()) return out;
    out.reserve(array.size());
    for (const auto& item : array)
        if (item.is_object()) out.push_back(recordFromJson<T>(item));
    return out;
}

// The records of a list under `key` of an answer; empty when the key is missing or
// does not hold a list.
template <class T>
std::vector<T> recordsAt(const Json& answer, std::string_view key) {
    const Json* list = jsonFind(answer, key);
    return list && list->is_array() ? recordsFromJson<T>(*list) : std::vector<T>{};
}

template <RecordType T>
Json recordToJson(const T& rec) {
    Json obj = Json::object();
    for (const auto& f : record_detail::Table<T>::get().fields) f.put(rec, obj);
    return obj;
}

template <RecordType T>
Json recordsToJson(const std::vector<T>& recs) {
    Json arr = Json::array();
    for (const auto& r : recs) arr.push_back(recordToJson(r));
    return arr;
}

}  // namespace hv

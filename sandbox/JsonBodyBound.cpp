#include "sandbox/JsonBodyBound.h"

#include <string>
#include <vector>

#include "platform/foundation/Json.h"

namespace hv::sandbox {

namespace {

// Counts as the parser reads; stops it (returns false) past the bound.
class BoundedWalk {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    JsonBodyBound::Walk walk;

    bool null() { return value(); }
    bool boolean(bool) { return value(); }
    bool number_integer(number_integer_t) { return value(); }
    bool number_unsigned(number_unsigned_t) { return value(); }
    bool number_float(number_float_t, const string_t&) { return value(); }
    bool string(string_t&) { return value(); }
    bool binary(binary_t&) { return value(); }
    bool start_object(std::size_t) { return open(false); }
    bool key(string_t&) { return member(); }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(true); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

private:
    // A value in a list is a member of it; one in an object was counted with its key.
    bool value() { return !inList_.empty() && inList_.back() ? member() : true; }
    bool member() {
        if (++walk.members > JsonBodyBound::kMostMembers) walk.withinBound = false;
        return walk.withinBound;
    }
    bool open(bool list) {
        if (!value()) return false;
        inList_.push_back(list);
        if (static_cast<int>(inList_.size()) > walk.depth) walk.depth = static_cast<int>(inList_.size());
        if (walk.depth > JsonBodyBound::kMostDepth) walk.withinBound = false;
        return walk.withinBound;
    }
    bool close() {
        inList_.pop_back();
        return true;
    }

    std::vector<bool> inList_;  // the open levels: a list (true) or an object
};

}  // namespace

JsonBodyBound::Walk JsonBodyBound::walk(std::string_view body) {
    BoundedWalk walker;
    Json::sax_parse(body.begin(), body.end(), &walker, nlohmann::detail::input_format_t::json, false);
    return walker.walk;
}

}  // namespace hv::sandbox

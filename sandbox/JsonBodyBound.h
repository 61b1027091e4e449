#pragma once
#include <cstddef>
#include <string_view>

namespace hv::sandbox {

// The most of a JSON body any route takes. A body is walked without being built, and the
// walk stops at the first key, list item or level past these, so that a body of a few
// megabytes of tiny keys costs the server nothing but the reading of its start.
class JsonBodyBound {
public:
    // Keys and list items over the whole body: the longest form, sheet or list a route
    // takes is a few hundred of them.
    static constexpr std::size_t kMostMembers = 4096;
    // Levels of objects and lists: a route's body nests five at most.
    static constexpr int kMostDepth = 16;

    struct Walk {
        std::size_t members = 0;  // keys and list items seen before the walk stopped
        int depth = 0;            // the deepest level seen
        bool withinBound = true;
    };
    // Walks `body` as JSON up to its end, its first fault or the first member or level
    // past the bound. A body that is not JSON is within the bound: it is no JSON body.
    static Walk walk(std::string_view body);
};

}  // namespace hv::sandbox

#include "sandbox/JsonBodyBound.h"

#include <algorithm>
#include <cstring>

namespace hv::sandbox {

// The walk reads only what the bound needs: where members and levels begin and end. A
// string is skipped to its closing quote in one search, unread, so that a body of long
// texts costs the walk next to nothing; whether the body is sound JSON is the parser's to
// say afterwards. It stops at the first character no JSON value could hold there.
JsonBodyBound::Walk JsonBodyBound::walk(std::string_view body) {
    Walk walk;
    struct Level {
        bool list = false;
        bool keyNext = false;  // an object's next string is a key
    };
    Level levels[kMostDepth];
    int open = 0;
    auto member = [&] {
        if (++walk.members > kMostMembers) walk.withinBound = false;
        return walk.withinBound;
    };
    // A value in a list is a member of it; one in an object was counted with its key.
    auto value = [&] { return open > 0 && levels[open - 1].list ? member() : true; };

    const char* p = body.data();
    const char* const end = p + body.size();
    while (p < end) {
        const char c = *p;
        switch (c) {
        case ' ': case '\t': case '\r': case '\n': case ':':
            ++p;
            break;
        case ',':
            if (open > 0 && !levels[open - 1].list) levels[open - 1].keyNext = true;
            ++p;
            break;
        case '{': case '[':
            if (!value()) return walk;
            if (open == kMostDepth) {
                walk.depth = kMostDepth + 1;
                walk.withinBound = false;
                return walk;
            }
            levels[open++] = Level{c == '[', c == '{'};
            walk.depth = std::max(walk.depth, open);
            ++p;
            break;
        case '}': case ']':
            if (open == 0) return walk;
            --open;
            ++p;
            break;
        case '"': {
            Level* level = open > 0 ? &levels[open - 1] : nullptr;
            if (level && !level->list && level->keyNext) {
                level->keyNext = false;
                if (!member()) return walk;
            } else if (!value()) {
                return walk;
            }
            // To the closing quote: the first one not escaped by an odd run of backslashes.
            const char* from = ++p;
            for (;;) {
                const char* quote = static_cast<const char*>(std::memchr(p, '"', static_cast<std::size_t>(end - p)));
                if (!quote) return walk;
                std::size_t slashes = 0;
                for (const char* b = quote; b > from && b[-1] == '\\'; --b) ++slashes;
                p = quote + 1;
                if (slashes % 2 == 0) break;
            }
            break;
        }
        default:
            // A number, true, false or null, up to the next delimiter.
            if (!((c >= '0' && c <= '9') || c == '-' || c == 't' || c == 'f' || c == 'n')) return walk;
            if (!value()) return walk;
            while (p < end && !std::strchr(",]} \t\r\n:", *p)) ++p;
            break;
        }
    }
    return walk;
}

}  // namespace hv::sandbox

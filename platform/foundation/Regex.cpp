/*
 * Runs ICU regular expressions for UTF-8 callers. The constructor compiles the pattern once, and
 * copies share that constant result. Each query goes through withMatcher, which makes a fresh
 * matcher over a UTF-16 copy of the text and gives a neutral answer when there is no compiled
 * pattern. Group texts come back as UTF-8, but ranges count UTF-16 units.
 */
#include "platform/foundation/Regex.h"

#include <unicode/regex.h>

#include "platform/foundation/IcuSupport.h"

namespace hv {

using icu_support::unicode;
using icu_support::utf8;

struct Regex::Compiled {
    std::unique_ptr<icu::RegexPattern> pattern;
};

// A valid index gives a reference into this match, which must outlive it; one past the end gives a
// shared empty string.
const std::string& RegexMatch::group(std::size_t index) const {
    static const std::string empty;
    return index < groups.size() ? groups[index] : empty;
}

Regex::Regex(std::string_view pattern, unsigned options) {
    uint32_t flags = 0;
    if (options & CaseInsensitive) flags |= UREGEX_CASE_INSENSITIVE;
    if (options & AnchorsMatchLines) flags |= UREGEX_MULTILINE;
    if (options & DotMatchesLineSeparators) flags |= UREGEX_DOTALL;
    UParseError parseError;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(unicode(pattern), flags, parseError, status));
    // Set only on success, so a malformed pattern leaves no compiled form and queries take their
    // fallback.
    if (U_SUCCESS(status) && compiled) pattern_ = std::make_shared<const Compiled>(Compiled{std::move(compiled)});
}

Regex::~Regex() = default;
Regex::Regex(const Regex&) = default;
Regex& Regex::operator=(const Regex&) = default;

namespace {

// Runs `use` with a matcher over `text`, or returns `fallback` when there is none.
// The matcher reads the input in place, so both live in this frame.
template <class R, class F>
R withMatcher(const std::shared_ptr<const Regex::Compiled>& compiled, std::string_view text, R fallback, F&& use) {
    if (!compiled) return fallback;
    icu::UnicodeString input = unicode(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(compiled->pattern->matcher(input, status));
    if (U_FAILURE(status) || !matcher) return fallback;
    // The result must own its data, since the input and matcher are destroyed on return.
    return use(*matcher);
}

RegexMatch currentMatch(icu::RegexMatcher& m) {
    RegexMatch match;
    int32_t count = m.groupCount();
    // groupCount leaves out group 0, the whole match, hence the inclusive bound: (a)(b) gives
    // three entries.
    for (int32_t g = 0; g <= count; ++g) {
        UErrorCode status = U_ZERO_ERROR;
        int32_t s = m.start(g, status);
        int32_t e = m.end(g, status);
        // A group that took no part starts at -1. It still gets an entry, so indexes stay aligned:
        // (a)|(b) on "b" leaves group 1 empty and puts b in group 2.
        if (U_FAILURE(status) || s < 0) {
            match.groups.emplace_back();
            match.ranges.emplace_back();
            continue;
        }
        // tempSubString only aliases the input; utf8 makes the copy that outlives it.
        match.groups.push_back(utf8(m.input().tempSubString(s, e - s)));
        match.ranges.push_back(RegexMatch::Range{static_cast<std::size_t>(s), static_cast<std::size_t>(e - s)});
    }
    return match;
}

}  // namespace

// The pattern must cover the whole text: b fails on "abc" here, while search finds it.
bool Regex::matches(std::string_view text) const {
    return withMatcher(pattern_, text, false, [](icu::RegexMatcher& m) {
        UErrorCode status = U_ZERO_ERROR;
        bool ok = m.matches(status);
        return U_SUCCESS(status) && ok;
    });
}

bool Regex::search(std::string_view text) const {
    return withMatcher(pattern_, text, false, [](icu::RegexMatcher& m) { return m.find(); });
}

std::optional<RegexMatch> Regex::firstMatch(std::string_view text) const {
    return withMatcher(pattern_, text, std::optional<RegexMatch>(), [](icu::RegexMatcher& m) {
        return m.find() ? std::optional<RegexMatch>(currentMatch(m)) : std::nullopt;
    });
}

// Each find resumes after the previous match, and ICU steps past an empty one, so the loop ends.
std::vector<RegexMatch> Regex::allMatches(std::string_view text) const {
    return withMatcher(pattern_, text, std::vector<RegexMatch>(), [](icu::RegexMatcher& m) {
        std::vector<RegexMatch> out;
        while (m.find()) out.push_back(currentMatch(m));
        return out;
    });
}

// The replacement follows ICU syntax, where $1 inserts group 1; naming a group the pattern lacks
// is an error, and the text then comes back unchanged.
std::string Regex::replaceAll(std::string_view text, std::string_view replacement) const {
    return withMatcher(pattern_, text, std::string(text), [&](icu::RegexMatcher& m) {
        UErrorCode status = U_ZERO_ERROR;
        icu::UnicodeString out = m.replaceAll(unicode(replacement), status);
        return U_FAILURE(status) ? std::string(text) : utf8(out);
    });
}

}  // namespace hv

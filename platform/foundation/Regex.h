#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

// One match: the text of each group (0 = the whole match) and its UTF-16 range in
// the searched text. A group that took no part has an empty text and no range.
struct RegexMatch {
    struct Range {
        std::size_t location = 0;
        std::size_t length = 0;
    };
    std::vector<std::string> groups;
    std::vector<std::optional<Range>> ranges;

    const std::string& group(std::size_t index) const;
};

// A regular expression in ICU's syntax (Unicode ranges such as "[一-龥]", \p{...}).
// A pattern that does not compile gives an invalid Regex that matches nothing; the
// compiled pattern is immutable, so one Regex may be shared between threads.
class Regex {
public:
    enum Option : unsigned {
        None = 0,
        CaseInsensitive = 1u << 0,
        AnchorsMatchLines = 1u << 1,        // ^ and $ at every line
        DotMatchesLineSeparators = 1u << 2,
    };

    explicit Regex(std::string_view pattern, unsigned options = None);
    ~Regex();
    Regex(const Regex&);
    Regex& operator=(const Regex&);

    bool isValid() const { return pattern_ != nullptr; }

    // The whole text matches.
    bool matches(std::string_view text) const;
    // Some part of the text matches.
    bool search(std::string_view text) const;
    std::optional<RegexMatch> firstMatch(std::string_view text) const;
    std::vector<RegexMatch> allMatches(std::string_view text) const;
    // Every match replaced by `replacement`, in which "$1" stands for a group and "\$"
    // for a dollar sign. An invalid Regex returns the text unchanged.
    std::string replaceAll(std::string_view text, std::string_view replacement) const;

    struct Compiled;  // the ICU pattern, kept out of this header

private:
    std::shared_ptr<const Compiled> pattern_;
};

}  // namespace hv

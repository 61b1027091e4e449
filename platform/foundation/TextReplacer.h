#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace hv {

// Replaces many patterns in one pass over a text, in time linear in the text and the
// patterns (an Aho-Corasick automaton): replacing them one after another moves the
// rest of the text at every match. Matches are taken from the left, the first one to
// end winning (the longest of those ending at the same place); the scan goes on after
// it, so a replacement is never searched again. Of equal patterns the first added holds.
class TextReplacer {
public:
    // An empty pattern is ignored.
    void add(std::string_view pattern, std::string replacement);
    std::string apply(std::string_view text) const;

private:
    struct Node {
        std::vector<std::pair<unsigned char, int>> next;
        int fail = 0;
        int own = -1;    // the pattern spelt by the path to this node
        int match = -1;  // the longest pattern ending here, own or by the failure links
    };
    int child(int node, unsigned char c) const;
    void link() const;

    std::vector<std::size_t> lengths_;
    std::vector<std::string> replacements_;
    mutable std::vector<Node> nodes_{Node{}};
    mutable bool linked_ = true;
};

}  // namespace hv

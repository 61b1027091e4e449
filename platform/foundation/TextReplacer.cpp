/*
 * Builds a byte tree of the patterns and scans a text through it once, copying unmatched stretches
 * and putting replacements in between. add grows the tree and marks its links stale; apply has
 * link rebuild them when needed before it scans. Nodes refer to each other by index, because the
 * vector may move them as it grows.
 */
#include "platform/foundation/TextReplacer.h"

#include <deque>

namespace hv {

// Returning 0 for "no such child" is unambiguous, since the root is nobody's child.
int TextReplacer::child(int node, unsigned char c) const {
    for (const auto& [letter, to] : nodes_[static_cast<std::size_t>(node)].next)
        if (letter == c) return to;
    return 0;
}

void TextReplacer::add(std::string_view pattern, std::string replacement) {
    if (pattern.empty()) return;
    int node = 0;
    for (char ch : pattern) {
        auto c = static_cast<unsigned char>(ch);
        int to = child(node, c);
        if (to == 0) {
            to = static_cast<int>(nodes_.size());
            nodes_[static_cast<std::size_t>(node)].next.emplace_back(c, to);
            nodes_.emplace_back();
        }
        node = to;
    }
    auto& end = nodes_[static_cast<std::size_t>(node)];
    // An equal pattern was added earlier and keeps its replacement.
    if (end.own >= 0) return;
    end.own = static_cast<int>(replacements_.size());
    lengths_.push_back(pattern.size());
    replacements_.push_back(std::move(replacement));
    linked_ = false;
}

// Failure links breadth first: a node's link is the longest proper suffix of its text
// that is also in the tree.
void TextReplacer::link() const {
    if (linked_) return;
    linked_ = true;
    std::deque<int> queue;
    for (const auto& [letter, to] : nodes_[0].next) {
        auto& first = nodes_[static_cast<std::size_t>(to)];
        first.fail = 0;
        first.match = first.own;
        queue.push_back(to);
    }
    while (!queue.empty()) {
        int node = queue.front();
        queue.pop_front();
        for (const auto& [letter, to] : nodes_[static_cast<std::size_t>(node)].next) {
            int f = nodes_[static_cast<std::size_t>(node)].fail;
            while (f != 0 && child(f, letter) == 0) f = nodes_[static_cast<std::size_t>(f)].fail;
            auto& target = nodes_[static_cast<std::size_t>(to)];
            target.fail = child(f, letter);
            // The failure link leads to a shallower node, whose match breadth-first order has
            // already settled. With patterns "bcd" and "c", node "bc" takes the match of "c".
            target.match = target.own >= 0 ? target.own : nodes_[static_cast<std::size_t>(target.fail)].match;
            queue.push_back(to);
        }
    }
}

std::string TextReplacer::apply(std::string_view text) const {
    link();
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    int state = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        while (state != 0 && child(state, c) == 0) state = nodes_[static_cast<std::size_t>(state)].fail;
        state = child(state, c);
        int found = nodes_[static_cast<std::size_t>(state)].match;
        if (found < 0) continue;
        // The state restarts at the root after each match, so start never falls before copied.
        // With "ab" to "1" and "bc" to "2", the text "abc" gives "1c": the "b" is already used.
        std::size_t start = i + 1 - lengths_[static_cast<std::size_t>(found)];
        out.append(text, copied, start - copied);
        out += replacements_[static_cast<std::size_t>(found)];
        copied = i + 1;
        state = 0;
    }
    out.append(text, copied, std::string_view::npos);
    return out;
}

}  // namespace hv

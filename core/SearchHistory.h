#pragma once
#include <cstddef>
#include <string>
#include <vector>

// The texts a person searched before, kept in a file as an archived list of strings,
// each once (exact, case-sensitive comparison), rewritten whole and atomically.
// The shared file "searches.plist" of Documents keeps them oldest first without a
// limit and serves every search page that offers the same history (the courseware
// search and the mall's), so a text searched on one is offered on all; a page with a
// history of its own may keep it newest first and bounded.
class SearchHistory {
public:
    enum class Order {
        OldestFirst,  // a new text goes last; one kept already stays where it is
        NewestFirst,  // a searched text moves first
    };

    // Documents/searches.plist.
    static std::string sharedPath();
    // `limit` 0: no limit; otherwise the texts beyond it (the oldest) are dropped.
    explicit SearchHistory(std::string path = sharedPath(), Order order = Order::OldestFirst, std::size_t limit = 0);

    // Reads the file, creating it empty when missing; an unreadable file starts empty.
    void load();
    // Keeps a searched text (see Order) and writes the file; false when the file could
    // not be written (the change stays in memory). Oldest first, a text kept already
    // changes nothing. The file is read again first, so a text another page added
    // since is kept.
    bool add(const std::string& text);
    // Empties the history; false when the file could not be written.
    bool clear();
    // The kept texts containing `typed`, ignoring case and diacritics, in stored order
    // (none for an empty text).
    std::vector<std::string> matching(const std::string& typed) const;
    bool contains(const std::string& text) const;

    const std::vector<std::string>& searches() const { return searches_; }
    const std::string& filename() const { return filename_; }
    std::size_t limit() const { return limit_; }

private:
    // The file's texts, when there is a file to read.
    void reread();
    bool write() const;
    void trim();

    std::string filename_;
    Order order_;
    std::size_t limit_;
    std::vector<std::string> searches_;
};

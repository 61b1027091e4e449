#pragma once
#include <string>
#include <vector>

// The texts a person searched before, kept in a file of Documents as an archived list
// of strings: oldest first, each once (exact, case-sensitive), without a limit. The
// shared file "searches.plist" serves every search page that offers the same history
// (the courseware search and the mall's), so a text searched on one is offered on all.
class SearchHistory {
public:
    // Documents/searches.plist.
    static std::string sharedPath();
    explicit SearchHistory(std::string path = sharedPath());

    // Reads the file, creating it empty when missing; an unreadable file starts empty.
    void load();
    // Appends a text not kept yet and writes the file; false when the file could not
    // be written (the change stays in memory). A text kept already changes nothing.
    bool add(const std::string& text);
    // Empties the history; false when the file could not be written.
    bool clear();
    // The kept texts containing `typed`, ignoring case and diacritics, in stored order
    // (none for an empty text).
    std::vector<std::string> matching(const std::string& typed) const;
    bool contains(const std::string& text) const;

    const std::vector<std::string>& searches() const { return searches_; }
    const std::string& filename() const { return filename_; }

private:
    bool write() const;

    std::string filename_;
    std::vector<std::string> searches_;
};

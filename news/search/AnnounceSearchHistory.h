#pragma once
#include <string>
#include <vector>

// The keys searched before, kept in "accountSearches.plist" in Documents: the most
// recent first, each once, at most kMaxKeys; rewritten whole and atomically.
class AnnounceSearchHistory {
public:
    static constexpr std::size_t kMaxKeys = 20;

    static std::string defaultPath();
    explicit AnnounceSearchHistory(std::string path = defaultPath());

    // Reads the file (creating it empty when missing); an unreadable file starts empty.
    void load();
    // Puts the key first (moving it there when it was already kept); false when the
    // file could not be written (the change stays in memory).
    bool add(const std::string& key);
    bool clear();
    // The kept keys containing `text`, ignoring case and diacritics; all of them for "".
    std::vector<std::string> matching(const std::string& text) const;

    const std::vector<std::string>& searches() const { return searches_; }
    const std::string& filename() const { return filename_; }

private:
    bool write() const;

    std::string filename_;
    std::vector<std::string> searches_;
};

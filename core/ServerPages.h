#pragma once
#include <string>

// Which addresses the app's pages may navigate to: pages of the campus server's own
// host over http or https, and the blank page a page given as text starts from.
class ServerPages {
public:
    static bool mayOpen(const std::string& url);
    // The host (and port) of an absolute address; empty for anything else.
    static std::string hostOf(const std::string& url);
};

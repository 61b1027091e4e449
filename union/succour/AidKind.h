#pragma once
#include <array>
#include <string>

// The four kinds of hardship aid, in the order of the aid screen's tabs.
struct AidKind {
    const char* code;       // "succourType"
    const char* tabTitle;
    const char* replyKey;   // the kind's records in the member's answer
    const char* listTitle;  // the title of the kind's list of all applications

    static const std::array<AidKind, 4>& all();
    // The kind of a code; the first kind for an unknown code.
    static const AidKind& of(const std::string& code);
};

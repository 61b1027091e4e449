#pragma once
#include <cstddef>
#include <optional>
#include <span>
#include <string>

// The message centre's categories: a category is a type code and a public flag on
// the server, with the key its unread count comes under.
struct MessageTypeCode {
    enum class Badge { Number, Exclaim, None };

    std::size_t section;
    std::size_t row;
    const char* title;
    const char* icon;
    const char* messageType;  // request key "messageType"
    const char* isPubNotice;  // request key "isPubNotice": "Y" or "N"
    const char* countKey;     // key in "typeMessageCount"; empty when none
    Badge badge;

    bool isPublic() const;

    // Every category in screen order: personal (8 rows), public (2), system (1).
    static std::span<const MessageTypeCode> all();
    static std::size_t rowsInSection(std::size_t section);
    static const MessageTypeCode* at(std::size_t section, std::size_t row);
    static const MessageTypeCode* find(const std::string& messageType, const std::string& isPubNotice);
};

#pragma once
#include <optional>
#include <string>

// A message's link, "<type>|<id>" or, for personal notices, "<type>|<id>|<notice type>".
struct MessageLink {
    std::string type;
    std::string id;
    std::optional<long long> noticeType;  // the third part, when it reads as a whole number

    // Nothing for an empty link or one without an id part.
    static std::optional<MessageLink> parse(const std::string& link);

    // The application form a notice of a type (and, for personal data, an apply type)
    // opens, and the property the notice is handed over under.
    struct NoticeTarget {
        const char* storyboard;
        const char* identifier;
        const char* property;
    };
    static std::optional<NoticeTarget> noticeTarget(long long noticeType, const std::string& applyType);
};

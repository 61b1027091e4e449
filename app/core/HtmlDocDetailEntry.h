#pragma once
#include "app/core/records/HtmlDoc.h"

// What a screen that shows one HTML document takes from its opener before it is
// shown. Openers create it by storyboard name and hand the document over through
// this interface, so they need not know the library that builds it.
class HtmlDocDetailEntry {
public:
    virtual ~HtmlDocDetailEntry() = default;
    virtual void setHtmDoc(const HtmlDoc& doc) = 0;
    // Lets the first latest-comments answer enlarge the page's scroll content once.
    virtual void setIsFirst(bool first) = 0;
};

#pragma once
#include <string>
#include <vector>

#include "platform/ui/Geometry.h"

namespace hv {

// Writes a PDF of text pages with link areas (sample and test documents).
struct PdfWriter {
    struct Link {
        std::string text;  // drawn on the page as the link's area
        std::string uri;   // an address, or
        int page = 0;      // a page of the document
    };
    struct Page {
        std::vector<std::string> lines;
        std::vector<Link> links;
    };
    // The bytes of the document; empty when the library could not write it.
    static std::string write(const std::vector<Page>& pages, Size pageSize = {595, 842});
};

}  // namespace hv

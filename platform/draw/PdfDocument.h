#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

namespace hv {

// A PDF file opened for reading: its pages' count, text and links, and a page drawn
// small. Opening reads the file's structure only; pages are read when asked for.
class PdfDocument {
public:
    // A link area of a page (in the page's points, from its top-left corner): an
    // address to open, or a page of the same document (from 1).
    struct Link {
        Rect area;
        std::string uri;
        int page = 0;
    };

    // Null when the file is missing, no PDF, or locked with another password.
    static std::unique_ptr<PdfDocument> open(const std::string& path, const std::string& password = {});
    // Whether the file begins with "%PDF".
    static bool isPdf(const std::string& path);
    // Whether the file is there but cannot be read as a PDF at all (cut short, garbled):
    // a file locked with a password is not damaged.
    static bool isDamaged(const std::string& path);
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    int pageCount() const;
    // Pages count from 1; a page out of range has no text, links or picture.
    std::string pageText(int page) const;
    std::vector<Link> links(int page) const;
    Size pageSize(int page) const;
    // The page drawn `width` points wide (a thumbnail); null when it cannot be drawn.
    ImagePtr thumbnail(int page, double width) const;

private:
    explicit PdfDocument(void* document) : document_(document) {}
    void* document_;  // the PDF module's document
};

}  // namespace hv

#pragma once
#include <string>
#include <vector>

namespace hv {

// The PDF functions of the module that links the PDF library (see platform/pdfengine),
// which the app loads when it first opens a PDF: that library and the many it pulls in
// would cost the start more than the rest of the app's.
struct PdfEngine {
    // A link area of a page, in the page's points from its top-left corner.
    struct Link {
        double x = 0, y = 0, width = 0, height = 0;
        std::string uri;
        int page = 0;
    };
    // A document opened by the module, or nullptr when it cannot be read with `password`
    // (null: none).
    void* (*open)(const char* path, const char* password);
    // Whether the file cannot be read as a PDF at all (a locked one can).
    bool (*isDamaged)(const char* path);
    void (*close)(void* document);
    int (*pageCount)(void* document);
    // Pages count from 1; pages out of range have nothing.
    std::string (*pageText)(void* document, int page);
    std::vector<Link> (*links)(void* document, int page);
    void (*pageSize)(void* document, int page, double* width, double* height);
    // The page drawn `width` points wide on white, as PNG bytes; empty when it cannot be.
    std::vector<unsigned char> (*thumbnailPng)(void* document, int page, double width);

    // The module's functions, loaded on the first call; nullptr (logged once) when the
    // module cannot be loaded.
    static const PdfEngine* load();
};

}  // namespace hv

// What the module exports: its table of functions.
extern "C" const hv::PdfEngine* hv_pdf_engine();

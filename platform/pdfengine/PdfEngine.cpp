// The PDF reading that needs the PDF library, built as a module of its own and loaded
// when the app first opens a PDF (see platform/draw/PdfEngine.h).
#include "platform/draw/PdfEngine.h"

#include <cairo.h>
#include <poppler.h>

#include <algorithm>
#include <filesystem>

#include "platform/core/LeakCheckPause.h"

namespace hv {

namespace {

// Documents cross the engine's interface as opaque pointers; the functions below turn them back
// into Poppler's type here.
PopplerDocument* asDocument(void* document) { return static_cast<PopplerDocument*>(document); }

// A page of the document, released when it goes.
struct PageRef {
    // Stays null when the number is out of range, so users of a PageRef test it before touching
    // the page.
    PopplerPage* page = nullptr;
    PageRef(void* document, int number) {
        auto* doc = asDocument(document);
        // Callers count pages from 1 and Poppler from 0: page 1 is index 0, and in a ten-page
        // document 0 and 11 give no page.
        if (number >= 1 && number <= poppler_document_get_n_pages(doc)) page = poppler_document_get_page(doc, number - 1);
    }
    ~PageRef() {
        if (page) g_object_unref(page);
    }
};

// The document at `path`; `failure` says why there is none.
PopplerDocument* openDocument(const char* path, const char* password, GError** failure) {
    std::error_code error;
    // Poppler opens documents by URI, and g_filename_to_uri accepts absolute paths only. Returning
    // early here or after the conversion leaves `failure` unset.
    const auto absolute = std::filesystem::absolute(path, error);
    if (error) return nullptr;
    gchar* uri = g_filename_to_uri(absolute.c_str(), nullptr, nullptr);
    if (!uri) return nullptr;
    PopplerDocument* document = poppler_document_new_from_file(uri, password, failure);
    g_free(uri);
    return document;
}

// Null means the document could not be opened, a wrong password included; the reason is dropped.
// The caller owns the result and releases it with closeDocument.
void* openFile(const char* path, const char* password) {
    GError* failure = nullptr;
    PopplerDocument* document = openDocument(path, password, &failure);
    if (failure) g_error_free(failure);
    return document;
}

bool isDamaged(const char* path) {
    GError* failure = nullptr;
    PopplerDocument* document = openDocument(path, nullptr, &failure);
    // A document that wants a password fails to open here too, yet it is not damaged; Poppler's
    // encrypted error tells the two apart. It must be read before the GError is freed.
    const bool locked = failure && failure->domain == POPPLER_ERROR && failure->code == POPPLER_ERROR_ENCRYPTED;
    if (failure) g_error_free(failure);
    if (document) g_object_unref(document);
    return !document && !locked;
}

void closeDocument(void* document) { g_object_unref(asDocument(document)); }

int pageCount(void* document) { return poppler_document_get_n_pages(asDocument(document)); }

std::string pageText(void* document, int page) {
    PageRef ref(document, page);
    if (!ref.page) return {};
    // Poppler hands over an allocated string, so it is copied and then released with g_free, which
    // accepts null.
    gchar* text = poppler_page_get_text(ref.page);
    std::string result = text ? text : "";
    g_free(text);
    return result;
}

// A page that does not exist leaves both sizes at 0.
void pageSize(void* document, int page, double* width, double* height) {
    PageRef ref(document, page);
    *width = *height = 0;
    if (ref.page) poppler_page_get_size(ref.page, width, height);
}

// Collects the page's web links and its jumps to other places in the document; links with other
// kinds of action are left out.
std::vector<PdfEngine::Link> links(void* document, int page) {
    std::vector<PdfEngine::Link> found;
    PageRef ref(document, page);
    if (!ref.page) return found;
    double width = 0, height = 0;
    poppler_page_get_size(ref.page, &width, &height);
    GList* mapping = poppler_page_get_link_mapping(ref.page);
    for (GList* item = mapping; item; item = item->next) {
        auto* link = static_cast<PopplerLinkMapping*>(item->data);
        if (!link->action) continue;
        PdfEngine::Link entry;
        // The library measures from the bottom-left corner.
        entry.x = link->area.x1;
        // On a page 800 high, an area from y1 = 700 to y2 = 720 starts 80 below the top and is 20
        // high.
        entry.y = height - link->area.y2;
        entry.width = link->area.x2 - link->area.x1;
        entry.height = link->area.y2 - link->area.y1;
        if (link->action->type == POPPLER_ACTION_URI && link->action->uri.uri) {
            entry.uri = link->action->uri.uri;
        } else if (link->action->type == POPPLER_ACTION_GOTO_DEST && link->action->goto_dest.dest) {
            PopplerDest* dest = link->action->goto_dest.dest;
            if (dest->type == POPPLER_DEST_NAMED) {
                // A named destination carries no page itself and has to be looked up in the
                // document. The lookup returns an allocated result that must be freed, whereas
                // `dest` belongs to the mapping.
                if (PopplerDest* named = poppler_document_find_dest(asDocument(document), dest->named_dest)) {
                    entry.page = named->page_num;
                    poppler_dest_free(named);
                }
            } else {
                entry.page = dest->page_num;
            }
            // A jump that did not lead to a page numbered 1 or higher is skipped.
            if (entry.page < 1) continue;
        } else {
            continue;
        }
        found.push_back(std::move(entry));
    }
    // Frees the list together with its mappings and their actions; what the entries need was
    // copied out before.
    poppler_page_free_link_mapping(mapping);
    return found;
}

// Cairo delivers the PNG in several pieces, so each call appends to the vector passed as the
// closure.
cairo_status_t appendPng(void* closure, const unsigned char* data, unsigned int length) {
    auto* bytes = static_cast<std::vector<unsigned char>*>(closure);
    bytes->insert(bytes->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

std::vector<unsigned char> thumbnailPng(void* document, int page, double width) {
    std::vector<unsigned char> png;
    PageRef ref(document, page);
    if (!ref.page || width <= 0) return png;
    double pageWidth = 0, pageHeight = 0;
    poppler_page_get_size(ref.page, &pageWidth, &pageHeight);
    if (pageWidth <= 0 || pageHeight <= 0) return png;
    const double scale = width / pageWidth;
    // A 600 by 800 page at width 150 has scale 0.25 and becomes 150 by 200 pixels. The lower limit
    // of 1 covers very flat pages or tiny widths, whose size would be cut to 0.
    const int w = std::max(1, int(width)), h = std::max(1, int(pageHeight * scale));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    // A new ARGB surface is transparent and Poppler draws no paper of its own, so white goes down
    // first.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    // Page units map to pixels from here on; the white fill above came before it and covers the
    // whole surface.
    cairo_scale(cr, scale, scale);
    {
        // The inner block limits the pause to the rendering call.
        const LeakCheckPause fonts;
        poppler_page_render(ref.page, cr);
    }
    cairo_destroy(cr);
    // A failure can come after some pieces were appended, so the buffer is emptied rather than
    // returned half full. A surface that could not be created also ends here, since cairo reports
    // that through its status and not through a null pointer.
    if (cairo_surface_write_to_png_stream(surface, appendPng, &png) != CAIRO_STATUS_SUCCESS) png.clear();
    cairo_surface_destroy(surface);
    return png;
}

}  // namespace

}  // namespace hv

// C linkage keeps the symbol's name unmangled, so it can be looked up by name once the module is
// loaded. The table is filled by position: the functions must stay in the order of PdfEngine's
// members.
extern "C" const hv::PdfEngine* hv_pdf_engine() {
    static const hv::PdfEngine engine{hv::openFile, hv::isDamaged, hv::closeDocument, hv::pageCount,
                                      hv::pageText, hv::links,     hv::pageSize,      hv::thumbnailPng};
    return &engine;
}

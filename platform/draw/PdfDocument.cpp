#include "platform/draw/PdfDocument.h"

#include <cairo.h>
#include <poppler.h>

#include <algorithm>
#include <vector>
#include <filesystem>
#include <fstream>

namespace hv {

namespace {

PopplerDocument* asDocument(void* document) { return static_cast<PopplerDocument*>(document); }

// A page of the document, released when it goes.
struct PageRef {
    PopplerPage* page = nullptr;
    PageRef(void* document, int number) {
        auto* doc = asDocument(document);
        if (number >= 1 && number <= poppler_document_get_n_pages(doc)) page = poppler_document_get_page(doc, number - 1);
    }
    ~PageRef() {
        if (page) g_object_unref(page);
    }
};


cairo_status_t appendThumbnailPng(void* closure, const unsigned char* data, unsigned int length) {
    auto* bytes = static_cast<std::vector<unsigned char>*>(closure);
    bytes->insert(bytes->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool PdfDocument::isPdf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char head[4] = {};
    return in.read(head, 4) && std::string(head, 4) == "%PDF";
}

std::unique_ptr<PdfDocument> PdfDocument::open(const std::string& path, const std::string& password) {
    std::error_code error;
    if (!isPdf(path)) return nullptr;
    const auto absolute = std::filesystem::absolute(path, error);
    if (error) return nullptr;
    gchar* uri = g_filename_to_uri(absolute.c_str(), nullptr, nullptr);
    if (!uri) return nullptr;
    GError* failure = nullptr;
    PopplerDocument* document =
        poppler_document_new_from_file(uri, password.empty() ? nullptr : password.c_str(), &failure);
    g_free(uri);
    if (failure) g_error_free(failure);
    if (!document) return nullptr;
    return std::unique_ptr<PdfDocument>(new PdfDocument(document));
}

bool PdfDocument::isDamaged(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    const auto absolute = std::filesystem::absolute(path, error);
    if (error) return false;
    gchar* uri = g_filename_to_uri(absolute.c_str(), nullptr, nullptr);
    if (!uri) return false;
    GError* failure = nullptr;
    PopplerDocument* document = poppler_document_new_from_file(uri, nullptr, &failure);
    g_free(uri);
    const bool locked = failure && failure->domain == POPPLER_ERROR && failure->code == POPPLER_ERROR_ENCRYPTED;
    if (failure) g_error_free(failure);
    if (document) g_object_unref(document);
    return !document && !locked;
}

PdfDocument::~PdfDocument() { g_object_unref(asDocument(document_)); }

int PdfDocument::pageCount() const { return poppler_document_get_n_pages(asDocument(document_)); }

std::string PdfDocument::pageText(int page) const {
    PageRef ref(document_, page);
    if (!ref.page) return {};
    gchar* text = poppler_page_get_text(ref.page);
    std::string result = text ? text : "";
    g_free(text);
    return result;
}

Size PdfDocument::pageSize(int page) const {
    PageRef ref(document_, page);
    double width = 0, height = 0;
    if (ref.page) poppler_page_get_size(ref.page, &width, &height);
    return {width, height};
}

std::vector<PdfDocument::Link> PdfDocument::links(int page) const {
    std::vector<Link> found;
    PageRef ref(document_, page);
    if (!ref.page) return found;
    double width = 0, height = 0;
    poppler_page_get_size(ref.page, &width, &height);
    GList* mapping = poppler_page_get_link_mapping(ref.page);
    for (GList* item = mapping; item; item = item->next) {
        auto* link = static_cast<PopplerLinkMapping*>(item->data);
        if (!link->action) continue;
        Link entry;
        // The library measures from the bottom-left corner.
        entry.area = Rect(link->area.x1, height - link->area.y2, link->area.x2 - link->area.x1,
                          link->area.y2 - link->area.y1);
        if (link->action->type == POPPLER_ACTION_URI && link->action->uri.uri) {
            entry.uri = link->action->uri.uri;
        } else if (link->action->type == POPPLER_ACTION_GOTO_DEST && link->action->goto_dest.dest) {
            PopplerDest* dest = link->action->goto_dest.dest;
            if (dest->type == POPPLER_DEST_NAMED) {
                if (PopplerDest* named = poppler_document_find_dest(asDocument(document_), dest->named_dest)) {
                    entry.page = named->page_num;
                    poppler_dest_free(named);
                }
            } else {
                entry.page = dest->page_num;
            }
            if (entry.page < 1) continue;
        } else {
            continue;
        }
        found.push_back(std::move(entry));
    }
    poppler_page_free_link_mapping(mapping);
    return found;
}

ImagePtr PdfDocument::thumbnail(int page, double width) const {
    PageRef ref(document_, page);
    if (!ref.page || width <= 0) return nullptr;
    double pageWidth = 0, pageHeight = 0;
    poppler_page_get_size(ref.page, &pageWidth, &pageHeight);
    if (pageWidth <= 0 || pageHeight <= 0) return nullptr;
    const double scale = width / pageWidth;
    const int w = std::max(1, int(width)), h = std::max(1, int(pageHeight * scale));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, scale, scale);
    poppler_page_render(ref.page, cr);
    cairo_destroy(cr);
    std::vector<unsigned char> png;
    const bool written = cairo_surface_write_to_png_stream(surface, appendThumbnailPng, &png) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written ? Image::fromData(std::move(png)) : nullptr;
}

}  // namespace hv

/*
 * Lays out text lines and link areas on cairo PDF pages and collects the output in a string. Cairo
 * hands over the bytes in pieces through appendPdfBytes, some of them only when the surface is
 * finished, so the string is complete only after that call.
 */
#include "platform/draw/PdfWriter.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdio>

#include "platform/core/LeakCheckPause.h"

namespace hv {

namespace {

// `closure` is the string that write() passed when creating the surface; it must outlive the
// surface.
cairo_status_t appendPdfBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::string PdfWriter::write(const std::vector<Page>& pages, Size pageSize) {
    const LeakCheckPause fonts;
    std::string bytes;
    cairo_surface_t* surface =
        cairo_pdf_surface_create_for_stream(appendPdfBytes, &bytes, pageSize.width, pageSize.height);
    cairo_t* cr = cairo_create(surface);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 14);
    int number = 0;
    for (const auto& page : pages) {
        double y = 60;
        // Every page is a named destination ("page<N>") the page links point at.
        const std::string destination = "name='page" + std::to_string(++number) + "'";
        cairo_tag_begin(cr, CAIRO_TAG_DEST, destination.c_str());
        cairo_move_to(cr, 50, 30);
        cairo_show_text(cr, " ");
        cairo_tag_end(cr, CAIRO_TAG_DEST);
        for (const auto& line : page.lines) {
            cairo_move_to(cr, 50, y);
            cairo_show_text(cr, line.c_str());
            y += 22;
        }
        // y is a text baseline, and a link's area starts 15 above it. After two lines (60 and 82)
        // y is 104, so the first link is drawn at 114 with its area from 99 to 119, and the next
        // at 146.
        for (const auto& link : page.links) {
            y += 10;
            char attributes[512];
            if (!link.uri.empty())
                std::snprintf(attributes, sizeof attributes, "rect=[50 %.1f 300 20] uri='%s'", y - 15, link.uri.c_str());
            else
                std::snprintf(attributes, sizeof attributes, "rect=[50 %.1f 300 20] dest='page%d'", y - 15, link.page);
            cairo_tag_begin(cr, CAIRO_TAG_LINK, attributes);
            cairo_move_to(cr, 50, y);
            cairo_show_text(cr, link.text.c_str());
            cairo_tag_end(cr, CAIRO_TAG_LINK);
            y += 22;
        }
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    // Finishing writes out what is left, so the status is read after it, and before the surface is
    // destroyed.
    cairo_surface_finish(surface);
    const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok ? bytes : std::string();
}

}  // namespace hv

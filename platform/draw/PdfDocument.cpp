/*
 * Opens a PDF and answers questions about its pages by handing each call to a function table
 * fetched from a separately loaded module. The document pointer is an opaque handle made by the
 * table's open and given back to its close. Only open() constructs a PdfDocument, and only after
 * both the table and the handle proved non-null, so the members use load() without checking it.
 */
#include "platform/draw/PdfDocument.h"

#include <filesystem>
#include <fstream>

#include "platform/core/LoadableModule.h"
#include "platform/draw/PdfEngine.h"

namespace hv {

const PdfEngine* PdfEngine::load() {
    // Initialised once, on the first call, even with several threads; a null result is kept too,
    // so a failed look-up is not tried again.
    static const PdfEngine* const engine = [] {
        auto table = reinterpret_cast<const PdfEngine* (*)()>(
            LoadableModule::symbol(HV_PDF_MODULE_NAME, HV_PDF_MODULE, "hv_pdf_engine"));
        return table ? table() : nullptr;
    }();
    return engine;
}

bool PdfDocument::isPdf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char head[4] = {};
    // A file shorter than four bytes fails the read and counts as no PDF.
    return in.read(head, 4) && std::string(head, 4) == "%PDF";
}

std::unique_ptr<PdfDocument> PdfDocument::open(const std::string& path, const std::string& password) {
    if (!isPdf(path)) return nullptr;
    const PdfEngine* engine = PdfEngine::load();
    void* document = engine ? engine->open(path.c_str(), password.empty() ? nullptr : password.c_str()) : nullptr;
    if (!document) return nullptr;
    return std::unique_ptr<PdfDocument>(new PdfDocument(document));
}

bool PdfDocument::isDamaged(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    const PdfEngine* engine = PdfEngine::load();
    // Without the module nothing can be read, which is not the file's fault.
    return engine && engine->isDamaged(path.c_str());
}

PdfDocument::~PdfDocument() { PdfEngine::load()->close(document_); }

int PdfDocument::pageCount() const { return PdfEngine::load()->pageCount(document_); }

std::string PdfDocument::pageText(int page) const { return PdfEngine::load()->pageText(document_, page); }

Size PdfDocument::pageSize(int page) const {
    double width = 0, height = 0;
    PdfEngine::load()->pageSize(document_, page, &width, &height);
    return {width, height};
}

std::vector<PdfDocument::Link> PdfDocument::links(int page) const {
    std::vector<Link> found;
    // The loop's references are not const, so each address can be moved out of the temporary list.
    for (auto& link : PdfEngine::load()->links(document_, page))
        found.push_back({Rect(link.x, link.y, link.width, link.height), std::move(link.uri), link.page});
    return found;
}

ImagePtr PdfDocument::thumbnail(int page, double width) const {
    auto png = PdfEngine::load()->thumbnailPng(document_, page, width);
    return png.empty() ? nullptr : Image::fromData(std::move(png));
}

}  // namespace hv

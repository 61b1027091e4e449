#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Image.h"

namespace hv {

// Draws pages of a PDF file off the main thread: a large document's page can take
// seconds to draw, which the main loop must not wait for. The renderer reads the file
// on its own (a document is drawn by one thread at a time); pages are drawn in the order
// asked for. Main thread only.
class PdfPageRenderer {
public:
    PdfPageRenderer(std::string path, std::string password = {});
    // Cancels what is still to be drawn.
    ~PdfPageRenderer();
    PdfPageRenderer(const PdfPageRenderer&) = delete;
    PdfPageRenderer& operator=(const PdfPageRenderer&) = delete;

    // Draws page `page` (from 1) `width` points wide and hands it to `done` on the main
    // loop once drawn (null when it cannot be drawn), unless cancelled before.
    void render(int page, double width, std::function<void(ImagePtr)> done);
    // Drops every page asked for and not yet handed over: those still waiting are not
    // drawn, and no `done` is called for any of them.
    void cancel();

private:
    struct Work;
    std::shared_ptr<Work> work_;
};

}  // namespace hv

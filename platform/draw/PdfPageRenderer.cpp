#include "platform/draw/PdfPageRenderer.h"

#include <atomic>
#include <mutex>

#include "platform/core/BackgroundQueue.h"
#include "platform/draw/PdfDocument.h"

namespace hv {

// Shared with the jobs, which may outlive the renderer: a page being drawn when the
// renderer goes finishes on its worker and is dropped.
struct PdfPageRenderer::Work {
    std::string path, password;
    std::mutex drawing;  // one page of the document at a time
    bool opened = false;
    std::unique_ptr<PdfDocument> document;
    // Raised by each cancel: a job asked for before it is dropped.
    std::atomic<unsigned> round{0};
};

PdfPageRenderer::PdfPageRenderer(std::string path, std::string password) : work_(std::make_shared<Work>()) {
    work_->path = std::move(path);
    work_->password = std::move(password);
}

PdfPageRenderer::~PdfPageRenderer() { cancel(); }

void PdfPageRenderer::cancel() { ++work_->round; }

void PdfPageRenderer::render(int page, double width, std::function<void(ImagePtr)> done) {
    auto work = work_;
    const unsigned round = work->round;
    auto image = std::make_shared<ImagePtr>();
    BackgroundQueue::shared().async(
        [work, round, page, width, image] {
            if (work->round != round) return;
            std::lock_guard<std::mutex> lock(work->drawing);
            if (work->round != round) return;
            if (!work->opened) {
                work->opened = true;
                work->document = PdfDocument::open(work->path, work->password);
            }
            if (work->document) *image = work->document->thumbnail(page, width);
        },
        [work, round, image, done = std::move(done)] {
            if (work->round == round && done) done(*image);
        });
}

}  // namespace hv

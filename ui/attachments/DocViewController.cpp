/*
 * Keeps one platform document controller, re-points it at each new URL, and passes the end of its
 * preview on to this page's own delegate.
 */
#include "ui/attachments/DocViewController.h"

#include "platform/core/Log.h"

void DocViewController::setupDocumentControllerWithURL(const std::string& url) {
    if (!docInteractionController) {
        docInteractionController = hv::DocumentInteractionController::interactionControllerWithURL(url);
        // shared_from_this needs a shared_ptr that already owns this object, so the first setup
        // can't run from the constructor.
        docInteractionController->delegate = std::static_pointer_cast<DocViewController>(shared_from_this());
    } else {
        docInteractionController->setURL(url);
    }
}

void DocViewController::documentInteractionControllerDidEndPreview(hv::DocumentInteractionController& controller) {
    auto d = delegate.lock();
    if (!d) return;
    HV_LOG("documentInteractionControllerDidEndPreview: " + hv::Log::excerpt(controller.url()));
    d->docPreviewFinish();
}

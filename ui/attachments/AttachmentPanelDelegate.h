#pragma once
#include <memory>
#include <string>

class PhotoBrowser;

// The host form of an attachment panel.
class AttachmentPanelDelegate {
public:
    virtual ~AttachmentPanelDelegate() = default;
    // A configured photo browser to push.
    virtual void pushToBigImgView(std::shared_ptr<PhotoBrowser> browser) = 0;
    // The relative server path of a tapped file (file variant).
    virtual void pushToFileView(const std::string& relativePath) {}
};

/*
 * Chooses how to show one file from the loader's result and its MIME type, once, when the view
 * loads. Each outcome puts something in the same web view, and the last one also adds a button
 * that starts the platform preview. The path must be set before the view loads: a later setFileUrl
 * changes the stored path but not what is shown.
 */
#include "ui/attachments/FileViewController.h"

#include "platform/core/Guarded.h"
#include "platform/media/LocalFileLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WebView.h"

namespace {
// Works one character at a time, so the ampersands it adds are not escaped again. Quotes pass
// through, so the result suits element text but not attribute values.
std::string escapedHtml(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        if (c == '<') escaped += "&lt;";
        else if (c == '>') escaped += "&gt;";
        else if (c == '&') escaped += "&amp;";
        else escaped += c;
    }
    return escaped;
}
}  // namespace

void FileViewController::viewDidLoad() {
    web_ = std::make_shared<hv::WebView>(hv::Screen::bounds());
    view()->addSubview(web_);
    // A file URL is read here: HTML is shown as a page, any other text as plain text.
    auto file = hv::loadLocalFile(fileUrl_);
    // A missing type becomes the empty string, which matches neither text test and so ends in
    // offerToOpen.
    std::string type = file.mimeType.value_or("");
    if (!file.ok) {
        web_->loadRequest("file://" + fileUrl_);
    } else if (type == "text/html") {
        web_->loadHTMLString(file.data, "file://" + fileUrl_);
    } else if (type.rfind("text/", 0) == 0) {
        // rfind at position 0 is a prefix test, so text/plain and text/csv arrive here; text/html
        // was taken above.
        web_->loadHTMLString("<pre>" + escapedHtml(file.data) + "</pre>", "file://" + fileUrl_);
    } else {
        offerToOpen();
    }
}

void FileViewController::offerToOpen() {
    // Kept in a member because the button's handler uses it after this method has returned.
    preview_ = hv::DocumentInteractionController::interactionControllerWithURL(fileUrl_);
    preview_->delegate = std::dynamic_pointer_cast<hv::DocumentInteractionControllerDelegate>(shared_from_this());
    web_->loadHTMLString("<p>" + escapedHtml(preview_->name()) + "</p><p>" + escapedHtml(preview_->kindDescription()) +
                             "</p>",
                         "file://" + fileUrl_);
    double width = hv::Screen::bounds().size.width;
    openButton_ = hv::Button::buttonWithType(hv::Button::Type::System);
    // Centres the button, which is 100 wide: on a screen 320 wide its left edge is 160 - 50 = 110.
    openButton_->setFrame(hv::Rect(width / 2 - 50, 160, 100, 40));
    openButton_->setTitle(std::string("打開"));
    openButton_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) {
        preview_->presentPreviewAnimated(true);
    }));
    view()->addSubview(openButton_);
}

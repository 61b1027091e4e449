#include "ui/attachments/FileViewController.h"

#include "platform/media/LocalFileLoader.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WebView.h"

void FileViewController::viewDidLoad() {
    auto web = std::make_shared<hv::WebView>(hv::Screen::bounds());
    view()->addSubview(web);
    // A file URL is read here: HTML is shown as a page, any other text as plain text.
    auto file = hv::loadLocalFile(fileUrl_);
    std::string type = file.mimeType.value_or("");
    if (!file.ok) {
        web->loadRequest("file://" + fileUrl_);
    } else if (type == "text/html") {
        web->loadHTMLString(file.data, "file://" + fileUrl_);
    } else {
        std::string escaped;
        for (char c : file.data) {
            if (c == '<') escaped += "&lt;";
            else if (c == '>') escaped += "&gt;";
            else if (c == '&') escaped += "&amp;";
            else escaped += c;
        }
        web->loadHTMLString("<pre>" + escaped + "</pre>", "file://" + fileUrl_);
    }
}

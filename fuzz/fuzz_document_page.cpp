// A document page from any reply: the body with its picture markers and pictures
// built into the page, and the page read as the web view reads it. Bytes that are no
// JSON are taken as the body itself, with markers for pictures 1 to 3.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ui/documents/DocumentPage.h"
#include "platform/foundation/Json.h"
#include "platform/ui/WebView.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    DocumentPage::Input in;
    if (auto json = hv::parseJson(text); json && json->is_object()) {
        in.reply = std::move(*json);
    } else {
        in.reply = {{"body", text},
                    {"imgs", {{{"src", "a.png"}, {"ref", "<!--IMG1-->"}},
                              {{"src", "b.png"}, {"ref", "<!--IMG2-->"}},
                              {{"src", "c'\"<>.png"}, {"ref", "--IMG3"}}}}};
    }
    in.title = "標題";
    in.createDate = "2016-06-02T09:05:07";
    in.downloadBase = "http://campus.example/vlhb/resources/download";
    in.linkFolder = "pubnotice/html";
    in.placeholdersOnly = size % 2 == 1;
    in.placeholderFile = "file:///res/placeholder.png";
    in.stylesheetFile = "file:///cache/announce.css";
    auto page = DocumentPage::build(in);
    auto [shown, links] = hv::WebView::parse(page.html);
    (void)hv::WebView::parse(text);
    (void)DocumentPage::pictureNumber(text);
    return 0;
}

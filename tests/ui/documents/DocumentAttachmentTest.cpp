/*
 * Checks the two decisions made about a document's address: where its copy is cached, and whether
 * it opens as a file. Both compare the address with the campus server's base address, so a
 * matching path on another origin is refused.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ui/documents/DocumentAttachment.h"

namespace {

TEST(DocumentAttachment, OnlyTheCampusServersFilesHaveACachePathAndItNamesTheirOrigin) {
    const std::string cache = "/tmp/c", campus = "http://h/vlhb/";
    // The part up to download/ gives way to a folder named after scheme, host and port. The port
    // is written even when the address leaves it out, here as 80.
    EXPECT_EQ(DocumentAttachment::cachePath("http://h/vlhb/resources/download/pubnotice/html/a/x.pdf",
                                                                cache, campus),
              std::optional<std::string>("/tmp/c/http_h_80/pubnotice/html/a/x.pdf"));
    // The host is compared and written in lower case, so H and h are one origin.
    EXPECT_EQ(DocumentAttachment::cachePath("https://H:8443/download/pubnotice/x.pdf", cache,
                                                                "https://h:8443/"),
              std::optional<std::string>("/tmp/c/https_h_8443/pubnotice/x.pdf"));
    // Refused are addresses without a file name, with .. steps, without the download folder, from
    // another origin or without a server. The host must match as a whole: one that merely starts
    // with h does not count.
    for (const char* bad : {"http://h/vlhb/resources/download/pubnotice/html/a/", "http://h/download/pubnotice/..",
                            "http://h/download/pubnotice/html/../../../etc/x.txt", "http://h/x.pdf",
                            // the same path on another server, scheme or port
                            "http://other.example/vlhb/resources/download/pubnotice/html/a/x.pdf",
                            "https://h/vlhb/resources/download/pubnotice/html/a/x.pdf",
                            "http://h:8080/vlhb/resources/download/pubnotice/html/a/x.pdf",
                            "http://h.evil.example/download/pubnotice/x.pdf", "/download/pubnotice/x.pdf"})
        EXPECT_EQ(DocumentAttachment::cachePath(bad, cache, campus), std::nullopt) << bad;
}

TEST(DocumentAttachment, OnlyTheCampusServersFilesOfTheKnownKindsOpenAsFiles) {
    const std::string campus = "http://h/vlhb/", folder = "pwtr/vhb/union/html";
    struct Case {
        const char* url;
        bool opens;
    };
    // The query is ignored when the kind is read, so form.docx?v=2 still counts as docx. The file
    // must also lie under the given folder.
    const Case cases[] = {
        {"http://h/vlhb/resources/download/pwtr/vhb/union/html/rules.pdf", true},
        {"http://h/vlhb/resources/download/pwtr/vhb/union/html/form.docx?v=2", true},
        {"http://h/vlhb/resources/download/pwtr/vhb/union/html/RULES.PDF", false},  // kinds compare as written
        {"http://h/vlhb/resources/download/pwtr/vhb/union/html/data.rar", false},
        {"http://h/vlhb/resources/download/pwtr/vhb/union/html/", false},
        {"http://h/vlhb/resources/download/other/rules.pdf", false},
        {"http://other.example/vlhb/resources/download/pwtr/vhb/union/html/rules.pdf", false},
    };
    for (const auto& c : cases) EXPECT_EQ(DocumentAttachment::opensAsFile(c.url, folder, campus), c.opens) << c.url;
}

}  // namespace

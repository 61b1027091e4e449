#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/media/ImageEncoding.h"
#include "sandbox/Sandbox.h"
#include "tests/support/AttackWalk.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// A JPEG of the size (plain grey, encoded for real, or a 16 x 16 one whose frame header
// claims the size), with `junk` bytes between its start and its first marker: its
// decoder skips them, and a quick look at its header finds no size.
std::string jpegOf(int width, int height, std::size_t junk, bool real = true) {
    const int w = real ? width : 16, h = real ? height : 16;
    std::string bytes = encodeJpeg(RgbPixels{w, h, std::string(std::size_t(w) * h * 3, '\x60')}, 80).value_or("");
    if (!real) {
        const auto frame = bytes.find("\xFF\xC0");
        bytes[frame + 5] = static_cast<char>(height >> 8);
        bytes[frame + 6] = static_cast<char>(height & 0xFF);
        bytes[frame + 7] = static_cast<char>(width >> 8);
        bytes[frame + 8] = static_cast<char>(width & 0xFF);
    }
    return bytes.substr(0, 2) + std::string(junk, '\0') + bytes.substr(2);
}

// A picture that hides its size behind a junk byte is taken as too large, with a login or
// without, and never decoded: neither one past the camera's longest side nor one of more
// pixels than two photos joined (which a decoder would take seconds over).
TEST(HiddenPictureSize, APictureThatHidesItsSizeIsRefusedAsTooLarge) {
    Sandbox sandbox;  // the shipped demo data
    test::AttackWalk attack{sandbox};
    attack.tokens["A0001"] = sandbox.issueSession("A0001");
    struct Case {
        const char* what;
        std::string bytes;
        const char* as;
        const char* path;
        int status;
    } cases[] = {
        {"a small photo", jpegOf(16, 16, 0), "A0001", "hr/permissionImgUpload.action", 200},
        {"the small photo hiding its size", jpegOf(16, 16, 1), "A0001", "hr/permissionImgUpload.action", 551},
        {"a column wider than two photos side by side, hiding it", jpegOf(8065, 8, 1), "A0001",
         "hr/permissionImgUpload.action", 551},
        {"5000 x 5000, hiding it", jpegOf(5000, 5000, 1, false), "A0001", "hr/permissionImgUpload.action", 551},
        {"5000 x 5000, hiding it, without a login", jpegOf(5000, 5000, 1, false), "",
         "hr_nau/permissionImgUpload.action", 551},
    };
    for (const auto& c : cases) {
        ASSERT_GT(c.bytes.size(), 2u) << c.what;
        attack.walk({{c.what, c.as, c.path, [] { return Json::object(); }, c.status,
                      [&c](const Json& answer) {
                          if (c.status != 200) EXPECT_EQ(jsonText(answer, "errormessage"), "圖片過大") << c.what;
                      },
                      {{"files", "相片.jpg", "image/jpeg", c.bytes}}, "127.0.0.77"}});
    }
}

}  // namespace

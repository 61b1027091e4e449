// Dates, money and paths from any text: the server's dates and a person's entries in
// any pattern, amounts in both roundings, and server paths joined under the cache.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/MixUtil.h"
#include "core/Money.h"
#include "core/ServerDate.h"
#include "ui/documents/DocumentAttachment.h"
#include "platform/foundation/Folders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    // The text up to the first line break, and what follows it (a pattern, a second path).
    auto split = text.find('\n');
    std::string first = text.substr(0, split);
    std::string second = split == std::string::npos ? std::string() : text.substr(split + 1);

    ServerDate date(first);
    if (date.valid()) {
        // A date that reads writes out as a server text that reads back as the same date.
        ServerDate again(date.text());
        if (!again.valid() || again.text() != date.text()) __builtin_trap();
        (void)date.dayTitle();
        (void)date.shown(second);
    }
    (void)ServerDate::fromShown(first, second.empty() ? "yyyy-MM-dd" : second).text();
    (void)ServerDate::reformat(first, "MM-dd HH:mm:ss");

    for (auto rounding : {Money::Rounding::HalfAwayFromZero, Money::Rounding::Floor}) {
        if (auto money = Money::parse(first, rounding)) {
            // Its two-decimal text reads back as the same amount.
            auto again = Money::parse(money->text());
            if (!again || again->cents() != money->cents()) __builtin_trap();
        }
    }
    (void)Money::fromJson(hv::Json(first));

    const std::string cache = "/tmp/fuzz-cache";
    if (auto path = MixUtil::cachePathFor(cache, first); path && !hv::Folders::isInside(cache, *path)) __builtin_trap();
    (void)MixUtil::appendPathComponent(first, second);
    (void)hv::Folders::isInside(second, first);
    if (auto path = DocumentAttachment::cachePath(first, cache, "http://h/vlhb/");
        path && !hv::Folders::isInside(cache, *path))
        __builtin_trap();
    return 0;
}

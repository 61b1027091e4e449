/*
 * Draws both sides of a card described in JSON and plays them as camera frames, with a recognition
 * engine primed to know them. For each side the entry point renders a picture, turns the listed
 * readings into engine results and teaches the engine that pair. The same picture then goes into
 * the reel, so what the camera plays is exactly what the engine learned. The engine is installed
 * before the reel starts.
 */
#include "shell/SampleIDCard.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/draw/ImageContext.h"
#include "platform/draw/ImagePixels.h"
#include "platform/foundation/Json.h"
#include "platform/media/CameraFeed.h"
#include "platform/services/StandInIDCardEngine.h"
#include "platform/ui/PixelBuffer.h"
#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"

namespace hv::shell {

namespace {

// Half the high preset's frame each way: the sanitizer build reads, marks and joins it
// in a quarter of the time, so a walk-through does not wait on it.
constexpr double kFrameWidth = 960, kFrameHeight = 540;
constexpr int kFramesPerSide = 6;

// Anything but a three-element array gives white, including the null value passed for a side
// without a background. The elements must be numbers, as get<int> throws on other types.
Color colorOf(const Json& rgb) {
    if (!rgb.is_array() || rgb.size() != 3) return Color::white();
    return Color::rgb(rgb[0].get<int>(), rgb[1].get<int>(), rgb[2].get<int>());
}

// One side as the camera sees it: the card filling the frame, its lines of text, and
// the holder's photo box (front) or the emblem (back), so the two look apart.
std::shared_ptr<const PixelBuffer> drawSide(const Json& side, bool front) {
    ImageContext context({kFrameWidth, kFrameHeight}, true, 1);
    context.fillRect({0, 0, kFrameWidth, kFrameHeight}, Color::rgb(60, 60, 60));
    context.fillRect({40, 30, kFrameWidth - 80, kFrameHeight - 60}, colorOf(jsonFind(side, "background") ? *jsonFind(side, "background") : Json()));
    double y = 70;
    if (const Json* lines = jsonFind(side, "lines"); lines && lines->is_array())
        for (const auto& line : *lines) {
            // A line that is not a string draws nothing but still takes its 75 units, so later
            // lines keep their place: 70, 145, 220. Text on the back starts at 310 to clear the
            // emblem, which ends at 85 + 170 = 255.
            context.drawText(line.is_string() ? line.get<std::string>() : "", {front ? 80.0 : 310.0, y},
                             Font::systemFontOfSize(28), Color::rgb(30, 30, 30));
            y += 75;
        }
    if (front) {
        context.fillRect({690, 90, 190, 240}, Color::rgb(150, 160, 175));
    } else {
        // The clip turns the square fill into a disc. It would also cut whatever is drawn after
        // it, so the card and its text come first.
        context.clipToEllipse({85, 75, 170, 170});
        context.fillRect({85, 75, 170, 170}, Color::rgb(200, 40, 40));
    }
    auto pixels = ImagePixels::of(*context.image());
    if (!pixels) return nullptr;
    auto picture = std::make_shared<PixelBuffer>();
    picture->width = pixels->width;
    picture->height = pixels->height;
    picture->bytesPerRow = std::size_t(pixels->width) * 4;
    // Rows have no padding, so pixel i of the source starts at byte i * 4.
    picture->bgra.resize(picture->bytesPerRow * std::size_t(pixels->height));
    for (std::size_t i = 0; i < pixels->argb.size(); ++i) {
        std::uint32_t p = pixels->argb[i];
        // The lowest byte of the packed value is blue: 0xFFC82828 is stored as 28 28 C8 FF. Alpha
        // is written as 255 whatever the source held.
        picture->bgra[i * 4] = std::uint8_t(p);
        picture->bgra[i * 4 + 1] = std::uint8_t(p >> 8);
        picture->bgra[i * 4 + 2] = std::uint8_t(p >> 16);
        picture->bgra[i * 4 + 3] = 255;
    }
    return picture;
}

// Gives one result per listed reading. Only one-character keys with string values become fields; a
// reading that is not an object still yields a result, with no fields.
std::vector<std::string> readingsOf(const Json& side, int number) {
    std::vector<std::string> readings;
    const Json* list = jsonFind(side, "readings");
    if (!list || !list->is_array()) return readings;
    for (const auto& reading : *list) {
        std::vector<std::pair<char, std::string>> fields;
        if (reading.is_object())
            for (auto it = reading.begin(); it != reading.end(); ++it)
                if (it.key().size() == 1 && it.value().is_string()) fields.emplace_back(it.key()[0], it.value().get<std::string>());
        readings.push_back(StandInIDCardEngine::result(number, fields));
    }
    return readings;
}

}  // namespace

void SampleIDCard::holdUpToCamera() {
    static bool held = false;
    if (held) return;
    // Set before the file is read, so a missing or broken card is not tried again in this run.
    held = true;
    auto file = sandbox::Sandbox::defaultDataDir() / "profile" / "idcard" / "sample-card.json";
    auto text = hv::sandbox::readFileBytes(file);
    // With exceptions off, malformed text gives a discarded value, which the object check below
    // turns away.
    Json card = Json::parse(text, nullptr, false);
    if (!card.is_object()) {
        Log::line("sample ID card missing: " + file.string());
        return;
    }
    auto engine = std::make_shared<StandInIDCardEngine>();
    std::vector<std::shared_ptr<const PixelBuffer>> reel;
    for (int number : {1, 2}) {
        const Json& side = card[number == 1 ? "front" : "back"];
        auto picture = drawSide(side, number == 1);
        // A side that cannot be drawn is left out of both the engine and the reel.
        if (!picture) continue;
        engine->learnCard(*picture, readingsOf(side, number));
        // The repeats share one buffer; no pixels are copied.
        for (int i = 0; i < kFramesPerSide; ++i) reel.push_back(picture);
    }
    IDCardEngine::install(engine);
    CameraFeed::shared().play(std::move(reel), Seconds(0.25));
}

}  // namespace hv::shell

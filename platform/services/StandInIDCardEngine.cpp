/*
 * Answers recognition calls without reading any characters: queued results go first, and only when
 * the queue is empty is the picture compared with the learned cards. Cards are compared by look, a
 * coarse grid of mean greys, so small differences between frames do not matter. Each call is also
 * recorded with its arguments. One mutex guards the queue, cards and records; it is not recursive,
 * so code holding it must not call another public method that locks.
 */
#include "platform/services/StandInIDCardEngine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/foundation/Text.h"
#include "platform/ui/PixelBuffer.h"

namespace hv {

namespace {
constexpr int kLookCells = 8;               // a picture's look: mean grey of 8 x 8 cells
constexpr double kSameLook = 12.0;          // mean difference of cells still taken as the same card
constexpr std::size_t kRecordedPixels = 1 << 16;  // larger pictures are not kept by `calls`
}  // namespace

int StandInIDCardEngine::initialise(const std::string& resourceFolder) {
    std::lock_guard lock(mutex_);
    // The folder is recorded even when the configured result is a failure, and recognise does not
    // depend on this call.
    initialised_.push_back(resourceFolder);
    return initialiseResult_;
}

// Layout is one side byte, then tag and text pairs parted by single spaces. Side 1 with a=X and
// b=Y gives byte 1 followed by "aX bY". Text that cannot be encoded leaves its tag with nothing
// after it.
std::string StandInIDCardEngine::result(int side, const std::vector<std::pair<char, std::string>>& fields) {
    std::string bytes(1, char(side));
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) bytes += ' ';
        bytes += fields[i].first;
        bytes += Text::toGB18030(fields[i].second).value_or("");
    }
    return bytes;
}

void StandInIDCardEngine::enqueue(std::string bytes, int count) {
    std::lock_guard lock(mutex_);
    // The length has to be taken before the string is moved. An explicit count may differ from the
    // real length, which lets a script report a size that does not match its bytes.
    int n = count < 0 ? int(bytes.size()) : count;
    script_.emplace_back(std::move(bytes), n);
}

std::vector<double> StandInIDCardEngine::lookOf(const unsigned char* grey, int width, int height, int stride) {
    std::vector<double> look(kLookCells * kLookCells, 0);
    // An empty look means the picture cannot be compared; recognise skips such looks on either
    // side.
    if (!grey || width < kLookCells || height < kLookCells) return {};
    for (int cy = 0; cy < kLookCells; ++cy)
        for (int cx = 0; cx < kLookCells; ++cx) {
            // A sparse sample of each cell is enough to tell cards apart.
            double sum = 0;
            int samples = 0;
            // Cell edges use integer division, so neighbouring cells meet without gap or overlap:
            // at width 100, cell 1 covers columns 12 to 24 and samples 12, 16, 20 and 24.
            for (int y = cy * height / kLookCells; y < (cy + 1) * height / kLookCells; y += 4)
                for (int x = cx * width / kLookCells; x < (cx + 1) * width / kLookCells; x += 4, ++samples)
                    sum += grey[std::size_t(y) * std::size_t(stride) + std::size_t(x)];
            look[std::size_t(cy * kLookCells + cx)] = samples ? sum / samples : 0;
        }
    return look;
}

void StandInIDCardEngine::learnCard(const unsigned char* grey, int width, int height, int stride,
                                    std::vector<std::string> readings) {
    auto look = lookOf(grey, width, height, stride);
    std::lock_guard lock(mutex_);
    cards_.push_back({std::move(look), std::move(readings), 0});
}

void StandInIDCardEngine::learnCard(const PixelBuffer& picture, std::vector<std::string> readings) {
    const std::size_t w = std::size_t(std::max(picture.width, 0)), h = std::size_t(std::max(picture.height, 0));
    // A buffer too small for its stated size is ignored, because the loop below would read past
    // its end.
    if (picture.bytesPerRow < w * 4 || picture.bgra.size() < picture.bytesPerRow * h) return;
    std::vector<unsigned char> grey(w * h);
    for (std::size_t y = 0; y < h; ++y)
        for (std::size_t x = 0; x < w; ++x) {
            const unsigned char* p = picture.bgra.data() + y * picture.bytesPerRow + x * 4;
            // Bytes are in blue, green, red, alpha order, hence p[2] for red. The weights add up
            // to 1, so the rounded grey stays within 0 to 255.
            grey[y * w + x] = static_cast<unsigned char>(std::lround(0.299 * p[2] + 0.587 * p[1] + 0.114 * p[0]));
        }
    learnCard(grey.data(), int(w), int(h), int(w), std::move(readings));
}

void StandInIDCardEngine::setInitialiseResult(int code) {
    std::lock_guard lock(mutex_);
    initialiseResult_ = code;
}

int StandInIDCardEngine::recognise(const unsigned char* grey, int width, int height, int stride, int bitDepth,
                                   unsigned char* result, int resultSize) {
    Call call{width, height, stride, bitDepth, resultSize, {}, true};
    // Checked before the answer is copied in, which would overwrite the evidence. A null buffer
    // counts as clear.
    if (result)
        call.resultWasClear = std::all_of(result, result + std::max(resultSize, 0), [](unsigned char b) { return b == 0; });
    // Rows are copied without their stride padding. The limit is 65536 pixels, so a 256 x 256
    // picture is still recorded; a larger one leaves grey empty but the call is still listed.
    if (grey && width > 0 && height > 0 && std::size_t(width) * std::size_t(height) <= kRecordedPixels)
        for (int y = 0; y < height; ++y)
            call.grey.insert(call.grey.end(), grey + std::size_t(y) * std::size_t(stride),
                             grey + std::size_t(y) * std::size_t(stride) + std::size_t(width));
    std::lock_guard lock(mutex_);
    std::pair<std::string, int> answer{"", 0};
    if (!script_.empty()) {
        answer = std::move(script_.front());
        script_.pop_front();
    } else if (!cards_.empty()) {
        auto look = lookOf(grey, width, height, stride);
        Card* best = nullptr;
        double bestDistance = std::numeric_limits<double>::max();
        for (auto& card : cards_) {
            if (card.look.size() != look.size() || look.empty()) continue;
            double d = 0;
            // The distance is the mean absolute difference per cell: a frame 10 levels brighter
            // everywhere scores 10 and matches, one 13 brighter does not. On a tie the card
            // learned first wins.
            for (std::size_t i = 0; i < look.size(); ++i) d += std::abs(look[i] - card.look[i]);
            d /= double(look.size());
            if (d < bestDistance) bestDistance = d, best = &card;
        }
        if (best && bestDistance <= kSameLook && !best->readings.empty()) {
            // Readings A and B come out as A, B, B and so on: next keeps growing, and the minimum
            // holds it at the last one.
            const auto& reading = best->readings[std::min(best->next, best->readings.size() - 1)];
            ++best->next;
            answer = {reading, int(reading.size())};
        }
    }
    calls_.push_back(std::move(call));
    // Copies at most resultSize bytes, adds no terminator and leaves the rest of the buffer as it
    // was. The returned count is not reduced when the answer is cut short.
    if (result && resultSize > 0)
        std::memcpy(result, answer.first.data(), std::min(answer.first.size(), std::size_t(resultSize)));
    return answer.second;
}

std::vector<StandInIDCardEngine::Call> StandInIDCardEngine::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<std::string> StandInIDCardEngine::initialisedWith() const {
    std::lock_guard lock(mutex_);
    return initialised_;
}

}  // namespace hv

#pragma once
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/IDCardEngine.h"

namespace hv {

struct PixelBuffer;

// The engine's stand-in. It answers from a script of results in the engine's byte
// format: results given in order (each call takes the next; an empty script reads
// nothing), or, for cards it has been shown, the readings of the card whose grey
// picture a frame looks like (in turn, the last one repeating). It records the
// pictures it was asked about.
class StandInIDCardEngine : public IDCardEngine {
public:
    int initialise(const std::string& resourceFolder) override;
    int recognise(const unsigned char* grey, int width, int height, int stride, int bitDepth, unsigned char* result,
                  int resultSize) override;

    // A result of `side` with fields given as tag and UTF-8 text (encoded as GB18030).
    static std::string result(int side, const std::vector<std::pair<char, std::string>>& fields);

    // The next call answers `bytes`, reporting `count` bytes (their length when negative).
    void enqueue(std::string bytes, int count = -1);
    // Frames that look like this grey picture read as `readings`.
    void learnCard(const unsigned char* grey, int width, int height, int stride, std::vector<std::string> readings);
    // The same for a colour picture of the card (its grey taken as the camera takes it).
    void learnCard(const PixelBuffer& picture, std::vector<std::string> readings);
    // What initialise answers (0 unless set).
    void setInitialiseResult(int code);

    struct Call {
        int width, height, stride, bitDepth, resultSize;
        std::vector<unsigned char> grey;  // the rows as given, width bytes each
        bool resultWasClear;
    };
    std::vector<Call> calls() const;
    std::vector<std::string> initialisedWith() const;

private:
    struct Card {
        std::vector<double> look;
        std::vector<std::string> readings;
        std::size_t next = 0;
    };
    static std::vector<double> lookOf(const unsigned char* grey, int width, int height, int stride);
    mutable std::mutex mutex_;
    std::deque<std::pair<std::string, int>> script_;
    std::vector<Card> cards_;
    std::vector<Call> calls_;
    std::vector<std::string> initialised_;
    int initialiseResult_ = 0;
};

}  // namespace hv

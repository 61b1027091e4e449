#pragma once
#include <string>
#include <vector>

#include "platform/ui/AttributedText.h"

struct SongRequest;

// How a song request reads in the lists: the requester line, the dedication sentence
// with its pink parts, and the row's height.
struct SongRequestText {
    // A run of the sentence, pink or plain.
    struct Piece {
        std::string text;
        bool pink = false;
        bool operator==(const Piece&) const = default;
    };
    static hv::Color pink();

    // "<department>的<name>", the name pink.
    static hv::AttributedText requesterLine(const SongRequest& request);
    // Who the song is for, "點唱了", the singer and the song, in pieces.
    static std::vector<Piece> dedicationPieces(const SongRequest& request);
    static hv::AttributedText dedication(const SongRequest& request);

    // The row's height for a screen `width` wide; rows of the own list are 25 taller.
    static int rowHeight(const SongRequest& request, bool ownList, double width);
    // The voice bubble's width for a wish of `seconds` whole seconds.
    static double bubbleWidth(long long seconds) { return double(seconds) * 4 + 56; }
    // "5''": the voice length label.
    static std::string lengthText(long long seconds) { return std::to_string(seconds) + "''"; }
};

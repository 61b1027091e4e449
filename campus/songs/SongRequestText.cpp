/*
 * Turns a song request into the coloured text of its row and computes the row's height.
 * dedicationPieces splits the sentence into pink and plain runs, and joined makes attributed text
 * of them. rowHeight measures plain strings at the widths that SongRequestCell::layoutSubviews
 * uses, so a change to the margins in one place has to be made in the other.
 */
#include "campus/songs/SongRequestText.h"

#include "campus/songs/SongRequest.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextMetrics.h"

namespace {

hv::AttributedText joined(const std::vector<SongRequestText::Piece>& pieces) {
    hv::AttributedText text;
    for (const auto& piece : pieces) {
        hv::TextAttributes look;
        // A plain piece keeps the default attributes.
        if (piece.pink) look.color = SongRequestText::pink();
        text.append(hv::AttributedText(piece.text, look));
    }
    return text;
}

double measured(const std::string& text, double width) {
    return hv::TextMetrics::sizeOfText(text, hv::Font::systemFontOfSize(14), width).height;
}

// The sentence the row's height is measured on.
std::string measuredSentence(const SongRequest& request) {
    std::string sentence;
    bool first = true;
    for (const auto& target : request.targetList) {
        if (!first) sentence += ",";
        sentence += request.toPersons() ? target.targetDept + "的" + target.targetName : target.targetDept;
        first = false;
    }
    if (!request.toPersons()) sentence += "的全體同仁";
    sentence += "點送了";
    if (request.song) sentence += request.song->singer + "的" + request.song->songName;
    else sentence += "??????的??????";
    return sentence;
}

}  // namespace

hv::Color SongRequestText::pink() { return hv::Color::rgb(255, 105, 180); }

hv::AttributedText SongRequestText::requesterLine(const SongRequest& request) {
    // The name is pink where it stands, also when the department's name holds it.
    return joined({{request.requestDept + "的", false}, {request.requestEmpName, true}});
}

std::vector<SongRequestText::Piece> SongRequestText::dedicationPieces(const SongRequest& request) {
    std::vector<Piece> pieces;
    bool first = true;
    for (const auto& target : request.targetList) {
        if (request.toPersons()) {
            pieces.push_back({(first ? "" : ",") + target.targetDept + "的", false});
            pieces.push_back({target.targetName, true});
        } else {
            // The comma belongs to the pink piece here, so the departments HR and IT end up as one
            // pink run "HR,IT". Between persons the comma is plain.
            pieces.push_back({(first ? "" : ",") + target.targetDept, true});
        }
        first = false;
    }
    if (!request.toPersons()) {
        pieces.push_back({"的", false});
        pieces.push_back({"全體同仁", true});
    }
    pieces.push_back({"點唱了", false});
    pieces.push_back({request.song ? request.song->singer + "的" : request.singer, false});
    pieces.push_back({request.shownSongName(), true});
    // Neighbouring runs of one colour read as one.
    std::vector<Piece> merged;
    // Empty pieces are skipped before the colours are compared, so their neighbours can still
    // join: "HR的", an empty name and ",IT的" become the single plain run "HR的,IT的".
    for (auto& piece : pieces) {
        if (piece.text.empty()) continue;
        if (!merged.empty() && merged.back().pink == piece.pink) merged.back().text += piece.text;
        else merged.push_back(std::move(piece));
    }
    return merged;
}

hv::AttributedText SongRequestText::dedication(const SongRequest& request) {
    return joined(dedicationPieces(request));
}

// Example: a sentence of 34, a wish of 17 and a requester line of 17 give 34 + 17 + 17 + 25 = 93,
// or 118 in the own list, where the extra 25 holds the status line. A voice wish counts as 22, the
// height of its bubble. The cast drops any fraction.
int SongRequestText::rowHeight(const SongRequest& request, bool ownList, double width) {
    const double sentence = measured(measuredSentence(request), width - 59);
    const double requester = measured(request.requestDept + "的" + request.requestEmpName, width - 144);
    const double wish = request.writtenWish() ? measured(request.wishes, width - 62) : 22;
    return int(sentence + wish + requester + 25) + (ownList ? 25 : 0);
}

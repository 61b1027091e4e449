/*
 * Checks how a song request turns from JSON into the texts, colours and sizes that its table row
 * shows. Requests come from the record mapping or have single members set by hand, and
 * SongRequestText then cuts a sentence into pieces, colours it and measures it. The tests share
 * one constant song and need no screen, server or clock. Expected offsets and widths are plain
 * numbers, so a change of wording or layout has to be repeated here.
 */
#include <gtest/gtest.h>

#include "campus/songs/SongRequest.h"
#include "campus/songs/SongRequestText.h"
#include "platform/foundation/Record.h"
#include "platform/foundation/Text.h"

namespace hv::test {
namespace {

using Piece = SongRequestText::Piece;

SongRequest requestFrom(const Json& json) { return recordFromJson<SongRequest>(json); }

// Its name differs from the "別的歌" that the voice request carries beside it, which shows that the
// song file's name wins.
const Json kSong{{"songName", "晨光小路"}, {"singer", "林曉風"}, {"songPath", "songs/morning-road.mp3"}};

TEST(SongRequestRecordTest, MapsTheListEntriesAsTheyCome) {
    // No song file: the request's own names stand.
    SongRequest plain = requestFrom({{"songName", "小城故事多"}, {"singer", "無名歌手"}, {"targetType", "2"},
                                     {"targetList", {{{"targetDept", "資訊處"}}}}});
    EXPECT_FALSE(plain.song);
    EXPECT_EQ(plain.shownSongName(), "小城故事多");
    EXPECT_EQ(plain.shownSinger(), "無名歌手");
    EXPECT_EQ(plain.songPath(), "");
    ASSERT_EQ(plain.targetList.size(), 1u);
    EXPECT_EQ(plain.targetList[0].targetDept, "資訊處");
    EXPECT_EQ(plain.targetList[0].targetName, "");
    // A voice wish keeps its path and length as texts.
    SongRequest voice = requestFrom({{"wishType", "B"}, {"wishes", "songs/wishes/wish-02.mp3"},
                                     {"wishLength", 4.370001}, {"song", kSong}, {"songName", "別的歌"}});
    EXPECT_EQ(voice.wishes, "songs/wishes/wish-02.mp3");
    // The JSON holds a number but the member is text; voiceSeconds parses it again later.
    EXPECT_EQ(voice.wishLength, "4.370001");
    EXPECT_FALSE(voice.writtenWish());
    EXPECT_EQ(voice.shownSongName(), "晨光小路");
    EXPECT_EQ(voice.songPath(), "songs/morning-road.mp3");
}

TEST(SongRequestTextTest, TheDedicationMarksNamesDepartmentsAndTheSongInPink) {
    Json persons = Json::array({{{"targetDept", "資訊處"}, {"targetName", "李美麗"}},
                                      {{"targetDept", "生產部"}, {"targetName", "陳志強"}}});
    const Json departments = Json::array({{{"targetDept", "資訊處"}}, {{"targetDept", "生產部"}}});
    struct Case {
        const char* what;
        Json request;
        std::vector<Piece> pieces;
    };
    // The runs depend on the kind of target. A second person's comma opens the plain run before
    // the department (",生產部的"), while departments are joined inside one pink run. The 的 after the
    // singer goes away when there is no song file. "小明組" holds the name "小明", so looking the name
    // up in the finished sentence would colour the wrong place.
    const std::vector<Case> cases = {
        {"one person",
         {{"targetType", "1"}, {"targetList", Json::array({persons[0]})}, {"song", kSong}},
         {{"資訊處的", false}, {"李美麗", true}, {"點唱了林曉風的", false}, {"晨光小路", true}}},
        {"two persons",
         {{"targetType", "1"}, {"targetList", persons}, {"song", kSong}},
         {{"資訊處的", false}, {"李美麗", true}, {",生產部的", false}, {"陳志強", true}, {"點唱了林曉風的", false},
          {"晨光小路", true}}},
        {"a person whose name is in the department's",
         {{"targetType", "1"}, {"targetList", {{{"targetDept", "小明組"}, {"targetName", "小明"}}}}, {"song", kSong}},
         {{"小明組的", false}, {"小明", true}, {"點唱了林曉風的", false}, {"晨光小路", true}}},
        {"departments",
         {{"targetType", "2"}, {"targetList", departments}, {"song", kSong}},
         {{"資訊處,生產部", true}, {"的", false}, {"全體同仁", true}, {"點唱了林曉風的", false}, {"晨光小路", true}}},
        {"no song file",
         {{"targetType", "1"}, {"targetList", Json::array({persons[1]})}, {"songName", "小城故事多"}, {"singer", "無名歌手"}},
         {{"生產部的", false}, {"陳志強", true}, {"點唱了無名歌手", false}, {"小城故事多", true}}},
    };
    for (const auto& c : cases) {
        SongRequest request = requestFrom(c.request);
        EXPECT_EQ(SongRequestText::dedicationPieces(request), c.pieces) << c.what;
        // The shown text carries the same runs: every pink piece is pink, every other not.
        AttributedText shown = SongRequestText::dedication(request);
        // Offsets count UTF-16 units, not bytes. For one person the pieces measure 4 + 3 + 7 + 4,
        // so the checks fall at 0, 4, 7 and 14, and the text must end at 18.
        std::size_t at = 0;
        for (const Piece& piece : c.pieces) {
            EXPECT_EQ(shown.attributesAt(at).color == SongRequestText::pink(), piece.pink) << c.what << " " << piece.text;
            at += Text::utf16Length(piece.text);
        }
        EXPECT_EQ(at, shown.length()) << c.what;
    }
    AttributedText requester = SongRequestText::requesterLine(requestFrom({{"requestDept", "資訊處"}, {"requestEmpName", "王小明"}}));
    EXPECT_EQ(requester.text(), "資訊處的王小明");
    EXPECT_NE(requester.attributesAt(0).color, SongRequestText::pink());
    EXPECT_EQ(requester.attributesAt(4).color, SongRequestText::pink());
    // The name also opens the department here. Position 0 must stay plain, and pink starts after
    // the five units of "王小明組的".
    AttributedText sameName = SongRequestText::requesterLine(requestFrom({{"requestDept", "王小明組"}, {"requestEmpName", "王小明"}}));
    EXPECT_NE(sameName.attributesAt(0).color, SongRequestText::pink());
    EXPECT_EQ(sameName.attributesAt(5).color, SongRequestText::pink());
}

TEST(SongRequestTextTest, VoiceLengthsStatesAndBubbles) {
    struct Case {
        std::string length;
        long long seconds;
        double bubble;
    };
    // Seconds round up, so 4.37 gives 5, and the bubble is 56 wide plus 4 a second: 56 + 5 * 4 =
    // 76. Empty, unreadable and negative lengths count as 0. So does 1e308, a valid double that no
    // long long can hold; converting it unchecked would be undefined behaviour.
    for (const Case& c : std::vector<Case>{{"0.2", 1, 60}, {"30", 30, 176}, {"29.000001", 30, 176}, {"4.37", 5, 76},
                                           {"", 0, 56}, {"abc", 0, 56}, {"-3", 0, 56}, {"1e308", 0, 56}}) {
        SongRequest request;
        request.wishLength = c.length;
        EXPECT_EQ(request.voiceSeconds(), c.seconds) << c.length;
        EXPECT_EQ(SongRequestText::bubbleWidth(request.voiceSeconds()), c.bubble) << c.length;
    }
    EXPECT_EQ(SongRequestText::lengthText(5), "5''");
    // An unknown or empty status reads the same as "3".
    for (const auto& [status, text] : std::vector<std::pair<std::string, std::string>>{
             {"1", "審核中"}, {"2", "結案"}, {"3", "駁回"}, {"X", "駁回"}, {"", "駁回"}}) {
        SongRequest request;
        request.status = status;
        EXPECT_EQ(request.stateText(), text) << status;
    }
}

TEST(SongRequestTextTest, RowHeightsGrowWithTheWrittenWishAndTheOwnListsState) {
    const double W = 375;
    SongRequest written = requestFrom({{"targetType", "1"}, {"targetList", {{{"targetDept", "資訊處"}, {"targetName", "李美麗"}}}},
                                       {"song", kSong}, {"wishType", "A"}, {"wishes", "生日快樂"},
                                       {"requestDept", "生產部"}, {"requestEmpName", "陳志強"}});
    SongRequest longer = written;
    longer.wishes = std::string(40, 'x') + "祝全體同仁新的一年身體健康，萬事如意，我們一起把產線做得更好，也希望大家在忙碌之餘多休息、多陪伴家人。";
    SongRequest voice = written;
    voice.wishType = "B";
    voice.wishes = std::string(300, 'x');  // a voice path is never measured
    // The other heights are compared with this one, so the test does not depend on exact font
    // measures.
    const int base = SongRequestText::rowHeight(written, false, W);
    EXPECT_GT(SongRequestText::rowHeight(longer, false, W), base);
    // The flag adds the own list's state line, a fixed 25.
    EXPECT_EQ(SongRequestText::rowHeight(written, true, W), base + 25);
    SongRequest shortVoice = voice;
    shortVoice.wishes = "a.mp3";
    EXPECT_EQ(SongRequestText::rowHeight(voice, false, W), SongRequestText::rowHeight(shortVoice, false, W));
    // Many targets wrap the sentence onto more lines.
    SongRequest many = written;
    for (int i = 0; i < 8; ++i) many.targetList.push_back({"製造一處", "黃俊傑" + std::to_string(i), ""});
    EXPECT_GT(SongRequestText::rowHeight(many, false, W), base);
}

}  // namespace
}  // namespace hv::test

/*
 * Drives the song request screen through taps, pulls and a clock the tests advance, against a
 * server that hands out generated MP3s. The fixture registers the files, opens the screen with
 * rows for its two lists, and lets downloads arrive before time passes. The tests then read the
 * player bar, the cells, the two players and the requests sent. Much of what they hold fixed is
 * how the song and the voice wishes share the sound: which tap pauses what, and what carries on.
 * Song lengths, clock steps and expected times belong together and must be changed together.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "campus/songs/SongRequestsViewController.h"
#include "core/Navigator.h"
#include "platform/core/Log.h"
#include "platform/media/MediaPlayer.h"
#include "platform/media/Mp3Encoder.h"
#include "platform/ui/Button.h"
#include "platform/ui/DisplayLink.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TableView.h"
#include "tests/fixtures/AppFixture.h"
#include "tests/support/Mp3Samples.h"

namespace hv::test {
namespace {

using Songs = SongRequestsViewController;

// A tone of `seconds`, as small an MP3 as LAME makes.
std::string toneMp3(double seconds) {
    // At 8 kbit/s a second of sound takes about 1000 bytes, so the 200 s song stays near 200 KB.
    const int rate = 8000;
    std::vector<std::int16_t> pcm(std::size_t(seconds * rate));
    for (std::size_t i = 0; i < pcm.size(); ++i) pcm[i] = std::int16_t(6000 * std::sin(2 * std::numbers::pi * 330 * double(i) / rate));
    return encodeMp3(pcm.data(), pcm.size(),
                     Mp3Encoder::Settings{.inputRate = rate, .channels = 1, .constantKbps = 8, .outputRate = rate});
}

// Request `n` of someone: a song "歌n" (200 s) unless `songless`, a voice wish of 4.37 s
// on odd numbers, a written one on even numbers.
Json songRequest(int n, bool songless = false, const std::string& status = "2") {
    // The target and singer carry the number too, so a row that mixes two requests shows up in its
    // text.
    Json request{{"requestDept", "資訊處"},
                 {"requestEmpName", "員工" + std::to_string(n)},
                 {"targetType", "1"},
                 {"targetList", {{{"targetDept", "生產部"}, {"targetName", "對象" + std::to_string(n)}}}},
                 {"songName", "歌" + std::to_string(n)},
                 {"singer", "歌手" + std::to_string(n)},
                 {"playDate", "2026-12-20T00:00:00"},
                 {"status", status}};
    // Without this object the request still has a song name and singer to show, but no path to
    // play.
    if (!songless)
        request["song"] = {{"songName", "歌" + std::to_string(n)},
                           {"singer", "歌手" + std::to_string(n)},
                           {"songPath", "songs/" + std::to_string(n) + ".mp3"}};
    if (n % 2) {
        request["wishType"] = "B";
        request["wishes"] = "wishes/" + std::to_string(n) + ".mp3";
        // Matches the length of the voice file served in SetUp, and is shown rounded up as 5''.
        request["wishLength"] = 4.37;
    } else {
        request["wishType"] = "A";
        request["wishes"] = "祝福" + std::to_string(n);
    }
    return request;
}

std::vector<Json> songRequests(int first, int count) {
    std::vector<Json> rows;
    for (int n = first; n < first + count; ++n) rows.push_back(songRequest(n));
    return rows;
}

class SongRequestsTest : public AppFixture {
protected:
    void SetUp() override {
        loginAs("A0001");
        // Static, so the encoding runs once for the whole test program and not before each test.
        static const std::string song = toneMp3(200), voice = toneMp3(4.37);
        // Files exist for requests 0 to 39. A test that plays a higher number has to register its
        // own.
        for (int n = 0; n < 40; ++n) {
            server().answer("GET", "/vlhb/resources/download/songs/" + std::to_string(n) + ".mp3", 200, song, "audio/mpeg");
            server().answer("GET", "/vlhb/resources/download/wishes/" + std::to_string(n) + ".mp3", 200, voice, "audio/mpeg");
        }
    }
    // The answers must be in place before the screen is shown, because showing it sends the first
    // request of both lists.
    std::shared_ptr<Songs> open(std::vector<Json> all, std::vector<Json> own) {
        answerPaged(Songs::kAllPath, "requestSongList", std::move(all));
        answerPaged(Songs::kOwnPath, "requestSongList", std::move(own));
        auto screen = Navigator::make<Songs>(Songs::kStoryboard, Songs::kIdentifier);
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value.
        EXPECT_TRUE(screen);
        window = show(screen);
        settle();
        return screen;
    }
    // Time passes once what is under way has arrived.
    void pass(double seconds) {
        settle();
        driver().advance(seconds);
        // Lets the screen take in what the elapsed time set off, such as a player reaching its
        // end.
        settle();
    }
    ActionResult tapRow(const std::shared_ptr<TableView>& table, std::size_t row) {
        auto done = driver().tapRow(Driver::Target(table), 0, row);
        settle();
        return done;
    }
    // Null when the row has no cell or one of another type, so callers that dereference it rely on
    // the row being there.
    std::shared_ptr<SongRequestCell> cell(const std::shared_ptr<TableView>& table, std::size_t row) {
        return std::dynamic_pointer_cast<SongRequestCell>(table->cellForRowAtIndexPath({0, row}));
    }
    ActionResult tapBubble(const std::shared_ptr<TableView>& table, std::size_t row) {
        auto bubble = cell(table, row);
        if (!bubble) return ActionResult::failed("no row");
        auto done = driver().tap(bubble->wishVoiceBtn);
        settle();
        return done;
    }
    std::size_t fetched(const std::string& file) { return server().requests("/vlhb/resources/download/" + file).size(); }
    // Song, singer, button title and time in one line. The button names what a tap would do: 播放
    // while paused, 暫停 while playing. The time stays empty until a song has been loaded.
    std::string bar(const Songs& screen) {
        const auto& player = *screen.playerView();
        return player.songName->text() + " / " + player.singerName->text() + " / " +
               player.pauseOrStartButton->currentTitle() + " / " + player.timeLabel->text();
    }
    std::shared_ptr<Window> window;
};

TEST_F(SongRequestsTest, BothListsLoadWithTheTokenAndTheirOwnRowsAndStates) {
    auto screen = open(songRequests(0, 23), {songRequest(30, false, "1"), songRequest(31, false, "2"),
                                            songRequest(32, false, "X")});
    EXPECT_EQ(screen->title(), "溫馨記錄");
    for (const char* path : {Songs::kAllPath, Songs::kOwnPath}) {
        auto asked = sent(path);
        // Both lists ask for their first page at once, although the own list is not in view yet.
        ASSERT_EQ(asked.size(), 1u) << path;
        // The page goes out as a number but the page size as text.
        EXPECT_EQ(*asked[0].json(), (Json{{"page", 1}, {"pageSize", "10"}})) << path;
        EXPECT_EQ(asked[0].header("token"), "test-token") << path;
    }
    // The own list shows each request's state; the list of all shows none.
    const std::string shown = driver().screen();
    EXPECT_NE(shown.find("資訊處的員工0 · 2026-12-20 · 生產部的對象0點唱了歌手0的歌0 · 祝福0"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("狀態"), std::string::npos) << shown;
    driver().loadMore(screen->allTable());
    settle();
    EXPECT_EQ(sent(Songs::kAllPath).back().json()->at("page"), 2);
    // Two pages of ten; the last three of the 23 rows have not been asked for.
    EXPECT_EQ(screen->allRequests().size(), 20u);
    ASSERT_TRUE(driver().turnPage(Driver::Target(screen->allTable()), true));
    settle();
    const std::string own = driver().screen();
    EXPECT_NE(own.find("*我的點歌*"), std::string::npos) << own;
    // The states are "1", "2" and the unknown "X", which reads as refused. Request 31 is odd, so
    // its wish is a voice length.
    for (const char* state : {"員工30 · 2026-12-20 · 生產部的對象30點唱了歌手30的歌30 · 祝福30 · 狀態： · 審核中",
                              "歌31 · 5'' · 狀態： · 結案", "歌32 · 祝福32 · 狀態： · 駁回"})
        EXPECT_NE(own.find(state), std::string::npos) << state << "\n" << own;
}

TEST_F(SongRequestsTest, EmptyListsSayWhoseRequestsAreMissing) {
    auto screen = open({}, {});
    EXPECT_NE(driver().screen().find(Songs::kAllEmpty), std::string::npos);
    driver().tap("我的點歌");
    settle();
    EXPECT_NE(driver().screen().find(Songs::kOwnEmpty), std::string::npos);
    // The empty message must not count as a row that can be tapped.
    EXPECT_EQ(rowsToTap(), std::vector<std::string>{});
}

TEST_F(SongRequestsTest, ARowPlaysItsSongAndTheSameRowPausesAndResumesIt) {
    auto screen = open(songRequests(0, 3), songRequests(10, 3));
    EXPECT_EQ(bar(*screen), "歌0 / 歌手0 / 播放 / ");
    ASSERT_TRUE(tapRow(screen->allTable(), 1));
    EXPECT_EQ(fetched("songs/1.mp3"), 1u);
    pass(62.5);
    // The time is cut to whole seconds: 62.5 s reads 01:02, and the 200 s song reads 03:20.
    EXPECT_EQ(bar(*screen), "歌1 / 歌手1 / 暫停 / 01:02/03:20");
    EXPECT_NEAR(screen->playerView()->processSlider->value(), 62.5 / 200, 0.01);
    EXPECT_GT(screen->playerView()->img->rotation(), 0);  // the disc turns

    ASSERT_TRUE(tapRow(screen->allTable(), 1));
    // Time that passes while the song is paused must not move it.
    pass(30);
    EXPECT_EQ(bar(*screen), "歌1 / 歌手1 / 播放 / 01:02/03:20");
    ASSERT_TRUE(tapRow(screen->allTable(), 1));
    pass(10);
    EXPECT_EQ(bar(*screen), "歌1 / 歌手1 / 暫停 / 01:12/03:20");  // 62.5 + 10
    // Resuming keeps the loaded player; a second download would mean the song had been started
    // anew.
    EXPECT_EQ(fetched("songs/1.mp3"), 1u);

    // Row 1 of the own list is another request: its own song starts.
    driver().tap("我的點歌");
    settle();
    // The same row number as in the other list, so the screen cannot tell a repeated tap by the
    // row alone.
    ASSERT_TRUE(tapRow(screen->ownTable(), 1));
    pass(3.5);
    EXPECT_EQ(bar(*screen), "歌11 / 歌手11 / 暫停 / 00:03/03:20");
    EXPECT_EQ(fetched("songs/11.mp3"), 1u);
}

TEST_F(SongRequestsTest, ARequestWithoutSongSaysSoAndPausesOnlyFromTheListOfAll) {
    auto screen = open({songRequest(0), songRequest(1, true)}, {songRequest(10, true)});
    ASSERT_TRUE(tapRow(screen->allTable(), 0));
    // The tap pauses song 0 but does not replace it: the bar keeps its name, and tapping row 0
    // again resumes it.
    ASSERT_TRUE(tapRow(screen->allTable(), 1));
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{Songs::kNoSong});
    EXPECT_EQ(screen->songPlayer()->rate(), 0);
    EXPECT_THAT(bar(*screen), ::testing::StartsWith("歌0 / 歌手0 / 播放"));

    ASSERT_TRUE(tapRow(screen->allTable(), 0));
    EXPECT_EQ(screen->songPlayer()->rate(), 1);
    driver().tap("我的點歌");
    settle();
    ASSERT_TRUE(tapRow(screen->ownTable(), 0));
    EXPECT_EQ(screen->songPlayer()->rate(), 1);  // the own list leaves the song playing
}

TEST_F(SongRequestsTest, PlayBeforeAnyRowPlaysTheFirstRequestOfAll) {
    // Numbering starts at 4, so that a row index taken for a request number would be noticed.
    auto screen = open(songRequests(4, 3), {});
    EXPECT_EQ(bar(*screen), "歌4 / 歌手4 / 播放 / ");
    ASSERT_TRUE(driver().tap(screen->playerView()->pauseOrStartButton));
    pass(5.5);
    EXPECT_EQ(fetched("songs/4.mp3"), 1u);
    EXPECT_EQ(bar(*screen), "歌4 / 歌手4 / 暫停 / 00:05/03:20");
    ASSERT_TRUE(driver().tap(screen->playerView()->pauseOrStartButton));
    pass(5);
    // The song stopped at 5.5 s, and the five seconds after the pause are not counted.
    EXPECT_EQ(bar(*screen), "歌4 / 歌手4 / 播放 / 00:05/03:20");
}

TEST_F(SongRequestsTest, AReloadNamesTheFirstRequestOnlyUntilASongIsChosen) {
    // Lists longer than the screen, so a pull down is no scroll to their end.
    auto screen = open(songRequests(0, 10), {});
    answerPaged(Songs::kAllPath, "requestSongList", songRequests(5, 10));
    ASSERT_TRUE(driver().pull(screen->allTable()));
    settle();
    // The first load and the reload. A third request would mean the pull had also asked for the
    // next page.
    EXPECT_EQ(sent(Songs::kAllPath).size(), 2u);
    EXPECT_THAT(bar(*screen), ::testing::StartsWith("歌5 / 歌手5 / 播放"));
    // Row 2 of the reloaded list is request 7, as that list begins at 5.
    ASSERT_TRUE(tapRow(screen->allTable(), 2));
    // Request 7 is missing from this answer, so the bar and the player have to keep the song
    // without its row.
    answerPaged(Songs::kAllPath, "requestSongList", songRequests(20, 10));
    pass(1);
    ASSERT_TRUE(driver().pull(screen->allTable()));
    settle();
    EXPECT_EQ(sent(Songs::kAllPath).size(), 3u);
    pass(0.5);
    // One second before the reload and half a second after it make 1.5 s, so the song played on
    // through the reload.
    EXPECT_EQ(bar(*screen), "歌7 / 歌手7 / 暫停 / 00:01/03:20");
}

TEST_F(SongRequestsTest, TheSliderMovesTheSongAndTheBarFollowsOnlyWhileInView) {
    auto screen = open(songRequests(0, 2), {});
    // Without a song the slider moves nothing.
    ASSERT_TRUE(driver().slide(screen->playerView()->processSlider, 0.5));
    // The player is made when a song is first started, so it is still null here, and the slider
    // has to allow for that.
    EXPECT_FALSE(screen->songPlayer());
    ASSERT_TRUE(tapRow(screen->allTable(), 0));
    pass(1);
    ASSERT_TRUE(driver().slide(screen->playerView()->processSlider, 0.5));
    pass(1);
    // Half of 200 s is 100 s, and one second more gives 01:41.
    EXPECT_EQ(bar(*screen), "歌0 / 歌手0 / 暫停 / 01:41/03:20");

    screen->navigationController()->pushViewController(std::make_shared<ViewController>(), false);
    settle();
    // The link drives the bar, so it has to stop out of view and start again on return.
    EXPECT_FALSE(screen->displayLink()->isTicking());
    EXPECT_EQ(screen->songPlayer()->rate(), 0);  // leaving pauses the song
    screen->navigationController()->popViewControllerAnimated(false);
    settle();
    EXPECT_TRUE(screen->displayLink()->isTicking());
}

TEST_F(SongRequestsTest, OneVoiceWishPlaysAtATimeAndPausesTheSong) {
    auto screen = open(songRequests(0, 6), {});
    ASSERT_TRUE(tapRow(screen->allTable(), 0));
    ASSERT_TRUE(tapBubble(screen->allTable(), 1));
    EXPECT_EQ(fetched("wishes/1.mp3"), 1u);
    // The song's player is kept and paused, so the bar still names song 0 and can resume it.
    EXPECT_EQ(screen->songPlayer()->rate(), 0);
    EXPECT_THAT(bar(*screen), ::testing::StartsWith("歌0 / 歌手0 / 播放"));
    EXPECT_NE(driver().screen().find("button: 語音播放中"), std::string::npos);
    EXPECT_TRUE(cell(screen->allTable(), 1)->isVoicePlaying());

    // The same bubble stops it; another one stops the first and starts its own.
    ASSERT_TRUE(tapBubble(screen->allTable(), 1));
    EXPECT_EQ(screen->voicePlayer()->rate(), 0);
    EXPECT_EQ(driver().screen().find("語音播放中"), std::string::npos);
    // Starts the first voice again, so that the next tap has a playing voice to stop.
    ASSERT_TRUE(tapBubble(screen->allTable(), 1));
    ASSERT_TRUE(tapBubble(screen->allTable(), 3));
    EXPECT_FALSE(cell(screen->allTable(), 1)->isVoiceAnimating());
    EXPECT_TRUE(cell(screen->allTable(), 3)->isVoiceAnimating());
    EXPECT_EQ(fetched("wishes/3.mp3"), 1u);

    // A row's song stops the voice, and no other voice starts for the row tapped.
    ASSERT_TRUE(tapRow(screen->allTable(), 5));
    EXPECT_FALSE(cell(screen->allTable(), 3)->isVoiceAnimating());
    EXPECT_FALSE(cell(screen->allTable(), 5)->isVoiceAnimating());
    EXPECT_EQ(screen->voicePlayer()->rate(), 0);
    EXPECT_EQ(fetched("wishes/5.mp3"), 0u);
    // The wishes fetched above lie below this path and are not counted, so the match is exact:
    // nothing asked for the folder itself, as an empty file name would.
    EXPECT_EQ(server().requests("/vlhb/resources/download").size(), 0u);
    EXPECT_EQ(fetched("wishes/3.mp3"), 1u);
    EXPECT_EQ(screen->songPlayer()->rate(), 1);
}

TEST_F(SongRequestsTest, AtItsEndASongRewindsAndStaysWhileAVoiceGoesOnToItsOwnEnd) {
    auto screen = open(songRequests(0, 2), {});
    ASSERT_TRUE(tapRow(screen->allTable(), 0));
    // Leaves about 2 s of the song, less than the 4.37 s of the voice, so the two ends come apart.
    pass(198);
    ASSERT_TRUE(tapBubble(screen->allTable(), 1));
    // The bar's play does not stop the voice: both run, and the song ends first.
    ASSERT_TRUE(driver().tap(screen->playerView()->pauseOrStartButton));
    // The song passes its end after about 2 s, while the voice still has nearly 1.9 s to go.
    pass(2.5);
    EXPECT_EQ(screen->songPlayer()->rate(), 0);
    EXPECT_EQ(screen->songPlayer()->currentTime(), 0);
    EXPECT_THAT(bar(*screen), ::testing::StartsWith("歌0 / 歌手0 / 播放"));
    EXPECT_EQ(screen->voicePlayer()->rate(), 1);
    EXPECT_TRUE(cell(screen->allTable(), 1)->isVoiceAnimating());
    // Five seconds since the bubble was tapped, which is past the voice's 4.37 s.
    pass(2.5);
    EXPECT_FALSE(cell(screen->allTable(), 1)->isVoiceAnimating());
    EXPECT_EQ(fetched("songs/1.mp3"), 0u);  // nothing moves on to the next request
}

// A phone plays a voice or a short song with a tag or stray bytes after its frames, for
// the frames' length; a voice that cannot be played ends its bubble's playing at once.
TEST_F(SongRequestsTest, AVoiceOrSongWithBytesAfterItsFramesPlaysAndOneThatFailsStops) {
    const std::string voice = toneMp3(4.37);
    // The junk is long enough to be noticed. At 8 kbit/s, 1024 bytes would add about 1 s if they
    // were counted as sound, and the voice would still be playing when the test expects it to have
    // ended at 4.6 s.
    const struct {
        const char* what;
        std::string bytes;
        bool plays;
    } cases[] = {
        {"closed by an ID3v1 tag", voice + id3v1Tag(), true},
        {"closed by an APEv2 tag", voice + apeTag(), true},
        {"whose last frame is cut", voice.substr(0, voice.size() - 10), true},
        {"followed by 1 KB that is no audio", voice + std::string(1024, 'x'), true},
        {"that is a web page", "<html><body>404</body></html>", false},
    };
    // Every row a voice wish: rows 0.. hold wishes 1, 3, 5, ...
    std::vector<Json> rows;
    for (std::size_t row = 0; row < std::size(cases); ++row) {
        // Odd numbers make voice wishes: row 0 is request 1, row 4 is request 9.
        const int n = int(2 * row + 1);
        rows.push_back(songRequest(n));
        // Replaces the answer from SetUp, so it has to come before the bubble is tapped.
        server().answer("GET", "/vlhb/resources/download/wishes/" + std::to_string(n) + ".mp3", 200, cases[row].bytes,
                        "audio/mpeg");
    }
    // An ID3v1 tag is by definition the last 128 bytes of a file, so the APEv2 tag goes before it.
    server().answer("GET", "/vlhb/resources/download/songs/1.mp3", 200, toneMp3(20) + apeTag() + id3v1Tag(),
                    "audio/mpeg");
    auto screen = open(rows, {});
    // Reads the screen afresh at each call, as the label changes between the steps.
    auto playing = [&] { return driver().screen().find("button: 語音播放中") != std::string::npos; };
    for (std::size_t row = 0; row < std::size(cases); ++row) {
        SCOPED_TRACE(cases[row].what);
        ASSERT_TRUE(tapBubble(screen->allTable(), row));
        EXPECT_EQ(playing(), cases[row].plays);
        EXPECT_EQ(cell(screen->allTable(), row)->isVoiceAnimating(), cases[row].plays);
        // The web page has already stopped at this point, so there is no end to wait for.
        if (!cases[row].plays) continue;
        pass(4);
        EXPECT_TRUE(playing());
        pass(0.6);  // 4.37 s of sound, and the frames' own rounding
        EXPECT_FALSE(playing());
        EXPECT_FALSE(cell(screen->allTable(), row)->isVoiceAnimating());
    }
    // A failed voice leaves nothing playing: the next bubble starts its own at one tap.
    ASSERT_TRUE(tapBubble(screen->allTable(), 0));
    EXPECT_TRUE(playing());

    // The short song under two tags plays for its frames' 20 s.
    ASSERT_TRUE(tapRow(screen->allTable(), 0));
    // Starting the row's song stops the voice begun just above.
    EXPECT_FALSE(playing());
    pass(5.5);
    EXPECT_EQ(bar(*screen), "歌1 / 歌手1 / 暫停 / 00:05/00:20");
}

TEST_F(SongRequestsTest, TheOwnAnswerIsNeverWrittenToTheLog) {
    std::vector<std::string> lines;
    Log::setSink([&](std::string_view line) { lines.emplace_back(line); });
    auto screen = open({}, {songRequest(30)});
    // The sink holds a reference to the local lines, so it has to be taken out before the test
    // returns.
    Log::setSink({});
    // Without this check the test would also pass if the answer had not arrived at all.
    ASSERT_EQ(screen->ownRequests().size(), 1u);
    for (const auto& line : lines) EXPECT_EQ(line.find("員工30"), std::string::npos) << line;
}

TEST_F(SongRequestsTest, ReusedRowsShowTheirOwnRequestsInFull) {
    auto screen = open(songRequests(0, 20), {});
    driver().loadMore(screen->allTable());
    settle();
    ASSERT_EQ(screen->allRequests().size(), 20u);
    const std::string shown = driver().render(true).text;
    for (int n = 0; n < 20; ++n) {
        // Voice and written wishes alternate, so a reused cell that kept its former wish would
        // show the wrong kind.
        const std::string wish = n % 2 ? "5''" : "祝福" + std::to_string(n);
        EXPECT_NE(shown.find("員工" + std::to_string(n) + " · 2026-12-20 · 生產部的對象" + std::to_string(n) + "點唱了歌手" +
                             std::to_string(n) + "的歌" + std::to_string(n) + " · " + wish),
                  std::string::npos)
            << n << "\n" << shown;
    }
}

TEST_F(SongRequestsTest, AFailedOrOfflinePageEndsItsFooterAndKeepsThePage) {
    auto screen = open(songRequests(0, 35), {});
    auto footer = RefreshFooter::of(*screen->allTable());
    setNetwork(0);
    driver().loadMore(screen->allTable());
    settle();
    // Offline, no request goes out, yet the footer still has to end or it would block further
    // loading.
    EXPECT_EQ(sent(Songs::kAllPath).size(), 1u);
    EXPECT_FALSE(footer->isRefreshing());
    setNetwork(2);
    // Fails a single request; the next one gets the paged answer again.
    server().answerOnce("POST", std::string("/vlhb/") + Songs::kAllPath, 500, Json{{"errormessage", "忙碌"}});
    driver().loadMore(screen->allTable());
    settle();
    EXPECT_FALSE(footer->isRefreshing());
    driver().loadMore(screen->allTable());
    settle();
    auto asked = sent(Songs::kAllPath);
    // The first page, the failed second page and its repeat. The offline attempt is not among
    // them.
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[1].json()->at("page"), 2);
    EXPECT_EQ(asked[2].json()->at("page"), 2);  // the page that failed, asked again
    // The page number moves on after success alone, so no rows are skipped or loaded twice.
    EXPECT_EQ(screen->allRequests().size(), 20u);
}

}  // namespace
}  // namespace hv::test

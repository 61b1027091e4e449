/*
 * Checks the records behind questionnaires and votes without opening a screen: when a paper runs,
 * where its pictures lie, how high its rows are and how answers are gathered. The answer tests
 * build a PaperBody, change it through PaperAnswers, and compare the JSON later made from the
 * answers kept inside that same record. Because those answers stay in the record, the order of the
 * calls within a test matters. Only the picture tests need the app fixture, for the server's base
 * address.
 */
#include <gtest/gtest.h>

#include "core/AppDelegate.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/Screen.h"
#include "tests/fixtures/CoreFixture.h"
#include "votes/records/PaperAnswers.h"
#include "votes/records/PaperHeader.h"
#include "votes/records/PaperPictures.h"

namespace hv::test {
namespace {

// Reads the text as GMT whatever zone the device is in. The result is dereferenced unchecked, so
// `text` must match the pattern exactly.
Date gmt(const std::string& text) {
    return *DateFormatter("yyyy-MM-dd'T'HH:mm:ss", std::nullopt, TimeZone::gmt()).parse(text);
}

TEST(PaperState, DaysAreGmtDaysAgainstTheCampusClockEightHoursAhead) {
    using S = PaperHeader::State;
    // `now` is a GMT moment, while `start` and `end` count by their day alone. At 16:00 GMT on 31
    // December the campus already has 1 January, so a paper starting that day runs, even with
    // 09:30 in its start. The end day counts in full: 5 January lasts until 15:59:59 GMT, and one
    // second later the paper has ended.
    struct Case { const char* now; const char* start; const char* end; S state; };
    // 16:00 GMT is midnight on the campus clock.
    for (const Case& c : {Case{"2026-01-01T00:00:00", "2026-01-01T00:00:00", "2026-01-05T00:00:00", S::Running},
                          Case{"2025-12-31T15:59:59", "2026-01-01T00:00:00", "2026-01-05T00:00:00", S::NotBegun},
                          Case{"2025-12-31T16:00:00", "2026-01-01T09:30:00", "2026-01-05T00:00:00", S::Running},
                          Case{"2026-01-05T15:59:59", "2026-01-01T00:00:00", "2026-01-05T00:00:00", S::Running},
                          Case{"2026-01-05T16:00:00", "2026-01-01T00:00:00", "2026-01-05T00:00:00", S::Ended},
                          Case{"2026-01-01T00:00:00", "2025-12-01T00:00:00", "2025-12-31T00:00:00", S::Ended},
                          Case{"2026-01-01T00:00:00", "2026-01-02T00:00:00", "2026-01-09T00:00:00", S::NotBegun}}) {
        PaperHeader paper;
        paper.startDate = c.start;
        paper.endDate = c.end;
        EXPECT_EQ(paper.state(gmt(c.now)), c.state) << c.now << " " << c.start << " " << c.end;
    }
    EXPECT_STREQ(PaperHeader::stateImageName(S::Running), "processing");
    EXPECT_STREQ(PaperHeader::stateImageName(S::NotBegun), "willbegin");
    EXPECT_STREQ(PaperHeader::stateText(S::Ended), "已結束");
}

class PaperPicturesTest : public CoreFixture {};

TEST_F(PaperPicturesTest, ThumbnailsLieInAFolderMBesideThePicture) {
    const std::string folder = AppDelegate::shared().baseUrlStr + "resources/download/qss/";
    EXPECT_EQ(PaperPictures::folderUrl(), folder);
    struct Case { const char* path; const char* thumbnail; };
    // The folder m goes in just before the file name, however deep the path is. A bare file name
    // has no folder to put it in and stays as it is.
    for (const Case& c : {Case{"2016/05/x.jpg", "2016/05/m/x.jpg"}, Case{"x.jpg", "x.jpg"}, Case{"a/b.jpg", "a/m/b.jpg"}}) {
        EXPECT_EQ(PaperPictures::thumbnailPath(c.path), c.thumbnail) << c.path;
        EXPECT_EQ(PaperPictures::thumbnailUrl(c.path), folder + c.thumbnail) << c.path;
    }
    EXPECT_EQ(PaperPictures::fullUrl("2016/05/x.jpg"), folder + "2016/05/x.jpg");
}

// One-line texts at the default width of 375 points.
TEST(PaperHeights, QuestionOptionAndIdentityHeights) {
    // The heights depend on the screen's width, so a width left by another test must not leak in.
    Screen::resetForTesting();
    EXPECT_EQ(PaperHeader::calculateHeightWithString("短", 14), 21);
    // The same line of text with and without a picture: the "Y" adds 108 to the plain row of 37.
    EXPECT_EQ(PaperBody::calculatequestionDescHeight("1/2  題目", "Y"), 145);
    EXPECT_EQ(PaperBody::calculatequestionDescHeight("1/2  題目", "N"), 37);
    EXPECT_EQ(PaperBody::calculateAnswerDescHeight("a/b.png", "Y"), 116);
    // The Other option is a plain row of 37 plus 70; calculateWithoutOther leaves the 70 out.
    EXPECT_EQ(PaperBody::calculateAnswerDescHeight("其它^", "N"), 37 + 70);
    EXPECT_EQ(PaperBody::calculateWithoutOther("其它^", "N"), 37);
    // An option without text takes no height at all, so unused answer slots add nothing to a
    // paper's total.
    EXPECT_EQ(PaperBody::calculateAnswerDescHeight("", "N", true), 0);
    EXPECT_EQ(PaperBody::calculateAnswerDescHeight(std::string(300, 'x'), "N", true), 37 + 60);

    // A picture question with two text options and Other, and a short answer.
    PaperHeader paper;
    PaperBody choice;
    choice.itemNo = 1;
    choice.qustionTyp = "2";
    choice.isQusImg = "Y";
    choice.questionDesc = "午餐";
    choice.answerADesc = "米飯";
    choice.answerBDesc = "麵條";
    choice.answerCDesc = PaperBody::kOtherOption;
    PaperBody text;
    text.itemNo = 2;
    text.qustionTyp = "3";
    text.questionDesc = "建議";
    paper.paperBodies = {choice, text};
    // In order: the picture question 145, two text options of 37, Other with its 70 making 107,
    // and the short answer with 37 + 70, in all 433. With false only Other loses its 70, which
    // gives 363; the short answer keeps its own.
    EXPECT_EQ(paper.calculateHeightOfPaperBody(true), 145 + 37 + 37 + 107 + 37 + 70);
    EXPECT_EQ(paper.calculateHeightOfPaperBody(false), 145 + 37 + 37 + 37 + 37 + 70);
    // With the questions gone, the totals below come from the identity property alone.
    paper.paperBodies.clear();

    TargetEmpProp ticks;
    ticks.fieldTyp = "2";
    ticks.propName = "學歷";
    ticks.empProperities = {EmpProperty{.propertyDesc = "大專"}, EmpProperty{.propertyDesc = "本科"}};
    paper.targetEmpProps = {ticks};
    // A title row and one row of 37 for each of the two values. As field type 1 the same property
    // takes a single 46 below its title instead.
    EXPECT_EQ(paper.calculateHeight(), 37 + 37 + 37);
    paper.targetEmpProps[0].fieldTyp = "1";
    EXPECT_EQ(paper.calculateHeight(), 37 + 46);
}

TEST(PaperAnswersTest, ChoicesOtherTextsAndShortAnswers) {
    PaperBody single;
    single.paperBodyId = 7;
    single.qustionTyp = "1";
    single.answerADesc = "甲";
    single.answerBDesc = "乙";
    single.answerCDesc = "丙";
    single.answerDDesc = "丁";
    // Options are numbered from 0, so these choose B and then D. A single choice replaces the one
    // before, hence one answer record that holds ansD and no ansB.
    PaperAnswers::choose(single, 1);
    PaperAnswers::choose(single, 3);
    ASSERT_EQ(single.paperAnsBodies.size(), 1u);
    EXPECT_EQ(hv::recordToJson(single.paperAnsBodies[0]), (Json{{"paperBodyId", 7}, {"ansD", "Y"}}));
    PaperAnswers::unchoose(single, 3);
    // Taking back the last choice removes the whole answer record, not just its mark.
    EXPECT_TRUE(single.paperAnsBodies.empty());

    // Copied after the answer was taken back, so it starts with no answers but keeps id 7 and the
    // four option texts.
    PaperBody multiple = single;
    multiple.qustionTyp = "2";
    multiple.answerEDesc = PaperBody::kOtherOption;
    PaperAnswers::choose(multiple, 0);
    PaperAnswers::choose(multiple, 2);
    PaperAnswers::choose(multiple, 4);
    EXPECT_TRUE(multiple.paperAnsBodies[0].ansE.empty());  // the Other text is not committed yet
    struct Commit { std::string typed; PaperAnswers::Commit result; std::string stored; };
    std::string longest;
    // The limit is 200 characters, not bytes: each of these takes three bytes in UTF-8, and the
    // full 600 bytes are still stored.
    for (int i = 0; i < 200; ++i) longest += "長";
    // The rows run in order on the same question. Text is trimmed before it is judged, so blanks
    // alone count as empty, and a refused commit leaves the text stored before it.
    for (const Commit& c : {Commit{"  食堂加菜\n", PaperAnswers::Commit::Stored, "食堂加菜"},
                            Commit{"   ", PaperAnswers::Commit::Empty, "食堂加菜"},
                            Commit{longest + "長", PaperAnswers::Commit::TooLong, "食堂加菜"},
                            Commit{longest, PaperAnswers::Commit::Stored, longest}}) {
        EXPECT_EQ(PaperAnswers::commitText(multiple, 4, c.typed), c.result) << c.typed.size();
        EXPECT_EQ(multiple.paperAnsBodies[0].ansE, c.stored);
    }
    PaperAnswers::commitText(multiple, 4, "其他意見");
    PaperHeader paper;
    paper.paperBodies = {multiple};
    // One record holds all the choices of a question. B and D were not chosen and have no key, and
    // Other carries its text where the rest have "Y".
    EXPECT_EQ(PaperAnswers::answerBodies(paper),
              (Json::array({{{"paperBodyId", 7}, {"ansA", "Y"}, {"ansC", "Y"}, {"ansE", "其他意見"}}})));

    PaperBody text;
    text.paperBodyId = 9;
    text.qustionTyp = "3";
    // A short answer has no options, so its text is kept in the first slot and goes out as ansA.
    EXPECT_EQ(PaperAnswers::commitText(text, 0, " 多開夜宵 "), PaperAnswers::Commit::Stored);
    EXPECT_EQ(hv::recordToJson(text.paperAnsBodies.at(0)), (Json{{"paperBodyId", 9}, {"ansA", "多開夜宵"}}));

    TargetEmpProp identity;
    identity.targetEmpPropId = 3;
    PaperAnswers::chooseValue(identity, "B");
    paper.targetEmpProps = {identity};
    EXPECT_EQ(PaperAnswers::identityAnswers(paper), (Json::array({{{"targetEmpPropId", 3}, {"propVal", "B"}}})));
}

// A failed comparison of outcomes names them.
TEST(PaperAnswersTest, ACommitOutcomePrintsByItsName) {
    EXPECT_EQ(::testing::PrintToString(PaperAnswers::Commit::Stored), "Stored");
    EXPECT_EQ(::testing::PrintToString(PaperAnswers::Commit::Empty), "Empty");
    EXPECT_EQ(::testing::PrintToString(PaperAnswers::Commit::TooLong), "TooLong");
}

TEST(PaperAnswersTest, AVoteSendsOnlyChosenItemsInItemOrder) {
    PaperHeader paper;
    for (long long id : {11, 12, 13}) {
        PaperBody item;
        item.paperBodyId = id;
        paper.paperBodies.push_back(item);
    }
    // Chosen as 13, 12, 11 with 12 taken back, so the order of the taps differs from the order of
    // the items; the body must list 11 and then 13.
    PaperAnswers::chooseVoteItem(paper.paperBodies[2]);
    PaperAnswers::chooseVoteItem(paper.paperBodies[1]);
    PaperAnswers::unchooseVoteItem(paper.paperBodies[1]);
    PaperAnswers::chooseVoteItem(paper.paperBodies[0]);
    EXPECT_FALSE(paper.paperBodies[1].voteChosen());
    // The paper number comes from the argument, as the header here has none. ansEmpInfos is sent
    // even when there are no identity answers, as an empty array.
    EXPECT_EQ(PaperAnswers::voteBody(paper, "V1"),
              (Json{{"paperNo", "V1"},
                    {"ansEmpInfos", Json::array()},
                    {"paperAnsBodies", Json::array({{{"paperBodyId", 11}, {"ansA", "Y"}}, {{"paperBodyId", 13}, {"ansA", "Y"}}})}}));
}

}  // namespace
}  // namespace hv::test

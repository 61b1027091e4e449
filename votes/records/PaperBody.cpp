/*
 * Looks up a question's options and links by index, and works out the heights its parts take on
 * screen. Text heights come from PaperText at the screen's width less a margin, while pictures and
 * input fields add fixed amounts. The index lookups expect 0 to 13.
 */
#include "votes/records/PaperBody.h"

#include "votes/records/PaperText.h"

namespace {
constexpr double kPictureOptionHeight = 116;
}  // namespace

const std::string& PaperBody::option(int index) const {
    const std::string* options[kOptions] = {&answerADesc, &answerBDesc, &answerCDesc, &answerDDesc, &answerEDesc,
                                            &answerFDesc, &answerGDesc, &answerHDesc, &answerIDesc, &answerJDesc,
                                            &answerKDesc, &answerLDesc, &answerMDesc, &answerNDesc};
    return *options[index];
}

const std::string& PaperBody::optionUrl(int index) const {
    const std::string* urls[kOptions] = {&answerAUrl, &answerBUrl, &answerCUrl, &answerDUrl, &answerEUrl,
                                         &answerFUrl, &answerGUrl, &answerHUrl, &answerIUrl, &answerJUrl,
                                         &answerKUrl, &answerLUrl, &answerMUrl, &answerNUrl};
    return *urls[index];
}

bool PaperBody::voteChosen() const { return !paperAnsBodies.empty() && !paperAnsBodies.front().ansA.empty(); }

double PaperBody::calculatequestionDescHeight(const std::string& text, const std::string& isQusImg) {
    double h = PaperText::height(text, PaperText::screenWidth() - 16, 15);
    if (isQusImg != "Y") return PaperText::row(h);
    // Pictured questions have a floor of 145, which is 21 + 16 + 108, the sum for a one-row text
    // of 21. A text 40 high gives 164.
    return text.empty() || h <= 21 ? 145 : h + 16 + 108;
}

double PaperBody::calculateWithoutOther(const std::string& text, const std::string& isAnsImg) {
    if (isAnsImg == "Y") return kPictureOptionHeight;
    return PaperText::row(PaperText::height(text, PaperText::screenWidth() - 58, 14));
}

double PaperBody::calculateAnswerDescHeight(const std::string& text, const std::string& isAnsImg) {
    double h = calculateWithoutOther(text, isAnsImg);
    // Only a text option can be Other; its input adds 70 to the measured height.
    return isAnsImg != "Y" && text == kOtherOption ? h + 70 : h;
}

// Unlike the overload above, this one doesn't measure the text: a text option is 37, or 97 when
// attached, and a picture 116 or 176. An empty option takes no room.
double PaperBody::calculateAnswerDescHeight(const std::string& text, const std::string& isAnsImg, bool isAttached) {
    if (text.empty()) return 0;
    double h = isAnsImg == "Y" ? kPictureOptionHeight : 37;
    return isAttached ? h + 60 : h;
}

double PaperBody::calculateAnswerDescHeightWithIndexPath(std::size_t row, const PaperBody& body, bool isAttached) {
    if (body.isShortAnswer()) return 68;
    // Checked while still unsigned, before the narrowing to int, so a huge row can't turn into a
    // valid or negative index.
    if (row >= std::size_t(kOptions)) return 0;
    return calculateAnswerDescHeight(body.option(int(row)), body.isAnswerImg, isAttached);
}

#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ServerRequest.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Record.h"
#include "votes/questionnaire/AnswerCheck.h"

namespace hv {
class ViewController;
}
class PhotoBrowserDataSource;
class QuestionTable;
struct PaperHeader;
struct TargetEmpProp;

// What the description page hands an answering screen (kept as a record, so the
// screen can also be opened by name with these values).
struct QuestionnaireOpening {
    std::string paperNo, paperIsRealName, paperValueDesc, paperdeptdesc, paperReaders;
    bool hasAnswer = false;
    HV_RECORD(QuestionnaireOpening, paperNo, paperIsRealName, paperValueDesc, paperdeptdesc, paperReaders, hasAnswer)
};

// The one way both answering screens load a paper, save it and hand it back, so the
// table and the scroll-view screen send the same requests and keep answers alike.
class QuestionnaireSheet {
public:
    static constexpr const char* kQuestionsOperation = "questionnaire_queryQuestionsByPaperNo.action";
    static constexpr const char* kAnswersByUserPath = "au/questionnaire_queryAnswersByUserNo.action";
    static constexpr const char* kAnswersByTerminalOperation = "questionnaire_queryAnswersByTerminalNo.action";
    static constexpr const char* kSaveByUserPath = "au/questionnaire_saveAnswersByUserNo.action";
    static constexpr const char* kSaveByTerminalPath = "nau/questionnaire_saveAnswersByTerminalNo.action";

    static ServerRequest questionsRequest(const QuestionnaireOpening& opening);
    // A real-name paper's answers by the login, an anonymous one's by the device.
    static ServerRequest answersRequest(const QuestionnaireOpening& opening);
    // The paper to answer (no answers, whatever the reply carries).
    static PaperHeader questionsPaper(const hv::Json& answer);
    // The paper with its first stored answers (an empty one where none is stored).
    static PaperHeader answeredPaper(const hv::Json& answer, const QuestionnaireOpening& opening);
    // Real-name by the token, anonymous by the terminal number without one.
    static ServerRequest saveRequest(const PaperHeader& paper, const QuestionnaireOpening& opening,
                                     const AnswerCheck::Result& checked);
    // Leaves `screen`, asking first when `ask` (something entered on a paper being answered).
    static void leave(hv::ViewController& screen, bool ask);
    // Gives the description page below `screen` the answered paper, then pops `screen`.
    static void handBack(hv::ViewController& screen, const QuestionnaireOpening& opening);
    // Whether leaving would lose anything the person entered.
    static bool anythingEntered(const std::vector<TargetEmpProp>& identity, const QuestionTable& table);
    // A question's article; true when it opened.
    static bool openArticle(hv::ViewController& from, const std::string& link);
    // The photo browser on one question picture; `photos` becomes what it shows.
    static void openPicture(hv::ViewController& from, std::weak_ptr<PhotoBrowserDataSource> source,
                            const std::string& picture, std::vector<std::string>& photos);
};

/*
 * Holds the steps of a questionnaire that do not depend on how its page is laid out: building the
 * requests, turning replies into a paper, and leaving the page. Real-name papers go by the user
 * number and others by the device's terminal number, and the shape of the answers reply differs in
 * the same way. The caller passes the opening values and sends the returned request itself. After
 * a save, handBack updates the description page below before going back to it.
 */
#include "votes/questionnaire/QuestionnaireSheet.h"

#include "core/MixUtil.h"
#include "core/Navigator.h"
#include "core/records/User.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Text.h"
#include "platform/core/Guarded.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "ui/forms/DiscardQuestion.h"
#include "ui/attachments/PhotoBrowser.h"
#include "votes/article/VoteArticleViewController.h"
#include "votes/questionnaire/QuestionTable.h"
#include "votes/questionnaire/QuestionnaireDescriptionViewController.h"
#include "votes/questionnaire/QuestionnairePaths.h"
#include "votes/records/PaperHeader.h"
#include "votes/records/PaperPictures.h"

namespace {
constexpr const char* kArticleBoard = "Service";

// Every question and identity question keeps its first stored answer (an empty one
// when none is stored).
PaperHeader withFirstAnswers(const hv::Json* bodies, const hv::Json* identity, PaperHeader paper) {
    // A missing or non-array list becomes an empty one, replacing whatever the head brought.
    paper.paperBodies = bodies && bodies->is_array() ? hv::recordsFromJson<PaperBody>(*bodies) : std::vector<PaperBody>{};
    paper.targetEmpProps = identity && identity->is_array() ? hv::recordsFromJson<TargetEmpProp>(*identity)
                                                            : std::vector<TargetEmpProp>{};
    // Three stored answers shrink to the first, and none grows to one empty entry, so a reader may
    // take the first without checking.
    for (auto& body : paper.paperBodies) body.paperAnsBodies.resize(1);
    for (auto& prop : paper.targetEmpProps) prop.ansEmpInfos.resize(1);
    return paper;
}

// Without a usable head the result is a default paper, so callers get empty lists instead of a
// null to handle.
PaperHeader headOf(const hv::Json& answer) {
    const hv::Json* head = hv::jsonFind(answer, "paperHead");
    return head && head->is_object() ? hv::recordFromJson<PaperHeader>(*head) : PaperHeader{};
}
}  // namespace

ServerRequest QuestionnaireSheet::questionsRequest(const QuestionnaireOpening& opening) {
    auto request = ServerRequest::post(QuestionnairePaths::now(kQuestionsOperation));
    request.params(hv::Json{{"paperNo", opening.paperNo}}).withStoredToken();
    return request;
}

// Only the terminal request takes its prefix from the login state; the real-name one uses its
// fixed path.
ServerRequest QuestionnaireSheet::answersRequest(const QuestionnaireOpening& opening) {
    if (opening.paperIsRealName == "Y") {
        // Without a stored user the paper number goes alone, not beside an empty number.
        hv::Json params{{"paperNo", opening.paperNo}};
        if (auto user = User::stored()) params["userNo"] = user->userNo;
        auto request = ServerRequest::post(kAnswersByUserPath);
        request.params(std::move(params)).withStoredToken();
        return request;
    }
    auto request = ServerRequest::post(QuestionnairePaths::now(kAnswersByTerminalOperation));
    request.params(hv::Json{{"terminalNo", hv::Device::identifierForVendor()}, {"paperNo", opening.paperNo}})
        .withStoredToken();
    return request;
}

// Answers that came with the questions are dropped, so the sheet starts blank and anythingEntered
// does not count them as typed.
PaperHeader QuestionnaireSheet::questionsPaper(const hv::Json& answer) {
    PaperHeader paper = headOf(answer);
    for (auto& body : paper.paperBodies) body.paperAnsBodies.clear();
    for (auto& prop : paper.targetEmpProps) prop.ansEmpInfos.clear();
    return paper;
}

PaperHeader QuestionnaireSheet::answeredPaper(const hv::Json& answer, const QuestionnaireOpening& opening) {
    // A real-name reply carries both lists inside the head, next to the paper's own fields.
    if (opening.paperIsRealName == "Y") {
        const hv::Json* head = hv::jsonFind(answer, "paperHead");
        return withFirstAnswers(head ? hv::jsonFind(*head, "paperBodies") : nullptr,
                                head ? hv::jsonFind(*head, "targetEmpProps") : nullptr, headOf(answer));
    }
    // An anonymous paper's answers come as top-level lists, without the paper.
    return withFirstAnswers(hv::jsonFind(answer, "paperBodies"), hv::jsonFind(answer, "targetEmpProps"),
                            PaperHeader{});
}

ServerRequest QuestionnaireSheet::saveRequest(const PaperHeader& paper, const QuestionnaireOpening& opening,
                                              const AnswerCheck::Result& checked) {
    // The mark is read from the loaded paper here, not from the opening values. Only "Y" saves
    // under the user path; any other mark sends the terminal number.
    const bool realName = paper.isRealName == "Y";
    hv::Json body{{"paperNo", opening.paperNo}};
    if (!realName) body = hv::Json{{"terminalNo", hv::Device::identifierForVendor()}, {"paperNo", opening.paperNo}};
    body["ansEmpInfos"] = checked.identityAnswers;
    body["paperAnsBodies"] = checked.questionAnswers;
    auto request = ServerRequest::post(realName ? kSaveByUserPath : kSaveByTerminalPath);
    request.params(std::move(body)).withToken(realName);
    return request;
}

// Finds this screen in the navigation stack and updates the page just below it if that is a
// description page. The change is made before the pop, so that page draws the new state when it
// appears. The pop follows whatever lies below.
void QuestionnaireSheet::handBack(hv::ViewController& screen, const QuestionnaireOpening& opening) {
    MixUtil::showSuccess("您的問卷已提交，感謝您的參與!");
    auto* nav = screen.navigationController();
    if (!nav) return;
    const auto& stack = nav->viewControllers();
    // Starts at 1 because the page below is read at i - 1.
    for (std::size_t i = 1; i < stack.size(); ++i) {
        if (stack[i].get() != &screen) continue;
        if (auto description = std::dynamic_pointer_cast<QuestionnaireDescriptionViewController>(stack[i - 1])) {
            PaperHeader answered = description->onePaperHeader();
            answered.valueDesc = opening.paperValueDesc;
            answered.deptdesc = opening.paperdeptdesc;
            answered.attendance = opening.paperReaders;
            // Counts the person who has just answered: an attendance of 12 becomes "13" without
            // waiting for the server.
            answered.attendance = std::to_string(answered.attendanceCount() + 1);
            description->setOnePaperHeader(std::move(answered));
            description->setHasAnswer(true);
        }
        break;
    }
    nav->popViewControllerAnimated(true);
}

// Expects questions loaded through questionsPaper, where an answer entry exists only once
// something was chosen. Short answers are judged by their text instead, and blanks alone do not
// count.
bool QuestionnaireSheet::anythingEntered(const std::vector<TargetEmpProp>& identity, const QuestionTable& table) {
    for (const auto& prop : identity)
        if (!prop.ansEmpInfos.empty()) return true;
    for (std::size_t i = 0; i < table.questions().size(); ++i) {
        const PaperBody& question = table.questions()[i];
        if (question.isShortAnswer()) {
            if (!hv::Text::trim(table.shortAnswerText(i)).empty()) return true;
        } else if (!question.paperAnsBodies.empty() || !table.openOthers(i).empty()) {
            return true;
        }
    }
    return false;
}

bool QuestionnaireSheet::openArticle(hv::ViewController& from, const std::string& link) {
    auto pushed = Navigator::push<VoteArticleViewController>(from, kArticleBoard, VoteArticleViewController::kIdentifier,
                                                             [&](VoteArticleViewController& page) {
                                                                 page.setAnsLink(link);
                                                                 page.setTitle("內容詳情");
                                                             });
    return pushed != nullptr;
}

void QuestionnaireSheet::openPicture(hv::ViewController& from, std::weak_ptr<PhotoBrowserDataSource> source,
                                     const std::string& picture, std::vector<std::string>& photos) {
    // Replaces the caller's list before the browser is made, since the browser is opened at index
    // 0 and gets its photos from the caller as data source.
    photos = {PaperPictures::fullUrl(picture)};
    auto browser = PhotoBrowser::openingAt(std::move(source), 0, true);
    if (auto* nav = from.navigationController()) nav->pushViewController(browser, true);
}

void QuestionnaireSheet::leave(hv::ViewController& screen, bool ask) {
    // The guard ties the closure to the screen, because the question may be answered after the
    // screen has gone and the captured reference would then dangle.
    auto close = hv::guarded(&screen, [&screen] {
        if (auto* nav = screen.navigationController()) nav->popViewControllerAnimated(true);
    });
    if (ask) DiscardQuestion::ask(close);
    else close();
}

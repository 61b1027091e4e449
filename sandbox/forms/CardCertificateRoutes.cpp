/*
 * Answers the requests about punch-card exceptions, certificate applications and an employee's
 * shift by passing them to two books, one for card exceptions and one for certificates, both built
 * over a shared application book. The setup builds the books, then tells the application book how
 * their kinds count, hold photo groups and go to sign-off, then registers the handlers. A form
 * save takes its object out of the request body, claims the photo group it names, and only then
 * calls the book. The books report trouble as text: an empty string means the change went through,
 * anything else becomes the refusal.
 */
#include "sandbox/forms/CardCertificateRoutes.h"

#include <fstream>
#include <memory>
#include <sstream>

#include "platform/core/Log.h"
#include "sandbox/Sandbox.h"
#include "sandbox/forms/ApplicationBook.h"
#include "sandbox/forms/CardExceptBook.h"
#include "sandbox/forms/CertificateBook.h"
#include "sandbox/ui/AttachmentRoutes.h"
#include "sandbox/SeedFiles.h"

namespace hv::sandbox {

namespace {

// A missing file, or one whose top level is not an object, is logged and gives an empty object, so
// the setup goes on without seed records.
Json readCardCertificateSeed(const std::filesystem::path& file) {
    if (auto json = readJsonFile(file); json && json->is_object()) return *json;
    HV_LOG("Sandbox: no card and certificate seed at " + file.string());
    return Json::object();
}

// Gives null when the body is not an object, lacks the key or holds something other than an object
// there, and callers test for just that. An empty object is not null: {"cerB": {}} passes here and
// is left to the later steps to judge. The result is a copy, since the parsed body ends with this
// call.
Json objectParam(const Request& request, const char* key) {
    Json body = request.json();
    const Json* value = body.is_object() ? jsonFind(body, key) : nullptr;
    return value && value->is_object() ? *value : Json();
}

}  // namespace

// Applications must not be null, as it is dereferenced during the setup. The handlers keep a
// reference to the sandbox, so it has to live as long as they can be called.
void addCardCertificateRoutes(Sandbox& sandbox, std::shared_ptr<ApplicationBook> applications,
                              std::shared_ptr<const EmployeeBook> employees, const std::filesystem::path& seedFile) {
    auto cards = std::make_shared<CardExceptBook>(readCardCertificateSeed(seedFile), applications, employees,
                                                  sandbox);
    // Employees is moved here because this is its last use; the card book above had to be given
    // its copy first.
    auto certificates = std::make_shared<CertificateBook>(applications, std::move(employees), sandbox);
    // Only an open or rejected application goes to sign-off, passing its save's checks as
    // it stands, and of the certificates only the one that asks for it; the others are
    // taken up without one. (The books outlive the rules the application book keeps.)
    // A certificate handed to HR ("2") waits for it to be taken up: it still counts. It is
    // moved on either way: handed to HR, or, a marriage-and-birth one, sent to sign-off.
    applications->declareLedgerKind(sandbox.ledger(), kCertificates, kCertificateDraftsKind, kMostCertificateDrafts,
                                    kTooManyCertificateDrafts, std::string(kHeldApplicationStates) + "2",
                                    {"vlhb/hr/certificateApply_insertCashgiftApply.action",
                                     {"vlhb/hr/certificateApply_updateCertificateApplyHState.action", "2"},
                                     {"vlhb/workflow/workFlow_startProcessByFormNo.action", kCertificates.processCode}});
    // An application for an exception is edited by its head id: HR's row has no group of its own.
    applications->declarePhotoGroups(kCardExcepts, kCardExceptionsKind, kCardExcepts.headField);
    // The sign-off rules hold plain pointers, valid only while something else owns the books: the
    // handlers registered below do, through their shared pointers.
    CardExceptBook* cardBook = cards.get();
    CertificateBook* certificateBook = certificates.get();
    // "0X" lists the states sign-off may start from, the same two in which an application may be
    // deleted. Whether photos are needed depends on the application here, so the card book is
    // asked each time.
    applications->addSignOffKind(
        kCardExcepts, "0X",
        [cardBook](const std::string& userNo, const Json& application) { return cardBook->signOffRefusal(userNo, application); },
        [cardBook](const std::string& userNo, const Json& application) { return cardBook->photosNeeded(userNo, application); });
    // Unlike card exceptions, the photo rule gives the same text whatever the application holds.
    applications->addSignOffKind(
        kCertificates, "0X",
        [certificateBook](const std::string& userNo, const Json& stored) {
            return certificateBook->signOffRefusal(userNo, stored);
        },
        [](const std::string&, const Json&) { return std::string(kCertificatePhotosNeeded); });
    sandbox.handleRead("vlhb/hr/LeaveApply_queryWorkClass.action", std::nullopt,
        [](const Sandbox&, const Request& request, const CardExceptBook& cards) {
        // Only the day part counts: "2024-03-05 08:00" is looked up as "2024-03-05". The one shift
        // is wrapped in an array.
        return Answer::json(Json{{"workClass", Json::array({cards.shiftOf(request.param("leaveStartTime").substr(0, 10))})}});
    }, cards);
    sandbox.handleRead("vlhb/hr/CardExceptApply_queryCardExceptCount.action", std::nullopt,
        [](const Sandbox&, const Request& request, const CardExceptBook& cards) {
        std::string date = request.param("exceptDate");
        // The day is checked before it is cut, so the month passed on below comes from a readable
        // date: "2024-03-05" counts for "2024-03".
        if (!Request::readDay(date, '-')) return Answer::refusal("缺少異常日期！");
        return Answer::json(Json{{"exceptCount", cards.counts(request.userNo, date.substr(0, 7))}});
    }, cards);
    sandbox.handleRead("vlhb/hr/CardExceptApply_queryMenJin.action", std::nullopt,
        [](const Sandbox&, const Request& request, const CardExceptBook& cards) {
        // The book's record is the whole answer, not placed under a key as in the two reads above.
        return Answer::json(cards.doorRecord(request.userNo, request.param("strDate").substr(0, 10), request.param("type")));
    }, cards);
    const auto namesCardGroup = PhotoGroupRole::names(kCardExceptionsKind, "affixGroupNo");
    sandbox.handle("vlhb/hr/CardExceptApply_insertCardExcept.action", namesCardGroup, [&sandbox, cards](const Request& request) {
        Json form = objectParam(request, "cardExcept");
        if (form.is_null()) return Answer::refusal("缺少異常記錄！");
        // A new application: the row it fills in holds no group before it.
        auto claim = claimPhotoGroup(sandbox, request.userNo, form, "affixGroupNo", {kCardExceptionsKind, ""});
        if (claim.refused) return *claim.refused;
        // The claim comes first and stays in scope until the handler returns, so a refused group
        // leaves the book untouched. The answer carries the record the book gives back, not the
        // form as sent.
        auto [saved, problem] = cards->insert(request.userNo, form);
        if (!problem.empty()) return Answer::refusal(problem);
        return Answer::json(Json{{"cardExcept", saved}});
    });
    sandbox.handle("vlhb/hr/CardExceptApply_updateCardExcept.action", namesCardGroup, [&sandbox, cards](const Request& request) {
        Json form = objectParam(request, "cardExceptApplyB");
        if (form.is_null()) return Answer::refusal("缺少異常記錄！");
        // The application is named by its head id, the same field its photo groups were declared
        // with above; the two must agree for the group to be matched to its own application.
        auto claim = claimPhotoGroup(sandbox, request.userNo, form, "affixGroupNo",
                                     {kCardExceptionsKind, jsonText(form, kCardExcepts.headField)});
        if (claim.refused) return *claim.refused;
        if (std::string problem = cards->update(request.userNo, form); !problem.empty())
            return Answer::refusal(problem);
        return Answer::json(Json{{"success", true}});
    });
    // Both paths share one handler body. The flag is captured by value, so each handler keeps its
    // own after the loop ends.
    for (bool insert : {true, false}) {
        const char* path = insert ? "vlhb/hr/certificateApply_insertCashgiftApply.action"
                                  : "vlhb/hr/certificateApply_updateCertificateApply.action";
        sandbox.handle(path, PhotoGroupRole::names(kCertificateDraftsKind, "affixNo"),
                       [&sandbox, certificates, insert](const Request& request) {
            Json cer = objectParam(request, "cerB");
            if (cer.is_null()) return Answer::refusal("缺少申請記錄！");
            // A new application is no record yet, whatever id its body carries.
            const PhotoGroupBackers::Backer self{kCertificateDraftsKind, insert ? "" : jsonText(cer, kCertificates.idField)};
            auto claim = claimPhotoGroup(sandbox, request.userNo, cer, "affixNo", self);
            if (claim.refused) return *claim.refused;
            // The flag tells the book whether to add a record or change the one the form names.
            auto [saved, problem] = certificates->save(request.userNo, cer, insert);
            if (!problem.empty()) return Answer::refusal(problem);
            return Answer::json(Json{{"cerB", saved}});
        });
    }
    sandbox.handle("vlhb/hr/certificateApply_updateCertificateApplyHState.action", Sandbox::Writes, [certificates](const Request& request) {
        std::string status = request.param("status");
        long long headId = 0;
        // A missing or non-numeric head id is refused here, so the initial 0 never reaches the
        // book.
        if (!record_detail::parseInteger(request.param("certificateApplyHId"), headId))
            return Answer::refusal("缺少表單編號！");
        // The status goes to the book as sent, and is echoed back only once the book has accepted
        // it.
        if (std::string problem = certificates->setState(request.userNo, headId, status); !problem.empty())
            return Answer::refusal(problem);
        return Answer::json(Json{{"status", status}});
    });
}

}  // namespace hv::sandbox

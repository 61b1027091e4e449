/*
 * Serves questionnaires from memory: it lists papers, shows their questions and reports, and takes
 * one sheet per respondent and paper. The route function at the end builds one shared
 * QuestionnaireBook from the seed and hands it to the handlers, which pass on the session's
 * employee, the terminal number or the peer address. Reads find a paper, then shape it for the app
 * with that respondent's sheet or with none. A save runs its checks in a fixed order, from the
 * paper and respondent through identity and answers to the anonymous quotas, and stores the sheet
 * last. One mutex guards the papers, the sheets and the day's tally.
 */
#include "sandbox/votes/QuestionnaireRoutes.h"

#include <cctype>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/foundation/Text.h"
#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/StoredRecordBuilder.h"

namespace hv::sandbox {

namespace {

// One letter for each option slot, A to N. The loops over options run k from 0 to 13, so this
// string and the 14 in those loops must change together.
constexpr const char* kLetters = "ABCDEFGHIJKLMN";
// Counted in UTF-16 units by textFits, and named as 200 in the short-answer refusal text.
constexpr std::size_t kLongestText = 200;
// What a sheet may carry into the paper's checks: a value far past any kept one, and as
// many entries as a body may hold at all.
constexpr std::size_t kLongestSheetValue = 10 * kLongestText;
// With kLongestText at 200, a value of up to 2000 characters still reaches textFits, so a
// 300-character short answer gets the refusal about 1 to 200 characters rather than a general one.
constexpr std::size_t kMostSheetEntries = 4096;

// Anonymous sheets a campus day takes, from one address and over all: enough for the
// devices behind one address, too few for anyone to set a paper's count.
constexpr int kSheetsPerAddressADay = 10;
constexpr int kSheetsADay = 500;
constexpr const char* kTooManySheets = "提交的問卷過多，請明天再試！";
// One network's share, so that no network fills the day's sheets or a paper's count for
// everyone: a tenth of the day's sheets over all papers, and of those, half for one paper.
constexpr PeerAllowance kSheetsOfANetworkADay{kSheetsPerAddressADay, kSheetsADay / 10, 24 * 3600};
// From 500 sheets a day the shares come to 50 for a network over all papers and 25 for one paper.
constexpr PeerAllowance kSheetsOfANetworkForAPaper{kSheetsPerAddressADay, kSheetsADay / 20, 24 * 3600};
// The 50 here and the 25 in the next text are written out by hand, so they must be changed
// whenever kSheetsADay or its divisors change.
constexpr const char* kNetworkSheetsFull = "此網絡今日已提交50份匿名問卷，請明天再試！";
constexpr const char* kNetworkPaperFull = "此網絡今日已有25人匿名參與此問卷，請明天再試！";

// A terminal number is the device's vendor identifier as UUID text.
bool isTerminalNumber(const std::string& text) {
    // The fixed length comes first, so the loop only has to check each position: dashes at 8, 13,
    // 18 and 23, and a hex digit of either case everywhere else.
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // isxdigit is undefined for a negative char, which a byte of UTF-8 text can be, hence the
        // cast to unsigned char.
        if (dash ? c != '-' : !std::isxdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// Turns the leading "YYYY-MM-DD" of a text into seconds at midnight, or -1 when it is too short or
// has no three numbers. The day is read as UTC although it is a campus day. That is harmless only
// because the results are compared with each other and not with a real clock time.
long long paperDaySeconds(const std::string& text) {
    std::tm day{};
    if (text.size() < 10 || std::sscanf(text.c_str(), "%4d-%2d-%2d", &day.tm_year, &day.tm_mon, &day.tm_mday) != 3)
        return -1;
    // struct tm counts years from 1900 and months from 0, so 2024-03-05 becomes year 124, month 2,
    // day 5.
    day.tm_year -= 1900;
    day.tm_mon -= 1;
    return (long long)timegm(&day);
}

// Option 2 gives "ansC" here and "answerCDesc" in optionKey: the first names the slot in a sheet,
// the second the option's wording in the paper. The caller keeps the index within 0 to 13.
std::string slotKey(int option) { return std::string("ans") + kLetters[option]; }
std::string optionKey(int option) { return std::string("answer") + kLetters[option] + "Desc"; }

// Any type other than "2" and "3" reads as single choice, which matches checkAnswers, where such a
// question takes exactly one option.
const char* typeText(const std::string& type) {
    if (type == "2") return "多選題";
    if (type == "3") return "簡答題";
    return "單選題";
}

// Holds the papers, fixed once the constructor ends, and the sheets, which only grow. The public
// methods that touch this state take the mutex themselves, and the helpers ending in Locked expect
// it to be held. std::mutex is not recursive, so a public method must not call another one while
// it holds the lock.
class QuestionnaireBook {
public:
    QuestionnaireBook(const Json& seed, std::shared_ptr<const CampusClock> clock, PeerSpending& spending)
        : clock_(std::move(clock)), spending_(spending) {
        if (const Json* list = jsonFind(seed, "papers"); list && list->is_array())
            for (Json paper : *list) {
                // The seed gives days relative to today, so -2 and 5 make a paper that opened two
                // days ago and closes in five. They become fixed dates once, at construction, and
                // do not move as the sandbox runs on. The loop works on a copy, which leaves the
                // seed as it was.
                paper["startDate"] = clock_->day(jsonInt(paper, "startInDays"));
                paper["endDate"] = clock_->day(jsonInt(paper, "endInDays"));
                paper.erase("startInDays");
                paper.erase("endInDays");
                papers_.push_back(std::move(paper));
            }
        // Seeded sheets skip the checks in save and are stored as they stand. Two with the same
        // paper and respondent leave only the later one. For an anonymous paper the respondent
        // must already carry the "terminal:" prefix, or lookups will miss the sheet.
        if (const Json* list = jsonFind(seed, "sheets"); list && list->is_array())
            for (const Json& sheet : *list) sheets_[jsonText(sheet, "paperNo")][jsonText(sheet, "respondent")] = sheet;
    }

    // Who answers `paper`: the employee for a real-name paper (nobody without a
    // login), the device for an anonymous one.
    static std::string respondent(const Json& paper, const std::string& userNo, const std::string& terminalNo) {
        if (jsonText(paper, "isRealName") == "Y") return userNo;
        return terminalNo.empty() ? std::string() : "terminal:" + terminalNo;
    }

    // Lists the papers this respondent has answered, or those still open to an answer, depending
    // on the flag. The respondent is worked out per paper, so one list can mix real-name papers
    // matched by employee and anonymous ones matched by device. When a paper has no respondent it
    // counts as unanswered, so real-name papers show up in the unanswered list without a login.
    Json page(const std::string& userNo, const std::string& terminalNo, bool answered, const Request& r) const {
        std::lock_guard lock(mutex_);
        std::vector<const Json*> rows;
        for (const Json& paper : papers_)
            if (answeredLocked(paper, respondent(paper, userNo, terminalNo)) == answered) rows.push_back(&paper);
        // The slice is cut after filtering, and the total counts all matching papers rather than
        // the page, so the app can tell how many pages there are.
        auto [first, end] = r.pageSlice(rows.size());
        Json heads = Json::array();
        for (std::size_t i = first; i < end; ++i) heads.push_back(headLocked(*rows[i], nullptr));
        return Json{{"paperHeads", heads}, {"total", rows.size()}};
    }

    Answer questions(const std::string& paperNo) const {
        std::lock_guard lock(mutex_);
        const Json* paper = findLocked(paperNo);
        if (!paper) return Answer::refusal("問卷不存在！");
        return Answer::json(Json{{"paperHead", headLocked(*paper, nullptr)}});
    }

    // The paper with `who`'s answers: whole under "paperHead" for a real-name paper,
    // its two lists at the top for an anonymous one.
    Answer answers(const std::string& paperNo, const std::string& userNo, const std::string& terminalNo,
                   bool realName) const {
        std::lock_guard lock(mutex_);
        const Json* paper = findLocked(paperNo);
        // A paper of the other kind gets the same refusal as an unknown number, so the anonymous
        // route cannot read a real-name paper's answers, nor the reverse.
        if (!paper || (jsonText(*paper, "isRealName") == "Y") != realName) return Answer::refusal("問卷不存在！");
        std::string who = respondent(*paper, userNo, terminalNo);
        // No sheet is not a refusal: the head then comes back with empty answer lists.
        const Json* sheet = sheetLocked(paperNo, who);
        Json head = headLocked(*paper, sheet);
        if (realName) return Answer::json(Json{{"paperHead", head}});
        return Answer::json(Json{{"paperBodies", head["paperBodies"]}, {"targetEmpProps", head["targetEmpProps"]}});
    }

    Answer report(const std::string& paperNo) const {
        std::lock_guard lock(mutex_);
        const Json* paper = findLocked(paperNo);
        if (!paper) return Answer::refusal("問卷不存在！");
        // Lets a paper without sheets go through the same counting, and the reference below avoids
        // copying the map. The static lifetime keeps that reference valid.
        static const std::map<std::string, Json> kNoSheets;
        const auto found = sheets_.find(paperNo);
        const auto& sheets = found == sheets_.end() ? kNoSheets : found->second;
        Json rows = Json::array();
        long long number = 0;
        for (const Json& question : listOf(*paper, "questions")) {
            long long id = jsonInt(question, "paperBodyId");
            Json row{{"paperBodyId", id}, {"itemNo", ++number}, {"questionDesc", jsonText(question, "questionDesc")},
                     {"qustionTyp", typeText(jsonText(question, "qustionTyp"))},
                     {"isAnswerImg", jsonText(question, "isAnswerImg", "N")}, {"isQusImg", "N"}};
            for (int k = 0; k < 14; ++k) {
                std::string option = jsonText(question, optionKey(k));
                // Slots without wording are left out of the row, so a question with options A to C
                // reports only three counts.
                if (option.empty()) continue;
                row[optionKey(k)] = option;
                // A sheet counts for an option when its slot holds any text, so a "Y" and the free
                // text of an "其它^" option each add one. With A and B chosen on one multiple-choice
                // sheet, both counts rise, and the counts can add up to more than the attendance.
                long long count = 0;
                for (const auto& [who, sheet] : sheets)
                    if (const Json* answer = answerOf(sheet, id); answer && !jsonText(*answer, slotKey(k)).empty())
                        ++count;
                row[std::string("ans") + kLetters[k] + "Count"] = count;
            }
            rows.push_back(std::move(row));
        }
        return Answer::json(Json{{"paperHead", headLocked(*paper, nullptr)}, {"paperAnsReports", rows}});
    }

    // An anonymous sheet from `address`: the terminal number must be one, and the day's
    // sheets of the address and of all addresses must leave room.
    Answer saveAnonymous(const std::string& address, const Json& body) {
        const std::string terminal = jsonText(body, "terminalNo");
        if (terminal.empty()) return Answer::refusal("缺少答卷人！");
        if (!isTerminalNumber(terminal)) return Answer::refusal("終端號有誤！");
        // The prefix has to be the one respondent() builds, since later lookups find the sheet by
        // that key.
        return save("terminal:" + terminal, body, false, address);
    }

    // Checks a sheet and stores it under a single lock, so two sends from the same respondent at
    // once cannot both pass the already-answered check. Nothing is kept until the final line: a
    // refusal at any step drops the local sheet. The address matters only for anonymous sheets,
    // which is why the real-name route leaves it out.
    Answer save(const std::string& who, const Json& body, bool realName, const std::string& address = {}) {
        std::string paperNo = jsonText(body, "paperNo");
        std::lock_guard lock(mutex_);
        const Json* paper = findLocked(paperNo);
        if (!paper || (jsonText(*paper, "isRealName") == "Y") != realName) return Answer::refusal("問卷不存在！");
        if (who.empty()) return Answer::refusal("缺少答卷人！");
        if (!runningLocked(*paper)) return Answer::refusal("問卷未在進行中！");
        if (answeredLocked(*paper, who)) return Answer::refusal("您已參與過此問卷！");
        Json sheet{{"respondent", who}, {"paperNo", paperNo}, {"ansEmpInfos", Json::array()},
                   {"paperAnsBodies", Json::array()}};
        // Who answers is settled before what is answered.
        const auto identity = StoredRecordBuilder::build(body, identityColumns(*paper));
        if (!identity) return Answer::refusal(*identity.refused);
        if (auto refused = checkIdentity(*paper, identity.record, sheet)) return Answer::refusal(*refused);
        const auto answers = StoredRecordBuilder::build(body, answerColumns(*paper));
        if (!answers) return Answer::refusal(*answers.refused);
        if (auto refused = checkAnswers(*paper, answers.record, sheet)) return Answer::refusal(*refused);
        // The quotas come after all other checks, so a sheet refused for its content, its dates or
        // a repeat uses up none of the day's room. Real-name sheets are not counted.
        if (!realName) {
            const std::string today = clock_->day(0);
            // The first anonymous sheet to get this far on a new campus day resets the count, so
            // no timer is needed.
            if (tally_.day != today) tally_ = {today, 0};
            if (tally_.all >= kSheetsADay) return Answer::refusal(kTooManySheets);
            // The address's and the network's share of the day's sheets, and of the paper's.
            const std::time_t now = clock_->seconds();
            // The day is part of both names, so a new campus day is charged under new names. The
            // paper's number in the second keeps one paper's share apart from another's.
            const std::string ofDay = "anonymous sheets " + today, ofPaper = ofDay + " of " + paperNo;
            const PeerVerdict verdict =
                spending_.take(address, now, {{ofDay, kSheetsOfANetworkADay}, {ofPaper, kSheetsOfANetworkForAPaper}});
            if (verdict.refused == PeerVerdict::Refused::Address) return Answer::refusal(kTooManySheets);
            // The verdict's charge is the position in the list handed to take, so 0 is the day's
            // share and the other is the paper's. Reordering that list would swap the two
            // messages.
            if (!verdict) return Answer::refusal(verdict.charge == 0 ? kNetworkSheetsFull : kNetworkPaperFull);
            // Counted only once the peer spending has accepted the sheet, so one refused there
            // does not use up the overall 500.
            ++tally_.all;
        }
        sheets_[paperNo][who] = std::move(sheet);
        return Answer::json(Json{{"success", true}});
    }

private:
    // Gives a shared empty array when the key is missing or holds something else, so callers can
    // loop without checking. The result is a reference into the owner, which must outlive it.
    static const Json& listOf(const Json& owner, const char* key) {
        static const Json none = Json::array();
        const Json* list = jsonFind(owner, key);
        return list && list->is_array() ? *list : none;
    }
    // The first entry with the id wins, so if a body answers one question twice, the second answer
    // is ignored.
    static const Json* answerOf(const Json& sheet, long long paperBodyId) {
        for (const Json& answer : listOf(sheet, "paperAnsBodies"))
            if (jsonInt(answer, "paperBodyId") == paperBodyId) return &answer;
        return nullptr;
    }
    // What a sheet takes of its body for `paper`: the identity answers, then the answers,
    // each with its question and its option slots (the app sends some as numbers). The
    // paper's own checks then pick what is kept.
    static RecordColumns identityColumns(const Json& paper) {
        RecordColumns sheet("個人身份信息未填完整！");
        // A paper without identity questions declares no list to read, and checkIdentity then has
        // nothing to loop over.
        if (listOf(paper, "identity").empty()) return sheet;
        RecordColumns info("個人身份信息未填完整！");
        info.wholeNumber("targetEmpPropId");
        info.text("propVal").upTo(kLongestSheetValue).orNumber();
        sheet.list("ansEmpInfos", std::move(info)).upTo(kMostSheetEntries);
        return sheet;
    }
    static RecordColumns answerColumns(const Json& paper) {
        RecordColumns sheet("問卷還有題目未作答！");
        if (listOf(paper, "questions").empty()) return sheet;
        RecordColumns answer("問卷題目不存在！");
        answer.wholeNumber("paperBodyId");
        for (int k = 0; k < 14; ++k)
            answer.text(slotKey(k)).upTo(kLongestSheetValue).orNumber().refusedWith("問卷選項內容不正確！");
        sheet.list("paperAnsBodies", std::move(answer)).upTo(kMostSheetEntries);
        return sheet;
    }
    static bool textFits(const std::string& text) {
        // Trimming only rules out blank text. The length is taken on the whole text, spaces
        // included, and a character outside the basic plane, such as many emoji, counts as two.
        return !Text::trim(text).empty() && Text::utf16Length(text) <= kLongestText;
    }

    // Goes by the paper's identity questions rather than the body's entries: each needs a value
    // from its own allowed list, and entries for other ids are dropped. The sheet is filled along
    // the way, so after a refusal it may be half full and must be thrown away.
    static std::optional<std::string> checkIdentity(const Json& paper, const Json& body, Json& sheet) {
        for (const Json& prop : listOf(paper, "identity")) {
            long long id = jsonInt(prop, "targetEmpPropId");
            std::optional<std::string> value;
            // There is no break, so the last entry for an id wins, unlike answerOf. The optional
            // keeps "not given" apart from an empty value.
            for (const Json& given : listOf(body, "ansEmpInfos"))
                if (jsonInt(given, "targetEmpPropId") == id) value = jsonText(given, "propVal");
            bool known = false;
            for (const Json& allowed : listOf(prop, "empProperities"))
                known = known || (value && jsonText(allowed, "propertyValue") == *value);
            if (!known) return "個人身份信息未填完整！";
            sheet["ansEmpInfos"].push_back(Json{{"targetEmpPropId", id}, {"propVal", *value}});
        }
        return std::nullopt;
    }

    // Works in two passes: the first refuses an answer to a question the paper does not have, the
    // second requires a valid answer to each question it does have. The kept answer is built
    // afresh from checked slots, so anything else in the body never reaches the stored sheet.
    static std::optional<std::string> checkAnswers(const Json& paper, const Json& body, Json& sheet) {
        for (const Json& given : listOf(body, "paperAnsBodies")) {
            bool own = false;
            for (const Json& question : listOf(paper, "questions"))
                own = own || jsonInt(question, "paperBodyId") == jsonInt(given, "paperBodyId");
            if (!own) return "問卷題目不存在！";
        }
        for (const Json& question : listOf(paper, "questions")) {
            long long id = jsonInt(question, "paperBodyId");
            const Json* given = answerOf(body, id);
            if (!given) return "問卷還有題目未作答！";
            std::string type = jsonText(question, "qustionTyp");
            Json kept{{"paperBodyId", id}};
            int chosen = 0;
            if (type == "3") {
                // A short answer lives in slot A and is kept as sent, untrimmed. Setting the count
                // to 1 lets it pass the shared choice check below.
                std::string text = jsonText(*given, "ansA");
                if (!textFits(text)) return "簡答內容須在1到200個字之間！";
                kept["ansA"] = text;
                chosen = 1;
            } else {
                for (int k = 0; k < 14; ++k) {
                    std::string value = jsonText(*given, slotKey(k));
                    if (value.empty()) continue;
                    std::string option = jsonText(question, optionKey(k));
                    if (option.empty()) return "問卷選項不存在！";
                    // This exact wording marks the option that takes the respondent's own text,
                    // under the same limit as a short answer. Every other option accepts only "Y",
                    // so "ansB": "1" is refused.
                    bool other = option == "其它^";
                    if (other ? !textFits(value) : value != "Y") return "問卷選項內容不正確！";
                    kept[slotKey(k)] = value;
                    ++chosen;
                }
            }
            // No choice is always refused, and more than one is allowed only for type "2": A and C
            // together pass there but fail a single-choice question.
            if (chosen == 0 || (type != "2" && chosen > 1)) return "問卷選項內容不正確！";
            sheet["paperAnsBodies"].push_back(std::move(kept));
        }
        return std::nullopt;
    }

    // The pointer goes into papers_, which stays valid because no paper is added or removed after
    // construction.
    const Json* findLocked(const std::string& paperNo) const {
        for (const Json& paper : papers_)
            if (jsonText(paper, "paperNo") == paperNo) return &paper;
        return nullptr;
    }
    const Json* sheetLocked(const std::string& paperNo, const std::string& who) const {
        // An empty respondent means nobody could be identified, so it never matches a sheet, not
        // even one stored under an empty key.
        if (who.empty()) return nullptr;
        auto it = sheets_.find(paperNo);
        if (it == sheets_.end()) return nullptr;
        auto found = it->second.find(who);
        return found == it->second.end() ? nullptr : &found->second;
    }
    bool answeredLocked(const Json& paper, const std::string& who) const {
        return sheetLocked(jsonText(paper, "paperNo"), who) != nullptr;
    }
    bool runningLocked(const Json& paper) const {
        long long start = paperDaySeconds(jsonText(paper, "startDate"));
        long long end = paperDaySeconds(jsonText(paper, "endDate"));
        // Days are campus days: open from the first day's start to the last day's end.
        long long now = paperDaySeconds(clock_->day(0));
        // An unreadable date gives -1 and keeps the paper closed. Today is taken at its midnight,
        // so on the end day now equals end and the paper is open, while a day later now is end +
        // 86400 and just past the limit.
        return start >= 0 && end >= 0 && start <= now && now <= end + 86399;
    }
    // The paper as the app reads it, with its participants; with a sheet, each
    // question and identity question carries that sheet's answer.
    Json headLocked(const Json& paper, const Json* sheet) const {
        // Works on a copy, in which the seed's "questions" and "identity" are replaced by
        // "paperBodies" and "targetEmpProps", the names the app reads.
        Json head = paper;
        head.erase("questions");
        head.erase("identity");
        const std::string paperNo = jsonText(paper, "paperNo");
        auto it = sheets_.find(paperNo);
        // The number of stored sheets, sent as text rather than as a number.
        head["attendance"] = std::to_string(it == sheets_.end() ? 0 : it->second.size());
        Json bodies = Json::array();
        long long number = 0;
        for (Json question : listOf(paper, "questions")) {
            question["paperNo"] = paperNo;
            question["itemNo"] = ++number;
            // The list is set even without an answer, so the app finds an array each time, with
            // one entry at most.
            question["paperAnsBodies"] = Json::array();
            if (sheet)
                if (const Json* answer = answerOf(*sheet, jsonInt(question, "paperBodyId")))
                    question["paperAnsBodies"].push_back(*answer);
            bodies.push_back(std::move(question));
        }
        Json props = Json::array();
        // Identity questions are numbered from 1 on their own, not on from the last question.
        number = 0;
        for (Json prop : listOf(paper, "identity")) {
            prop["paperNo"] = paperNo;
            prop["itemNo"] = ++number;
            prop["ansEmpInfos"] = Json::array();
            if (sheet)
                for (const Json& given : listOf(*sheet, "ansEmpInfos"))
                    if (jsonInt(given, "targetEmpPropId") == jsonInt(prop, "targetEmpPropId"))
                        prop["ansEmpInfos"].push_back(given);
            props.push_back(std::move(prop));
        }
        head["paperBodies"] = bodies;
        head["targetEmpProps"] = props;
        return head;
    }

    std::shared_ptr<const CampusClock> clock_;
    // Held by reference, so the peer spending must outlive the book.
    PeerSpending& spending_;
    mutable std::mutex mutex_;
    std::vector<Json> papers_;
    // paperNo -> respondent (an employee number or "terminal:" + a terminal number) -> sheet
    std::map<std::string, std::map<std::string, Json>> sheets_;
    // The anonymous sheets taken on one campus day over all (each address's and network's
    // are the server's peer spending).
    struct DayTally {
        std::string day;
        int all = 0;
    } tally_;
};

}  // namespace

// Registers the questionnaire routes over one shared book, which the handlers keep alive. With no
// seed file, or one that cannot be read, the book starts empty: lists come back with no papers and
// lookups are refused.
void addQuestionnaireRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile) {
    auto book = std::make_shared<QuestionnaireBook>(
        seedFile.empty() ? Json::object() : readJsonFile(seedFile).value_or(Json::object()), sandbox.sharedClock(),
        sandbox.peerSpending());
    const std::string q = "vlhb/au/questionnaire_", nq = "vlhb/nau/questionnaire_";
    // Logged in: the session's employee (and the device, for anonymous papers).
    sandbox.handleRead(q + "queryPaperNoJoinWhenLogin.action", std::nullopt,
                       [](const Sandbox&, const Request& r, const QuestionnaireBook& papers) {
                           return Answer::json(papers.page(r.userNo, r.param("terminalNo"), false, r));
                       }, book);
    sandbox.handleRead(q + "queryPaperJoinedWhenLogin.action", std::nullopt,
                       [](const Sandbox&, const Request& r, const QuestionnaireBook& papers) {
                           return Answer::json(papers.page(r.userNo, r.param("terminalNo"), true, r));
                       }, book);
    // The empty employee number means that only the terminal number can match a sheet here, so the
    // joined list holds anonymous papers alone.
    sandbox.handleRead(nq + "queryPaperNoJoinWhenNoLogin.action", false,
                       [](const Sandbox&, const Request& r, const QuestionnaireBook& papers) {
                           return Answer::json(papers.page("", r.param("terminalNo"), false, r));
                       }, book);
    sandbox.handleRead(nq + "queryPaperJoinedWhenNoLogin.action", false,
                       [](const Sandbox&, const Request& r, const QuestionnaireBook& papers) {
                           return Answer::json(papers.page("", r.param("terminalNo"), true, r));
                       }, book);
    // Both prefixes offer the same three reads and differ only in the login they ask for. The
    // answers read passes no employee number and takes anonymous papers only.
    for (const auto& [prefix, login] : {std::pair{q, true}, std::pair{nq, false}}) {
        sandbox.handleRead(prefix + "queryQuestionsByPaperNo.action", login,
                           [](const Sandbox&, const Request& r, const QuestionnaireBook& papers) {
                               return papers.questions(r.param("paperNo"));
                           }, book);
        sandbox.handleRead(prefix + "queryReport.action", login,
                           [](const Sandbox&, const Request& r, const QuestionnaireBook& papers) {
                               return papers.report(r.param("paperNo"));
                           }, book);
        sandbox.handleRead(prefix + "queryAnswersByTerminalNo.action", login,
                           [](const Sandbox&, const Request& r, const QuestionnaireBook& papers) {
                               return papers.answers(r.param("paperNo"), "", r.param("terminalNo"), false);
                           }, book);
    }
    // A real-name paper's sheet is the session's employee's, whatever "userNo" says.
    sandbox.handleRead(q + "queryAnswersByUserNo.action", std::nullopt,
                       [](const Sandbox&, const Request& r, const QuestionnaireBook& papers) {
                           return papers.answers(r.param("paperNo"), r.userNo, "", true);
                       }, book);
    sandbox.handle(q + "saveAnswersByUserNo.action", Sandbox::Writes, [book](const Request& r) {
        Json body = r.json();
        // The book's checks look fields up by name, so a body that is not a JSON object is turned
        // away before it gets there.
        if (!body.is_object()) return Answer::refusal("缺少問卷內容！");
        return book->save(r.userNo, body, true);
    });
    sandbox.handle(nq + "saveAnswersByTerminalNo.action", Sandbox::Writes, [book](const Request& r) {
        Json body = r.json();
        if (!body.is_object()) return Answer::refusal("缺少問卷內容！");
        // The address comes from the connection, not from the body, so a sheet cannot name the
        // address it is charged to.
        return book->saveAnonymous(r.peer, body);
    }, false);
}

}  // namespace hv::sandbox

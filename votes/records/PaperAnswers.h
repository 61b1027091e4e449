#pragma once
#include <iosfwd>
#include <optional>
#include <string>

#include "platform/foundation/Json.h"

struct PaperBody;
struct PaperHeader;
struct TargetEmpProp;

// How answers are written into a paper's records, the one way every answering
// screen follows, and how they are sent.
class PaperAnswers {
public:
    // ---- questionnaire questions ----
    // Chooses option `index`: "Y" in its slot (a single choice keeps only it); the
    // Other option leaves its slot unset until its text is committed.
    static void choose(PaperBody& question, int index);
    // Un-chooses option `index`; the last one un-chosen leaves the question unanswered.
    static void unchoose(PaperBody& question, int index);
    // What committing a typed text (an Other text at `index`, or a short answer) did.
    enum class Commit { Stored, Empty, TooLong };
    // The outcome by its name ("TooLong"), as a test's failure shows it.
    friend std::ostream& operator<<(std::ostream& out, Commit commit);
    static constexpr std::size_t kMaxTextLength = 200;  // UTF-16 code units
    static constexpr const char* kTooLongMessage = "超過200個字，請修改";
    static Commit commitText(PaperBody& question, int index, const std::string& typed);
    // Whether the question holds an answer (a set slot).
    static bool answered(const PaperBody& question);

    // ---- identity questions ----
    static void chooseValue(TargetEmpProp& question, const std::string& propertyValue);
    static void clearValue(TargetEmpProp& question);

    // ---- votes ----
    // Chooses a vote item: one answer with its id and "ansA" = "Y".
    static void chooseVoteItem(PaperBody& item);
    // Un-chooses it: one empty answer, which the save leaves out.
    static void unchooseVoteItem(PaperBody& item);
    // The save's body: "paperNo", an empty "ansEmpInfos" and the chosen items'
    // answers, in item order.
    static hv::Json voteBody(const PaperHeader& paper, const std::string& paperNo);

    // ---- questionnaires ----
    // The questions' answers and the identity answers, each with its set keys only.
    static hv::Json answerBodies(const PaperHeader& paper);
    static hv::Json identityAnswers(const PaperHeader& paper);
};

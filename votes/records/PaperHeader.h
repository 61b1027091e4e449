#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Date.h"
#include "platform/foundation/Record.h"
#include "votes/records/PaperBody.h"
#include "votes/records/TargetEmpProp.h"

// One vote paper or questionnaire, with its questions (vote items) and, for a
// real-name questionnaire, its respondent-identity questions.
struct PaperHeader {
    std::optional<long long> paperHeadId;
    std::string paperNo;  // the key of every request about the paper
    std::string paperTitle;
    std::string target;  // the purpose text
    std::string paperClass;
    std::string paperClassDesc;
    std::string isRealName;  // "Y" real-name, else anonymous
    std::string status;
    std::string startDate, endDate;
    std::optional<long long> paperCount;
    std::string attendance;  // participants, as decimal text
    std::string valueDesc;   // the type text
    std::string hasAns;
    std::string isUserVoted;  // "Y": the current user has answered
    std::vector<PaperBody> paperBodies;
    std::vector<TargetEmpProp> targetEmpProps;
    hv::Json paperAnsReports;  // carried; reports come under the answer's own key
    std::string imageUrl;      // the cover picture, relative to the picture folder
    std::string ownerDept;
    std::string deptforsh;
    std::string deptdesc;
    std::optional<long long> maxVoteNum;
    std::optional<long long> totalCount;

    HV_RECORD(PaperHeader, paperHeadId, paperNo, paperTitle, target, paperClass, paperClassDesc, isRealName, status,
              startDate, endDate, paperCount, attendance, valueDesc, hasAns, isUserVoted, paperBodies,
              targetEmpProps, paperAnsReports, imageUrl, ownerDept, deptforsh, deptdesc, maxVoteNum, totalCount)

    // Where the answering period puts the paper at `now`.
    enum class State { NotBegun, Running, Ended };
    State state(hv::Date now) const;
    // The state's picture in list rows ("processing", "willbegin", "complete") and its
    // text on description pages ("進行中", "未開始", "已結束").
    static const char* stateImageName(State state);
    static const char* stateText(State state);
    // The first moment and the last second of the period (the day parts read in GMT);
    // none when a date does not read.
    std::optional<hv::Date> periodStart() const;
    std::optional<hv::Date> periodEnd() const;
    // The day part of a server date (before the first "T").
    static std::string dayPart(const std::string& serverDate);

    bool realName() const { return isRealName == "Y"; }
    // "[實名投票]" or "[匿名投票]".
    const char* voteKindPrefix() const { return realName() ? "[實名投票]" : "[匿名投票]"; }
    // "[實名調查]" or "[匿名調查]".
    const char* questionnaireKindPrefix() const { return realName() ? "[實名調查]" : "[匿名調查]"; }
    long long attendanceCount() const;
    long long voteLimit() const { return maxVoteNum.value_or(0); }

    // Height of a text at the screen's width less 16 in the system font of `font`,
    // at least 21 (list rows pass 14, the title above a paper 20).
    static double calculateHeightWithString(const std::string& text, double font);
    // Height of the respondent-identity block of a questionnaire.
    double calculateHeight() const;
    // Height of all questions as the question widgets lay them out.
    double calculateHeightOfPaperBody(bool withOther) const;
};

/*
 * Holds the home page's routing table, which maps an entry code to the screen it opens and the
 * conditions around opening it. The code here only stores and looks up rows; checking the login,
 * applying the gate and pushing the screen are left to the caller. Adding a feature means adding
 * one row, with a code no other row uses.
 */
#include "frame/home/HomeEntry.h"

namespace {
using G = HomeEntry::Gate;
using R = HomeEntry::Resume;
// Short names for the two most repeated storyboards, to keep each table row on one line.
constexpr const char* S = "Service";
constexpr const char* P = "Party";
}  // namespace

const std::vector<HomeEntry>& HomeEntry::all() {
    // Rows are positional: code, storyboard, identifier, needsLogin, gate, resume,
    // showsNavigationBar, remembersCode. The last two are both bool, so swapping them still
    // compiles. "SP", for example, needs a login, passes the SalaryReport gate, opens
    // "salaryReSeaTVC" from "Service", shows the navigation bar and does not remember its code.
    static const std::vector<HomeEntry> table{
        {"O", S, "Overtime", true, G::None, R::Open, false, false},
        {"H", S, "Holiday", true, G::None, R::Open, true, false},
        {"LE", S, "allHandle", true, G::DeptRelease, R::Open, true, false},
        {"A", kDirectStoryboard, "AttendenceNewViewController", true, G::None, R::Open, false, false},
        {"T", S, "statistic", true, G::None, R::Open, true, false},
        {"SK", S, "cardExceptTableViewCon", true, G::DeptRelease, R::Open, true, false},
        {"F", S, "SalaryDetails", true, G::Payslip, R::Open, true, false},
        {"B", kDirectStoryboard, "CardNewViewController", true, G::None, R::Open, true, false},
        {"R", S, "Room", true, G::None, R::Open, true, false},
        {"BA", S, "bankCardTV", true, G::None, R::Open, true, false},
        {"GA", S, "GiftsApplyTV", true, G::DeptRelease, R::Open, true, false},
        {"K", S, "Insurance", true, G::None, R::Open, true, false},
        {"WH", S, "workerHealthTVC", true, G::None, R::Nothing, true, false},
        {"SW", S, "specialWomenTVC", true, G::DeptRelease, R::Open, true, false},
        {"CA", S, "certificateApplyTVC", true, G::None, R::Open, true, false},
        {"L", S, "Education", true, G::None, R::Open, true, false},
        {"CL", "CloudStudy", "mainViewController", true, G::None, R::OpenHidingTabBar, true, false},
        {"PE", S, "personalEdit", true, G::None, R::Open, true, false},
        {"W", S, "Rewards", true, G::None, R::Open, true, false},
        {"QL", S, "questionnaireLVC", false, G::None, R::Open, true, true},
        {"VL", S, "votesListVC", true, G::None, R::Open, true, false},
        {"WX", S, "ContributeScrollVC", false, G::None, R::Nothing, true, true},
        {"X", S, "express", true, G::None, R::Open, true, false},
        {"RC", S, "Road", false, G::None, R::Open, true, false},
        {"WV", "Welcome", "weatherVC", false, G::None, R::Open, true, false},
        {"SV", S, "songVC", true, G::None, R::Open, true, false},
        {"MOVIE", S, "goToMovieVC", true, G::None, R::Open, true, false},
        {"DH", P, "diffHelpingVC", true, G::None, R::Open, true, false},
        {"FB", S, "weekMenuTVC", true, G::None, R::Open, true, false},
        {"PP", P, "partyPayTVC", true, G::None, R::Open, true, false},
        {"PY", "", "", false, G::InDevelopment, R::Nothing, false, false},
        {"UN", "", "", false, G::InDevelopment, R::Nothing, false, false},
        {"TS", P, "personalTSRecordTVC", true, G::None, R::Open, true, false},
        {"SP", S, "salaryReSeaTVC", true, G::SalaryReport, R::Open, true, false},
        {"ST", P, "communityVC", true, G::None, R::Open, true, false},
        {"NG", P, "loungeApplyRecord", true, G::None, R::Open, true, false},
        {"HD", P, "activityVC", true, G::None, R::Open, true, false},
        {"ZC", P, "policyTVC", true, G::None, R::Open, true, false},
        {"DA", "Meeting", "meetingRankingTVC", true, G::Married, R::Open, true, false},
    };
    return table;
}

// Scans from the top and compares whole codes, case included: "F" finds the payslip row and not
// "FB", while "f" or an empty code gives nullptr. The returned pointer refers into the static
// table, so it stays valid and must not be deleted.
const HomeEntry* HomeEntry::find(std::string_view code) {
    for (const auto& entry : all())
        if (code == entry.code) return &entry;
    return nullptr;
}

#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Record.h"

// A respondent's answer to one question of a paper: one slot per option A to N ("Y"
// for a chosen option, the typed text for an Other option or a short answer).
struct PaperAnsBody {
    std::optional<long long> paperAnsBody;    // present on stored answers only
    std::optional<long long> paperAnsHeadId;  // present on stored answers only
    std::optional<long long> paperBodyId;
    std::string ansA, ansB, ansC, ansD, ansE, ansF, ansG, ansH, ansI, ansJ, ansK, ansL, ansM, ansN;

    HV_RECORD(PaperAnsBody, paperAnsBody, paperAnsHeadId, paperBodyId, ansA, ansB, ansC, ansD, ansE, ansF, ansG,
              ansH, ansI, ansJ, ansK, ansL, ansM, ansN)

    static constexpr int kSlots = 14;
    // Slot `index` (0 for A ... 13 for N).
    std::string& slot(int index);
    const std::string& slot(int index) const;
    // Whether any slot is set.
    bool answered() const;
};

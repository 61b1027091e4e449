/*
 * Gives indexed access to the fourteen separately named answer fields, so callers can loop over
 * them; callers must keep the index within 0 to 13.
 */
#include "votes/records/PaperAnsBody.h"

std::string& PaperAnsBody::slot(int index) {
    return const_cast<std::string&>(static_cast<const PaperAnsBody&>(*this).slot(index));
}

const std::string& PaperAnsBody::slot(int index) const {
    const std::string* slots[kSlots] = {&ansA, &ansB, &ansC, &ansD, &ansE, &ansF, &ansG,
                                        &ansH, &ansI, &ansJ, &ansK, &ansL, &ansM, &ansN};
    return *slots[index];
}

bool PaperAnsBody::answered() const {
    for (int i = 0; i < kSlots; ++i)
        if (!slot(i).empty()) return true;
    return false;
}

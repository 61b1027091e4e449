/*
 * Lets report code walk the fourteen option texts and their counts by one index instead of by
 * field name. Both lookups use it directly as an array position, so it must be 0 to 13.
 */
#include "votes/records/PaperAnsReport.h"

const std::string& PaperAnsReport::option(int index) const {
    const std::string* options[kOptions] = {&answerADesc, &answerBDesc, &answerCDesc, &answerDDesc, &answerEDesc,
                                            &answerFDesc, &answerGDesc, &answerHDesc, &answerIDesc, &answerJDesc,
                                            &answerKDesc, &answerLDesc, &answerMDesc, &answerNDesc};
    return *options[index];
}

long long PaperAnsReport::count(int index) const {
    const std::optional<long long>* counts[kOptions] = {&ansACount, &ansBCount, &ansCCount, &ansDCount, &ansECount,
                                                        &ansFCount, &ansGCount, &ansHCount, &ansICount, &ansJCount,
                                                        &ansKCount, &ansLCount, &ansMCount, &ansNCount};
    // A count absent from the record reads as 0, the same as an option nobody chose.
    return counts[index]->value_or(0);
}

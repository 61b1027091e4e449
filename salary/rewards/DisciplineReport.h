#pragma once
#include <string>

#include "core/records/BaseProperties.h"
#include "platform/foundation/Record.h"

// One published reward or punishment decision, as the list shows it.
struct DisciplineReport : BaseProperties {
    std::string reportType, state, empNo, inureDate, reportNo, remark, dealResult, dealResultDesc, proDesc,
        termTypeDesc, termResume;

    HV_RECORD_DERIVED(DisciplineReport, BaseProperties, reportType, state, empNo, inureDate, reportNo, remark, dealResult,
                      dealResultDesc, proDesc, termTypeDesc, termResume)
};

// One decision in full: the matter, the rule clause it rests on and the result.
struct DisciplineReportDetail : BaseProperties {
    std::string preportType, reportNo, reportDate, state, empNo, proDesc, dealResult, dealResultDesc, termType,
        termTypeDesc, termOrder, termResume, termContent;

    HV_RECORD_DERIVED(DisciplineReportDetail, BaseProperties, preportType, reportNo, reportDate, state, empNo, proDesc,
                      dealResult, dealResultDesc, termType, termTypeDesc, termOrder, termResume, termContent)
};

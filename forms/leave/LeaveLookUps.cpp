/*
 * Sends the look-ups of the leave form and turns each answer into ready values for the form, the
 * listener or a choice list. `start()` loads the contact data and the lists, while `balances()`,
 * `shift()` and `workDays()` ask on demand and report to the listener. A missing or oddly shaped
 * part of an answer becomes a default value instead of a failure. `extraOptions()` sends nothing:
 * it reads the lists that `start()` asked to load, so `start()` has to come first.
 */
#include "forms/leave/LeaveLookUps.h"

#include "core/ServerRequest.h"
#include "forms/leave/LeaveKinds.h"
#include "forms/model/EmpHoliday.h"
#include "forms/model/LeaveApplication.h"
#include "forms/model/ScheduledWorkClass.h"
#include "forms/views/ApplicationFormFrame.h"
#include "ui/forms/FieldChoices.h"

namespace {
// The object under `key` of an answer, or null.
const hv::Json* lookUpPart(const hv::Json& answer, const char* key) {
    // An answer that is not an object, such as an array, gives null here, so the callers' one null
    // test covers it too.
    return answer.is_object() ? hv::jsonFind(answer, key) : nullptr;
}
}  // namespace

// The first two lists start without rows and get them from `askCodes()`; the other three name a
// code table and load through their own `ask()`. Both references are kept as they are, so the form
// and the listener must outlive this object's use of them.
LeaveLookUps::LeaveLookUps(ApplicationFormFrame& form, Listener& listener)
    : form_(form),
      listener_(listener),
      types_(FieldChoices::fixed({})),
      classes_(FieldChoices::fixed({})),
      funerals_(FieldChoices::codeTable("HR_LEAVE_APPLY_B", "SANG_JIA")),
      miscarriages_(FieldChoices::codeTable("HR_LEAVE_APPLY_B", "XIAOCHAN")),
      birthControls_(FieldChoices::codeTable("HR_LEAVE_APPLY_B", "JIE_JIA")) {}

// No request here uses the answer of another, so the answers may arrive in any order.
void LeaveLookUps::start() {
    ServerRequest::post("hr/personalApply_queryPersonalInfo.action")
        .send(&form_,
              [this](const hv::Json& answer) {
                  const hv::Json* emp = lookUpPart(answer, "emp");
                  // Falls back to `kNoInfo` in three cases: no `emp` part, an `emp` that is not an
                  // object, and an empty text. One missing field does not hide the other: with a
                  // phone but no `weChatNo`, the phone is still shown.
                  auto value = [emp](const char* key) {
                      std::string text = emp && emp->is_object() ? hv::jsonText(*emp, key) : std::string();
                      return text.empty() ? std::string(LeaveKinds::kNoInfo) : text;
                  };
                  form_.showContacts(value("mobilePhone"), value("weChatNo"));
              })
        .orElse(&ApplicationFormFrame::reportFailure);
    askCodes("hr/LeaveApply_queryApplyType.action", true);
    askCodes("hr/LeaveApply_queryLeaveType.action", false);
    // The braces copy the shared pointers, not the lists, so the rows load into the same objects
    // that `extraOptions()` reads.
    for (const auto& rows : {birthControls_, miscarriages_, funerals_}) rows->ask({}, [this](const hv::HttpError& error) { form_.reportFailure(error); });
}

void LeaveLookUps::balances(int year) {
    // The answer names no year: it is bound to the year it was asked for.
    ServerRequest::post("au/employeeSearch_queryEmployeeHoliday.action")
        .params(hv::Json{{"year", std::to_string(year)}})
        .send(&form_,
              [this, year](const hv::Json& answer) {
                  const hv::Json* found = lookUpPart(answer, "employeeHoliday");
                  // An empty object counts as no balances. The listener then gets `nullopt` and
                  // can tell "nothing known" from a record whose values are zero.
                  bool known = found && found->is_object() && !found->empty();
                  listener_.balancesArrived(
                      year, known ? std::optional(LeaveBalances(hv::recordFromJson<EmpHoliday>(*found))) : std::nullopt);
              })
        .orElse(&ApplicationFormFrame::reportFailure);
}

// `types` picks both the record fields to read and the list to fill: true takes `applyType` into
// `types_`, false takes `leaveType` into `classes_`. The path and the flag must therefore be
// changed together.
void LeaveLookUps::askCodes(const char* path, bool types) {
    // Both lists come as leave records of which only a code and its text are filled.
    ServerRequest::post(path)
        .send(&form_,
              [this, types](const hv::Json& answer) {
                  const hv::Json* list = lookUpPart(answer, "leaveApplyBList");
                  std::vector<FieldChoices::Row> rows;
                  // An answer without the list runs the loop zero times, and `setRows` is still
                  // called, with no rows. The list object itself stays the same, so holders of the
                  // pointer from `types()` or `classes()` need no new one.
                  for (const auto& row : list ? hv::recordsFromJson<LeaveApplication>(*list) : std::vector<LeaveApplication>{})
                      rows.push_back(types ? FieldChoices::Row{row.applyType, row.applyTypeValueDesc}
                                           : FieldChoices::Row{row.leaveType, row.leaveTypeValueDesc});
                  (types ? types_ : classes_)->setRows(std::move(rows));
              })
        .orElse(&ApplicationFormFrame::reportFailure);
}

// `start` is not sent to the server. It travels through the callback so that the listener can tell
// which of its two shift requests an answer belongs to.
void LeaveLookUps::shift(const std::string& serverDay, bool start) {
    ServerRequest::post("hr/LeaveApply_queryEmpClsInfo.action")
        .params(hv::Json{{"eclsDate", serverDay}})
        .send(&form_,
              [this, start](const hv::Json& answer) {
                  const hv::Json* shift = lookUpPart(answer, "empWorkClass");
                  // The listener is called even when no shift is found, and then gets a
                  // default-constructed `ScheduledWorkClass`.
                  listener_.shiftArrived(shift && shift->is_object() ? hv::recordFromJson<ScheduledWorkClass>(*shift)
                                                             : ScheduledWorkClass{},
                                 start);
              })
        .orElse(&ApplicationFormFrame::reportFailure);
}

void LeaveLookUps::workDays(const std::string& firstDay, const std::string& lastDay) {
    ServerRequest::post("hr/LeaveApply_queryRealDay.action")
        .params(hv::Json{{"leaveStartTime", firstDay}, {"leaveEndTime", lastDay}})
        .send(&form_,
              [this](const hv::Json& answer) {
                  const hv::Json* days = lookUpPart(answer, "realDay");
                  // The unit is added only to a text that is not empty: a `realDay` with the text
                  // 3 is shown as "3天", while an empty or absent one gives `kNoInfo` without the
                  // unit.
                  std::string text = days ? hv::jsonAsText(*days) : std::string();
                  listener_.workDaysArrived(text.empty() ? std::string(LeaveKinds::kNoInfo) : text + "天");
              })
        .orElse([this](const hv::HttpError& error) {
            // Unlike the other look-ups, a failure here also reaches the listener, so the days of
            // an earlier request do not stay on show for the new dates.
            listener_.workDaysArrived(LeaveKinds::kNoInfo);
            form_.reportFailure(error);
        });
}

// The multiple-birth class is matched by a part of its name and offers the counts 2 to 9; the next
// two need the exact name. Every other class falls through to the `birthControls_` rows, so the
// caller must decide beforehand whether a class has an extra choice at all. The texts are returned
// as a copy, which rows loaded later do not change.
std::vector<std::string> LeaveLookUps::extraOptions(const std::string& leaveClass) const {
    if (leaveClass.find("多胞胎生育") != std::string::npos) return {"2", "3", "4", "5", "6", "7", "8", "9"};
    if (leaveClass == "喪假") return funerals_->texts();
    if (leaveClass == "小產假") return miscarriages_->texts();
    return birthControls_->texts();
}

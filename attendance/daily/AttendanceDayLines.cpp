/*
 * Turns a day record into display text, with a fixed phrase wherever a field is empty. Only the
 * attendance line carries attributes; the caller passes in whether its exception text is red,
 * which list rows decide through rowIsExceptional.
 */
#include "attendance/daily/AttendanceDayLines.h"

#include "attendance/common/RecordDates.h"
#include "attendance/records/AttendanceDayEvaluation.h"
#include "platform/foundation/Text.h"

namespace AttendanceDayLines {

hv::AttributedText attendanceLine(const AttendanceDayEvaluation& day, bool exceptional) {
    std::string alt = RecordDates::trimCommas(day.altStr);
    std::string line = (day.attStr == "(-)" ? std::string("無數據") : day.attStr) + " " + alt;
    hv::TextAttributes whole;
    whole.fontSize = 15;
    hv::AttributedText text(line, whole);
    // Searching for an empty string would succeed at 0, so an empty exception text is ruled out
    // first.
    auto at = alt.empty() ? std::string::npos : line.find(alt);
    if (at != std::string::npos) {
        hv::TextAttributes colour;
        colour.color = exceptional ? hv::Color::red() : hv::Color::rgb(0, 0, 255);
        // find counts UTF-8 bytes while the range needs UTF-16 units: in "無數據 遲到" the match is at
        // byte 10, but the range is {4, 2}.
        text.addAttributes({hv::Text::utf16Length(line.substr(0, at)), hv::Text::utf16Length(alt)}, colour);
    }
    return text;
}

std::string overtimeLine(const AttendanceDayEvaluation& day) { return day.omsStr.empty() ? "未提報加班" : day.omsStr; }
std::string leaveLine(const AttendanceDayEvaluation& day) { return day.lavStr.empty() ? "未請假" : day.lavStr; }
std::string workTypeLine(const AttendanceDayEvaluation& day) { return day.workTypeStr.empty() ? "暫無數據" : day.workTypeStr; }
// Any trimmed mark other than exactly "N" counts as exceptional, an empty one included.
bool rowIsExceptional(const AttendanceDayEvaluation& day) { return RecordDates::trimCommas(day.mark) != "N"; }

}  // namespace AttendanceDayLines

/*
 * Decides whether a paper is open for answers and adds up the layout heights of its questions. The
 * period goes from server date text through dayPart and a GMT parse to the two bounds that state
 * compares with the campus clock. The height totals build on PaperText and on the PaperBody
 * calculations, so they change whenever those do.
 */
#include "votes/records/PaperHeader.h"

#include <algorithm>
#include <cstdio>

#include "core/CampusCalendar.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/TimeZone.h"
#include "votes/records/PaperText.h"

namespace {
// The period's days are GMT days, compared with the campus's wall clock.
constexpr double kLastSecondOfDay = 86399;

std::optional<hv::Date> gmtDay(const std::string& serverDate) {
    std::string day = PaperHeader::dayPart(serverDate);
    if (day.empty()) return std::nullopt;
    return hv::DateFormatter("yyyy-MM-dd", std::nullopt, hv::TimeZone::gmt()).parse(day);
}
}  // namespace

// Without a "T", find returns npos and substr keeps the whole text, so a plain "2024-05-01" passes
// through unchanged.
std::string PaperHeader::dayPart(const std::string& serverDate) { return serverDate.substr(0, serverDate.find('T')); }

std::optional<hv::Date> PaperHeader::periodStart() const { return gmtDay(startDate); }

std::optional<hv::Date> PaperHeader::periodEnd() const {
    auto end = gmtDay(endDate);
    if (!end) return std::nullopt;
    // The end day counts in full: midnight plus 86399 seconds is 23:59:59 of that day.
    return end->dateByAddingTimeInterval(kLastSecondOfDay);
}

PaperHeader::State PaperHeader::state(hv::Date now) const {
    // The bounds are campus days written as GMT, so `now` must be converted the same way first;
    // comparing it raw would shift the opening and closing times by the campus's offset.
    hv::Date campusNow = CampusCalendar::wallClock(now);
    auto start = periodStart();
    auto end = periodEnd();
    // A date that does not read bounds nothing on its side.
    if (start && campusNow < *start) return State::NotBegun;
    // Both comparisons are strict, so the exact start and end moments still count as running.
    if (end && campusNow > *end) return State::Ended;
    return State::Running;
}

const char* PaperHeader::stateImageName(State state) {
    switch (state) {
        case State::NotBegun: return "willbegin";
        case State::Ended: return "complete";
        case State::Running: break;
    }
    return "processing";
}

const char* PaperHeader::stateText(State state) {
    switch (state) {
        case State::NotBegun: return "未開始";
        case State::Ended: return "已結束";
        case State::Running: break;
    }
    return "進行中";
}

long long PaperHeader::attendanceCount() const {
    long long value = 0;
    // Text that doesn't parse as an integer, including an empty one, counts as 0.
    return hv::record_detail::parseInteger(attendance, value) ? value : 0;
}

double PaperHeader::calculateHeightWithString(const std::string& text, double font) {
    return std::max(21.0, PaperText::height(text, PaperText::screenWidth() - 16, font));
}

double PaperHeader::calculateHeight() const {
    const double W = PaperText::screenWidth();
    double total = 0;
    for (const auto& question : targetEmpProps) {
        total += PaperText::row(PaperText::height(question.propName, W - 16, 15));
        // Type "2" lists its allowed values as rows, each measured at a narrower width; other
        // types take one fixed row of 46.
        if (question.fieldTyp == "2") {
            for (const auto& value : question.empProperities)
                total += PaperText::row(PaperText::height(value.propertyDesc, W - 58, 14));
        } else {
            total += 46;
        }
    }
    return total;
}

double PaperHeader::calculateHeightOfPaperBody(bool withOther) const {
    double total = 0;
    for (const auto& body : paperBodies) {
        std::string number = body.itemNo ? std::to_string(*body.itemNo) : std::string();
        // The numbering is measured with the question because it can push the text onto another
        // line. Item 3 of 10 gives "3/10  " before the text.
        std::string title = number + "/" + std::to_string(paperBodies.size()) + "  " + body.questionDesc;
        if (body.isMultipleChoice()) title += "(可多選)";
        total += PaperBody::calculatequestionDescHeight(title, body.isQusImg);
        if (body.isShortAnswer()) {
            total += 70;
            continue;
        }
        for (int i = 0; i < PaperBody::kOptions; ++i) {
            const std::string& option = body.option(i);
            // Unused options take no height, and skipping rather than stopping keeps later ones
            // counted after a gap.
            if (option.empty()) continue;
            // `withOther` matters only for a text option marked Other, which is then 70 taller.
            total += withOther ? PaperBody::calculateAnswerDescHeight(option, body.isAnswerImg)
                               : PaperBody::calculateWithoutOther(option, body.isAnswerImg);
        }
    }
    return total;
}

double TargetEmpProp::calculateHeightWithRow(const std::string& text) {
    return PaperText::row(PaperText::height(text, PaperText::screenWidth() - 16, 15));
}

#include "sandbox/attendance/DormitoryStays.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

#include "sandbox/Request.h"
#include "sandbox/attendance/AttendanceBook.h"

namespace hv::sandbox {

namespace {

using std::chrono::year_month_day;

// The fees a month's charge is made of, in the order the payslip lists them.
constexpr const char* kFeeParts[] = {"waterPrice", "electriPrice", "managePrice", "stayPrice"};

// A month as a count of months, so that months compare and subtract.
int monthIndex(const year_month_day& day) { return int(day.year()) * 12 + int(unsigned(day.month())) - 1; }

std::optional<year_month_day> seededDay(const Json& stay, const char* key) {
    return Request::readDay(jsonText(stay, key), '-');
}

// Cents of each fee part of one kind of month ("firstMonth", "perMonth", "lastMonth").
struct Fees {
    long long cents[std::size(kFeeParts)] = {};
    long long total() const {
        long long sum = 0;
        for (long long c : cents) sum += c;
        return sum;
    }
    void add(const Fees& other) {
        for (std::size_t i = 0; i < std::size(kFeeParts); ++i) cents[i] += other.cents[i];
    }
};

Fees feesOf(const Json& stay, const char* monthKind) {
    Fees fees;
    const Json* charges = jsonFind(stay, "charges");
    const Json* month = charges ? jsonFind(*charges, monthKind) : nullptr;
    if (!month) return fees;
    for (std::size_t i = 0; i < std::size(kFeeParts); ++i) fees.cents[i] = std::llround(jsonDouble(*month, kFeeParts[i]) * 100);
    return fees;
}

double yuan(long long cents) { return double(cents) / 100; }

// Only a stay ("1") is charged for; the other kinds of record carry no fees.
bool isStay(const Json& stay) { return jsonText(stay, "reasonType") == "1"; }

// What one stay charges in the month `asked` (a count of months): its first month, its
// last month once he has moved out, an ordinary month between; nothing outside the stay.
Fees stayFeesIn(const Json& stay, int asked) {
    Fees fees;
    const auto in = seededDay(stay, "inDate");
    if (!in || !isStay(stay)) return fees;
    const auto out = seededDay(stay, "outDate");
    const int from = monthIndex(*in), to = out ? monthIndex(*out) : asked + 1;
    if (asked < from || asked > to) return fees;
    if (asked == from) fees.add(feesOf(stay, "firstMonth"));
    if (out && asked == to) fees.add(feesOf(stay, "lastMonth"));
    if (asked > from && asked < to) fees.add(feesOf(stay, "perMonth"));
    return fees;
}

}  // namespace

Json DormitoryStays::listed(Day today) const {
    Json list = Json::array();
    if (!stays_ || !stays_->is_array()) return list;
    const year_month_day now(today);
    for (const Json& stay : *stays_) {
        const auto in = seededDay(stay, "inDate");
        if (!in || Day(*in) > today) continue;
        const auto out = seededDay(stay, "outDate");
        const bool ended = out && Day(*out) <= today;
        const year_month_day end = ended ? *out : now;
        Json shown = stay;
        shown.erase("charges");
        shown["inDate"] = AttendanceBook::serverDate(Day(*in));
        shown["outDate"] = AttendanceBook::serverDate(Day(end));
        shown["firstMonthPri"] = yuan(feesOf(stay, "firstMonth").total());
        // A running stay's last month is this one, charged as the payslip will charge it
        // (nothing more when this month is its first).
        const bool firstMonthNow = monthIndex(end) == monthIndex(*in);
        shown["lastMonthPri"] = ended            ? yuan(feesOf(stay, "lastMonth").total())
                                : firstMonthNow ? 0.0
                                                : yuan(stayFeesIn(stay, monthIndex(now)).total());
        shown["perMonthPri"] = yuan(feesOf(stay, "perMonth").total());
        // The months between the first and the last (a running stay's last is this month).
        shown["monthCount"] = std::max(0, monthIndex(end) - monthIndex(*in) - 1);
        list.push_back(std::move(shown));
    }
    return list;
}

Json DormitoryStays::monthCharges(int year, int month) const {
    if (!stays_ || !stays_->is_array()) return nullptr;
    const year_month_day first{std::chrono::year(year), std::chrono::month(unsigned(month)), std::chrono::day(1)};
    if (!first.ok()) return nullptr;
    const int asked = monthIndex(first);
    Fees fees;
    const Json* livedIn = nullptr;
    std::optional<year_month_day> latestIn;
    for (const Json& stay : *stays_) {
        const auto in = seededDay(stay, "inDate");
        if (!in || !isStay(stay)) continue;
        const auto out = seededDay(stay, "outDate");
        if (asked < monthIndex(*in) || (out && asked > monthIndex(*out))) continue;
        fees.add(stayFeesIn(stay, asked));
        if (!latestIn || *in >= *latestIn) latestIn = *in, livedIn = &stay;
    }
    if (!livedIn) return nullptr;
    Json charged = Json::object();
    for (const char* key : {"reasonType", "areaName", "dormBuildName", "dormRoomName", "roomBedName"})
        if (livedIn->contains(key)) charged[key] = (*livedIn)[key];
    for (std::size_t i = 0; i < std::size(kFeeParts); ++i) charged[kFeeParts[i]] = yuan(fees.cents[i]);
    return charged;
}

}  // namespace hv::sandbox

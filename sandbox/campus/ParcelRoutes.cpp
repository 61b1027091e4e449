/*
 * Answers an employee's parcels from a seed file: the whole list, a search and the detail of one.
 * The file is read once, when the routes are added, into a constant list that the three handlers
 * share, so no lock is needed. Both lists go through one paging function, the first with an empty
 * search text. The search text arrives percent-escaped and is turned into UTF-8 before it is
 * compared.
 */
#include "sandbox/campus/ParcelRoutes.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Log.h"
#include "platform/foundation/Json.h"
#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/profile/EmployeeBook.h"

namespace hv::sandbox {

namespace {

constexpr const char* kParcelNotFound = "查無此快遞信息！";

// A seed parcel as the server sends it: dates from today, the receiver's number kept
// back.
struct SeedParcel {
    // Kept outside the record, which is sent as it stands; the routes compare it with the token's
    // employee.
    std::string receiverEmpNo;
    Json record;
};

std::vector<SeedParcel> readParcels(const std::filesystem::path& file, const EmployeeBook& employees, const CampusClock& clock) {
    std::vector<SeedParcel> parcels;
    if (file.empty()) return parcels;
    auto seed = readJsonFile(file);
    const Json* list = seed ? jsonFind(*seed, "parcels") : nullptr;
    // A named file that is missing or has no list is logged and the routes then answer without
    // parcels; an empty path means no seed and is not logged.
    if (!list || !list->is_array()) {
        Log::line("sandbox: no parcels in " + file.string());
        return parcels;
    }
    for (const Json& entry : *list) {
        if (!entry.is_object()) continue;
        Json record = entry;
        for (const char* key : {"receiverEmpNo", "createInDays", "createTime", "signInDays", "signTime"}) record.erase(key);
        // A parcel placed later today has come by now, not at that hour still ahead.
        if (auto created = clock.moment(entry, "createInDays", "createTime"); !created.empty())
            record["createDate"] = clock.atMostNow(created);
        // A parcel without a signing day gets no "signDate" from here. The cap is the same as
        // above: signed at 15:00 today with the server started at 10:00, it shows 10:00.
        if (auto signedAt = clock.moment(entry, "signInDays", "signTime"); !signedAt.empty())
            record["signDate"] = clock.atMostNow(signedAt);
        // Who receives it is as HR knows the employee.
        if (const Json* hr = employees.find(jsonText(entry, "receiverEmpNo"))) {
            // These replace what the seed says of the receiver. For an employee the book does not
            // know, the seed's own values stay.
            record["receiverName"] = jsonText(*hr, "empName");
            record["receiverDept"] = jsonText(*hr, "deptNo") + " " + jsonText(*hr, "departmentName");
            record["receiverTel"] = jsonText(*hr, "mobilePhone");
        }
        // The number is read from the entry, as the record has already lost it.
        parcels.push_back({jsonText(entry, "receiverEmpNo"), std::move(record)});
    }
    return parcels;
}

std::string lowerAscii(std::string text) {
    // The parameter is an unsigned char because std::tolower is undefined for negative values,
    // which the bytes of UTF-8 text can be where char is signed.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

bool parcelMatches(const Json& record, const std::string& wanted) {
    // An empty text matches every parcel, which is how the first list shows them all.
    if (wanted.empty()) return true;
    const std::string needle = lowerAscii(wanted);
    // The text must stand whole within one of these fields; a search does not run on from one
    // field into the next.
    for (const char* key : {"expressOrderNo", "expressCompanyName", "senderName", "sendPlace", "takenAddress"})
        if (lowerAscii(jsonText(record, key)).find(needle) != std::string::npos) return true;
    return false;
}

// Writes one code point as one to four bytes: U+5FEB becomes E5 BF AB. Surrogate halves are not
// checked for here; unescapeCondition joins or replaces them first.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// The hex number of `digits` characters at `at`; none when one is not a hex digit.
std::optional<unsigned> hexAt(const std::string& text, std::size_t at, std::size_t digits) {
    // An escape cut off by the end of the text counts as no number.
    if (at + digits > text.size()) return std::nullopt;
    unsigned value = 0;
    for (std::size_t i = at; i < at + digits; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!std::isxdigit(c)) return std::nullopt;
        // Takes both letter cases: "5F" and "5f" give 5 * 16 + 15 = 95.
        value = value * 16 + unsigned(std::isdigit(c) ? c - '0' : std::tolower(c) - 'a' + 10);
    }
    return value;
}

// A page of the asking employee's parcels that contain `wanted`, each with the total.
Answer parcelPage(const std::vector<SeedParcel>& parcels, const Request& request, const std::string& wanted) {
    std::vector<const Json*> mine;
    // The test for an empty user number matters for a seed entry without a receiver: its number is
    // empty too and would otherwise match a request without an employee.
    for (const auto& parcel : parcels)
        if (!request.userNo.empty() && parcel.receiverEmpNo == request.userNo && parcelMatches(parcel.record, wanted))
            mine.push_back(&parcel.record);
    Json rows = Json::array();
    auto [first, end] = request.pageSlice(mine.size());
    for (std::size_t i = first; i < end; ++i) {
        Json row = *mine[i];
        // The total counts all matches, not the rows of this page. It travels only inside the
        // rows, so a page without rows carries none.
        row["totalCount"] = static_cast<long long>(mine.size());
        rows.push_back(std::move(row));
    }
    return Answer::json(Json{{"expressInfos", rows}});
}

}  // namespace

// Reads the form that JavaScript's escape() writes: "%uXXXX" for a UTF-16 unit and "%XX" for a
// code point below 256. The latter is not a UTF-8 byte: "%E9" becomes the two bytes C3 A9. The
// result has no surrogate halves from escapes, since a lone one becomes U+FFFD.
std::string unescapeCondition(const std::string& escaped) {
    std::string out;
    std::optional<char32_t> high;  // a UTF-16 high surrogate waiting for its low half
    std::size_t i = 0;
    while (i < escaped.size()) {
        std::optional<unsigned> unit;
        std::size_t used = 0;
        if (escaped[i] == '%' && i + 1 < escaped.size() && (escaped[i + 1] == 'u' || escaped[i + 1] == 'U')) {
            unit = hexAt(escaped, i + 2, 4);
            used = 6;
        } else if (escaped[i] == '%') {
            unit = hexAt(escaped, i + 1, 2);
            used = 3;
        }
        // Whatever is not a whole escape is copied byte by byte, so "100%" and "%zz" stay as they
        // are and text already in UTF-8 passes through.
        if (!unit) {
            if (high) appendUtf8(out, 0xFFFD), high.reset();
            out += escaped[i++];
            continue;
        }
        i += used;
        // A high half is only held back, as its partner may be the next escape. A second high half
        // in a row shows that the first has none.
        if (*unit >= 0xD800 && *unit < 0xDC00) {
            if (high) appendUtf8(out, 0xFFFD);
            high = *unit;
        } else if (*unit >= 0xDC00 && *unit < 0xE000) {
            // For "%uD83D%uDE00" this is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, one character
            // of four bytes.
            appendUtf8(out, high ? 0x10000 + ((*high - 0xD800) << 10) + (*unit - 0xDC00) : 0xFFFD);
            high.reset();
        } else {
            if (high) appendUtf8(out, 0xFFFD), high.reset();
            appendUtf8(out, *unit);
        }
    }
    // A high half at the very end has no partner coming.
    if (high) appendUtf8(out, 0xFFFD);
    return out;
}

void addParcelRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile,
                     std::shared_ptr<const EmployeeBook> employees) {
    // The dates are counted from this moment and stay as they are until the routes are added anew.
    auto parcels = std::make_shared<const std::vector<SeedParcel>>(readParcels(seedFile, *employees, sandbox.clock()));
    sandbox.handleRead("vlhb/au/employeeSearch_queryExpressInfoForInit.action", std::nullopt,
                       [](const Sandbox&, const Request& request, const std::vector<SeedParcel>& parcels) {
                           return parcelPage(parcels, request, "");
                       }, parcels);
    sandbox.handleRead("vlhb/au/employeeSearch_queryExpressInfo.action", std::nullopt,
                       [](const Sandbox&, const Request& request, const std::vector<SeedParcel>& parcels) {
                           return parcelPage(parcels, request, unescapeCondition(request.param("condition")));
                       }, parcels);
    sandbox.handleRead("vlhb/au/employeeSearch_queryExpressDetail.action", std::nullopt,
                       [](const Sandbox&, const Request& request, const std::vector<SeedParcel>& parcels) {
                           // Unlike the search, this takes the order number exactly, letter case
                           // included, and without unescaping. Another employee's parcel is
                           // answered like an unknown number.
                           const std::string wanted = request.param("condition");
                           for (const auto& parcel : parcels)
                               if (!wanted.empty() && parcel.receiverEmpNo == request.userNo &&
                                   jsonText(parcel.record, "expressOrderNo") == wanted)
                                   return Answer::json(Json{{"expressInfo", parcel.record}});
                           return Answer::refusal(kParcelNotFound);
                       }, parcels);
}

}  // namespace hv::sandbox

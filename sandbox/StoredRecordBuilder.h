#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Json.h"
#include "sandbox/RecordColumns.h"

namespace hv::sandbox {

// The one place a stored record is built from a body: only the declared columns are
// copied, at every depth, each checked against its column; the first value outside its
// column refuses the body with that column's message. A route then adds the columns it
// stamps (numbers, states, dates, owner) and hands the record to its book: that hand-over
// is the store step, where a per-employee ledger would count what the employee keeps.
class StoredRecordBuilder {
public:
    struct Built {
        Json record;                        // an object when kept
        std::optional<std::string> refused;  // the message, when refused

        explicit operator bool() const { return !refused; }
    };

    // `body` is the record as sent (an object); a missing optional column is left out.
    static Built build(const Json& body, const RecordColumns& columns);
    // The one reading of a whole number, a column's and whoever reads it later: a number
    // that is whole and held exactly (under 9e15), or its digits; nothing for anything else
    // (a fraction, a word, an empty text).
    static std::optional<long long> wholeNumberOf(const Json& value);
};

}  // namespace hv::sandbox

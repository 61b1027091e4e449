#pragma once
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"

namespace hv::sandbox {

// What a write route keeps of a body: its columns, each with its type and bounds, nested
// objects and lists with columns of their own. StoredRecordBuilder copies these and
// nothing else, at every depth; a value outside its column refuses the whole body with
// the column's message (the route's own message when the column names none).
//
//     RecordColumns order("訂單信息有誤！");
//     order.wholeNumber("quantity").between(1, 9999).refusedWith("購買數量有誤！");
//     order.text("mobilePhone").upTo(20).onlyOf("0123456789").refusedWith("手機號碼有誤！");
//     order.list("groupOrderAttr", attributeColumns).upTo(20);
class RecordColumns {
public:
    enum class Kind { Text, WholeNumber, Decimal, Day, Object, List };

    // The books' word on a checked value: the value to keep (the books' own record, not the
    // body's), or nothing when the books hold no such thing.
    using Reference = std::function<std::optional<Json>(const Json& checked)>;

    struct Column {
        std::string key;
        Kind kind = Kind::Text;
        bool required = false;
        std::size_t longest = 0;  // a text's UTF-16 units, a list's entries; 0: the kind's default
        std::string longerRefusal;  // a text past `longest`: words of its own (empty: the column's)
        bool filled = false;        // a text: holds at least one character
        std::vector<std::string> allowed;       // a text: its only values
        std::string characters;                 // a text: its only characters (ASCII), empty: any
        bool numberAsText = false;              // a text: a number or true/false counts as its text
        bool trim = false;                      // a text: kept without the blanks at its ends
        long long least = std::numeric_limits<long long>::min();
        long long most = std::numeric_limits<long long>::max();
        std::shared_ptr<const RecordColumns> nested;  // an object's columns, a list entry's
        Reference reference;
        std::string refusal;  // empty: the record's

        Column& upTo(std::size_t n) { longest = n; return *this; }
        // A text of at most `n` characters (UTF-16 units, as a phone counts them), one longer
        // refused with `refusal`, which names the bound: a person who typed too much is told
        // so, not that the field is empty.
        Column& upTo(std::size_t n, std::string refusal) {
            longest = n;
            longerRefusal = std::move(refusal);
            return *this;
        }
        // A text that must hold something: an empty one is refused with the column's words.
        Column& notEmpty() { filled = true; return *this; }
        Column& between(long long from, long long to) { least = from; most = to; return *this; }
        Column& oneOf(std::vector<std::string> values) { allowed = std::move(values); return *this; }
        Column& onlyOf(std::string chars) { characters = std::move(chars); return *this; }
        Column& needed() { required = true; return *this; }
        // For forms whose fields some clients send as numbers: kept as text all the same.
        Column& orNumber() { numberAsText = true; return *this; }
        Column& checkedBy(Reference check) { reference = std::move(check); return *this; }
        // For forms that cut the blanks off a typed text: kept so, its length that of the cut text.
        Column& trimmed() { trim = true; return *this; }
        Column& refusedWith(std::string message) { refusal = std::move(message); return *this; }
    };

    // A text kept longer than this many UTF-16 units must say so; a list longer than
    // this many entries too.
    static constexpr std::size_t kDefaultLongestText = 200;
    static constexpr std::size_t kDefaultLongestList = 50;

    explicit RecordColumns(std::string refusal) : refusal_(std::move(refusal)) {}

    Column& text(std::string key) { return add(std::move(key), Kind::Text); }
    // A whole number sent as a number or as its digits.
    Column& wholeNumber(std::string key) { return add(std::move(key), Kind::WholeNumber); }
    // A number with a fraction, sent as a number or as its text; `between` bounds its whole part.
    Column& decimal(std::string key) { return add(std::move(key), Kind::Decimal); }
    // A day that exists, "yyyy-MM-dd", optionally with a time of day ("THH:mm:ss" or " HH:mm:ss").
    Column& day(std::string key) { return add(std::move(key), Kind::Day); }
    Column& object(std::string key, RecordColumns columns) {
        Column& c = add(std::move(key), Kind::Object);
        c.nested = std::make_shared<const RecordColumns>(std::move(columns));
        return c;
    }
    Column& list(std::string key, RecordColumns entry) {
        Column& c = add(std::move(key), Kind::List);
        c.nested = std::make_shared<const RecordColumns>(std::move(entry));
        return c;
    }
    // The whole record's check against the books, once its columns are in.
    RecordColumns& checkedBy(Reference check) {
        reference_ = std::move(check);
        return *this;
    }

    const std::vector<Column>& columns() const { return columns_; }
    const std::string& refusal() const { return refusal_; }
    const Reference& reference() const { return reference_; }

private:
    Column& add(std::string key, Kind kind) {
        columns_.push_back(Column{});
        columns_.back().key = std::move(key);
        columns_.back().kind = kind;
        return columns_.back();
    }

    std::string refusal_;
    std::vector<Column> columns_;
    Reference reference_;
};

}  // namespace hv::sandbox

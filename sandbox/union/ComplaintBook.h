#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "platform/foundation/Json.h"

namespace hv::sandbox {

class CampusClock;
struct Request;

// One kind of complaints, kept per employee: the list of the employee the seed's
// "owner" names is seeded from its "complaints" at the first request, each on the day its
// "createDate" names and listed from then on; every other employee starts with none.
// What an employee files goes in front. Every call acts for the token's employee only.
class ComplaintBook {
public:
    ComplaintBook(Json seed, std::string formPrefix, long long firstId, std::shared_ptr<const CampusClock> clock);

    // The name of an employee, for the filer.
    std::function<std::string(const std::string&)> nameOf;

    // The rows of page `page` (from 1) of `size`, and how many there are.
    std::pair<Json, std::size_t> page(const Request& r, long long page, long long size);
    // Files `record` as given, with a new id and form number, state "1", the filer
    // and the time filed.
    void file(const Request& r, Json record);

private:
    Json& listOf(const Request& r);

    Json seed_;
    std::string formPrefix_;
    std::mutex mutex_;
    std::map<std::string, Json> byUser_;
    long long nextId_;
    std::shared_ptr<const CampusClock> clock_;
};

}  // namespace hv::sandbox

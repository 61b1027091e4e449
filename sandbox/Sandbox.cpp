/*
 * Runs a loopback HTTP server whose answers come from registered route handlers or, where no route
 * matches, from entries of a data folder. Construction loads the accounts and employees and
 * registers the built-in routes; starting binds a port and runs the accept loop on a thread of its
 * own. Each library request becomes a Request for dispatch, which checks the path, finds the
 * route, settles the session and reads the JSON body before the handler runs. The tables of routes
 * and operations share one mutex, and entries are copied out under it so that handlers run
 * unlocked.
 */
#include "sandbox/Sandbox.h"

#include <httplib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/foundation/Crypto.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Regex.h"
#include "sandbox/JsonBodyBound.h"
#include "sandbox/KeptFile.h"
#include "sandbox/QuietHttpServer.h"
#include "sandbox/account/LoginRoutes.h"
#include "sandbox/account/AccountRoutes.h"
#include "sandbox/frame/FavoriteRoutes.h"
#include "sandbox/ui/AttachmentRoutes.h"
#include "sandbox/forms/ApplicationRoutes.h"
#include "sandbox/forms/ApplicationNoticeRoutes.h"
#include "sandbox/union/CashGiftRoutes.h"
#include "sandbox/union/LoungeRoutes.h"
#include "sandbox/union/WomenCareRoutes.h"
#include "sandbox/attendance/AttendanceBook.h"
#include "sandbox/attendance/CampusHolidays.h"
#include "sandbox/attendance/AttendanceRoutes.h"
#include "sandbox/salary/PayBook.h"
#include "sandbox/salary/Payroll.h"
#include "sandbox/salary/PayListRoutes.h"
#include "sandbox/salary/SalaryRoutes.h"
#include "sandbox/salary/WelfareRoutes.h"
#include "sandbox/news/ContributionRoutes.h"
#include "sandbox/forms/CardCertificateRoutes.h"
#include "sandbox/forms/WorkflowRoutes.h"
#include "sandbox/forms/LeaveRoutes.h"
#include "sandbox/forms/CodeTableRoutes.h"
#include "sandbox/news/AnnouncementRoutes.h"
#include "sandbox/news/NewsRoutes.h"
#include "sandbox/news/MessageRoutes.h"
#include "sandbox/profile/EducationRoutes.h"
#include "sandbox/profile/EmployeeBook.h"
#include "sandbox/union/UnionRoutes.h"
#include "sandbox/profile/PersonalApplyRoutes.h"
#include "sandbox/learning/ExamRoutes.h"
#include "sandbox/learning/CoursewareDetailRoutes.h"
#include "sandbox/learning/LearningRoutes.h"
#include "sandbox/learning/LearnerRoutes.h"
#include "sandbox/votes/QuestionnaireRoutes.h"
#include "sandbox/votes/VoteRoutes.h"
#include "sandbox/campus/ActivityRoutes.h"
#include "sandbox/campus/ParcelRoutes.h"
#include "sandbox/campus/CanteenRoutes.h"
#include "sandbox/campus/MovieRoutes.h"
#include "sandbox/campus/SongRoutes.h"
#include "sandbox/campus/FoodComplaintRoutes.h"
#include "sandbox/matchmaking/MeetingRoutes.h"
#include "sandbox/mall/AddressBook.h"
#include "sandbox/mall/MallRoutes.h"
#include "sandbox/mall/RegionBook.h"
#include "sandbox/mall/OlderMallCatalogue.h"
#include "sandbox/union/ClubRoutes.h"
#include "sandbox/union/ComplaintRoutes.h"
#include "sandbox/union/SuccourRoutes.h"

#ifndef HV_SANDBOX_DEFAULT_DATA
// Used when the build names no data folder; being relative, it depends on the working directory.
#define HV_SANDBOX_DEFAULT_DATA "sandbox/data"
#endif

namespace hv::sandbox {

namespace {

// Sent with status 550, both when a path that needs a login has no valid session and when the
// session's user has no account.
constexpr const char* kExpired = "登錄已過期，請重新登錄！";

// Strips every leading slash, so "//vlhb/x" and "vlhb/x" name one route. Registration and lookup
// both go through it, which is what makes their keys match.
std::string trimSlash(std::string path) {
    while (!path.empty() && path.front() == '/') path.erase(path.begin());
    return path;
}

// Header names pass through here because later lookups, such as the one for "token", use the
// lower-case name. The unsigned char parameter keeps bytes above 127 from reaching tolower as
// negative numbers, which would be undefined.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// dispatch answers 404 to a path outside these two contexts before it looks at any route, so a
// route registered elsewhere can be found by handlerOf but not reached over HTTP.
bool underContext(const std::string& path) {
    return path.starts_with("vlhb/") || path.starts_with("kvt/");
}

// Reads the body as JSON once, for all the route's reads of it: a body with more keys,
// list items or levels than any route takes is refused before any of it is built.
std::optional<Answer> readJsonBody(Request& request) {
    // A set value, even one holding null, means the body has been read already.
    if (request.bodyJson) return std::nullopt;
    // A text that starts with no JSON value (a form, blanks, a file) is none: it is not walked.
    const auto start = request.body.find_first_not_of(" \t\r\n");
    // The first non-blank character decides. "a=1" cannot begin a JSON value and is settled here;
    // "name=x" starts with the n of null, so it is left to the walk and the parser.
    if (start == std::string::npos || std::string_view("{[\"-0123456789tfn").find(request.body[start]) == std::string_view::npos) {
        // Null is stored rather than left unset, so that param and json do not try to parse the
        // same text again on each call.
        request.bodyJson = Json();
        return std::nullopt;
    }
    if (!JsonBodyBound::walk(request.body).withinBound)
        return Answer::error(413, "請求內容過多：至多" + std::to_string(JsonBodyBound::kMostMembers) + "個鍵或項、" +
                                      std::to_string(JsonBodyBound::kMostDepth) + "層！");
    // Text that fails to parse becomes null as well, so a handler cannot tell malformed JSON from
    // an empty body by this value.
    request.bodyJson = parseJson(request.body).value_or(Json());
    return std::nullopt;
}

}  // namespace

// HV_SANDBOX_DOWNLOAD_RATE, when set, replaces the download rate: "20000" gives 20000, while a
// negative number or text without leading digits gives 0.
Sandbox::Sandbox(std::filesystem::path dataDir) : data_(std::move(dataDir)) {
    // A data folder without accounts is allowed (tests bring their own routes); the
    // line names where they were looked for.
    if (const char* rate = std::getenv("HV_SANDBOX_DOWNLOAD_RATE"))
        downloadRate_ = static_cast<std::size_t>(std::max(0LL, std::atoll(rate)));
    if (auto accounts = data_.find("accounts.json"); !accounts.empty()) accounts_.load(accounts);
    else HV_LOG("sandbox: no accounts.json in " + data_.dir().string() + " or its module folders: no one can log in");
    // The employee book has to exist before the accounts adopt its records and before the routes
    // are added, since many of them are handed this shared pointer at registration and would
    // otherwise hold a null one.
    employees_ = std::make_shared<const EmployeeBook>(data_.find("employees.json"));
    // The lambda owns a share of the book, so its lookups stay valid for as long as the account
    // book keeps them.
    accounts_.adoptHrRecords([employees = employees_](const std::string& userNo) { return employees->find(userNo); });
    addBuiltInRoutes();
}

// The server thread and its handlers use this object's members, so they must have ended before
// those are destroyed.
Sandbox::~Sandbox() { stop(); }

std::filesystem::path Sandbox::defaultDataDir() {
    // A variable that is set but empty is treated like an unset one.
    if (const char* env = std::getenv("HV_SANDBOX_DATA"); env && *env) return env;
    return HV_SANDBOX_DEFAULT_DATA;
}

// Judges by the path alone, for routes and data entries that do not state their own login rule.
// The group is the first segment after the context: "/vlhb/kvt/hr/a.action" loses "vlhb/", then
// "kvt/", and leaves "hr", which needs a login. "vlhb/login/queryPk.action" leaves "login", which
// does not. A path outside both contexts, or with no slash after them, gives false.
bool Sandbox::groupNeedsLogin(const std::string& rawPath) {
    static const std::array<const char*, 7> groups = {"au", "hr", "party", "grouponAu", "workflow",
                                                      "hvAffix", "mobilejuri"};
    std::string path = trimSlash(rawPath);
    // Erases the prefix only if the path starts with it, which lets the second "kvt/" below be
    // skipped without a test of its own.
    auto skip = [&path](const char* prefix) {
        if (path.starts_with(prefix)) path.erase(0, std::char_traits<char>::length(prefix));
    };
    if (path.starts_with("vlhb/")) skip("vlhb/");
    else if (path.starts_with("kvt/")) skip("kvt/");
    else return false;
    skip("kvt/");  // learning paths also live under the application server's context
    auto slash = path.find('/');
    if (slash == std::string::npos) return false;
    std::string group = path.substr(0, slash);
    return std::find(groups.begin(), groups.end(), group) != groups.end();
}

// stop sets the port back to 0, so the address means something only while the server runs.
std::string Sandbox::origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

// Registering a path again replaces its route, so the last registration wins. Leaving needsLogin
// empty hands the decision to groupNeedsLogin when a request comes in.
void Sandbox::handle(const std::string& path, Access access, Handler handler, std::optional<bool> needsLogin) {
    std::lock_guard lock(mutex_);
    routes_[trimSlash(path)] = Route{std::move(handler), needsLogin, access};
}

// There is no access argument here: a route with a photo group role is registered as a write.
void Sandbox::handle(const std::string& path, PhotoGroupRole role, Handler handler, std::optional<bool> needsLogin) {
    std::lock_guard lock(mutex_);
    routes_[trimSlash(path)] = Route{std::move(handler), needsLogin, Writes, std::move(role)};
}

// The key ends in exactly one slash, so "docs" and "/docs//" both become "docs/", and the prefix
// test in routeOf cannot mistake "docs2/a" for something in that folder.
void Sandbox::handleFolder(const std::string& folder, Access access, Handler handler, std::optional<bool> needsLogin) {
    std::lock_guard lock(mutex_);
    std::string path = trimSlash(folder);
    while (!path.empty() && path.back() == '/') path.pop_back();
    folders_[path + "/"] = Route{std::move(handler), needsLogin, access};
}

// An exact path beats any folder, and among folders the longest prefix wins: with "a/" and "a/b/"
// registered, "a/b/c" goes to "a/b/". A path equal to a folder's key does not match that folder,
// because it must be longer. The route is returned as a copy, so the handler can run after the
// lock is released even if the path is registered again meanwhile.
std::optional<Sandbox::Route> Sandbox::routeOf(const std::string& path) const {
    std::lock_guard lock(mutex_);
    if (auto it = routes_.find(path); it != routes_.end()) return it->second;
    const Route* found = nullptr;
    std::size_t longest = 0;
    for (const auto& [folder, route] : folders_)
        if (path.size() > folder.size() && path.starts_with(folder) && folder.size() > longest) {
            found = &route;
            longest = folder.size();
        }
    return found ? std::optional<Route>(*found) : std::nullopt;
}

// An unknown path gives an empty Handler, which the caller has to test before calling.
Sandbox::Handler Sandbox::handlerOf(const std::string& path) const {
    auto route = routeOf(trimSlash(path));
    return route ? route->handler : Handler();
}

// Calls a read route in-process as the given user. It does not go through dispatch, so no session
// is checked and the caller answers for userNo. A write route, an unknown path or an answer that
// is not JSON gives an empty object; only the answer's body is used, so an error status does not
// reach the caller.
Json Sandbox::answerAs(const std::string& userNo, const std::string& path, const Json& body) const {
    const auto route = routeOf(trimSlash(path));
    if (!route || route->access != Reads || !route->handler) return Json::object();
    Request request;
    request.method = "POST";
    request.path = path;
    // Both forms are filled in: the text for handlers that read the body itself, the value so that
    // json and param need not parse the text again.
    request.body = body.dump();
    request.bodyJson = body;
    request.userNo = userNo;
    return parseJson(route->handler(request).body).value_or(Json::object());
}

// A name already in use is taken over by the new operation. The access kept with it is what ask
// checks before running it.
void Sandbox::addOperation(const std::string& name, Access access, Operation operation) {
    std::lock_guard lock(mutex_);
    operations_[name] = KeptOperation{std::move(operation), access};
}

std::optional<Sandbox::KeptOperation> Sandbox::operationOf(const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto it = operations_.find(name);
    return it == operations_.end() ? std::nullopt : std::optional<KeptOperation>(it->second);
}

// Nothing is returned only for an unknown name. Wrong words are the operation's own affair, and it
// answers them with text, as "clock" does with its usage line.
std::optional<std::string> Sandbox::operate(const std::string& name, const std::vector<std::string>& words) {
    // Run outside the lock: an operation may register or look up others.
    const auto kept = operationOf(name);
    if (!kept) return std::nullopt;
    return kept->operation(words);
}

// The read-only way in: an operation registered as Writes, such as "clock", gives nothing here,
// just as an unknown name does.
std::optional<std::string> Sandbox::ask(const std::string& name, const std::vector<std::string>& words) const {
    const auto kept = operationOf(name);
    if (!kept || kept->access != Reads) return std::nullopt;
    return kept->operation(words);
}

std::string Sandbox::issueSession(const std::string& userNo, const std::optional<std::string>& device) {
    return sessions_->issue(userNo, device);
}

void Sandbox::keepSessionsIn(std::filesystem::path file) {
    // The companion files sit beside the session file and borrow its stem: "run/s.json" brings
    // "run/s-devices.json" and "run/s-accounts.json".
    devices_.keepIn(file.parent_path() / (file.stem().string() + "-devices.json"));
    // A password changed ends the account's other sessions: the password outlasts a
    // restart as the ended sessions do.
    accounts_.keepChangesIn(file.parent_path() / (file.stem().string() + "-accounts.json"));
    // The path is moved from here, so this call has to follow the two that derive names from it.
    // The callback lets the session store ask whether a user still has an account.
    sessions_->keepIn(std::move(file), [this](const std::string& userNo) { return accounts_.find(userNo) != nullptr; });
}

std::string Sandbox::sessionUser(const std::string& token) const { return sessions_->userOf(token); }

// An empty result means there is nothing to refuse: either the session was ended, or the request
// carried no token or no user and so had none to end.
std::optional<Answer> Sandbox::endSession(const Request& request) {
    const auto token = request.headers.find("token");
    if (token == request.headers.end() || request.userNo.empty()) return std::nullopt;
    // The account's allowance is taken first, so a request over the limit leaves its session as it
    // was.
    if (!sessionActs_.take(request.userNo)) return Answer::refusal(kActsTooOftenText);
    if (!sessions_->end(token->second)) return Answer::refusal(kNotKeptText);
    return std::nullopt;
}

AccountBook::Change Sandbox::setPassword(const std::string& userNo, const std::string& password,
                                        const std::string& kept) {
    // An account, once registered, stays so.
    if (!accounts_.isRegistered(userNo)) return AccountBook::Change::NotAllowed;
    // This is the result if the session store never runs the callback. The password is set inside
    // that callback, which reports true only for a change that was made, so that ending the
    // sessions and changing the password are settled in one step.
    auto set = AccountBook::Change::NotKept;
    sessions_->endAllOf(userNo, kept, [&] {
        set = accounts_.setPassword(userNo, password);
        return set == AccountBook::Change::Made;
    });
    return set;
}

// Takes a code from the server's own SMS book or from the outside service, which is reached
// through the two callbacks. If the service confirms the code, the number it belongs to is noted
// in provenAt and travels in the TakenCode, so that giveBackCode knows where to return it. An
// empty provenAt means that the service confirmed nothing.
std::optional<Sandbox::TakenCode> Sandbox::takeCode(const std::string& userNo, const std::string& requester,
                                                   const std::vector<std::string>& numbers, const std::string& code,
                                                   ServiceRoute service) {
    // The numbers whose codes the SMS-verification service sends, as the app routes them.
    static const Regex serviceNumber("^(?:133|1349|153|180|181|189)\\d{7,8}$");
    // Tries the numbers in order and stops at the first that passes. Unless any number may use the
    // service, a number must match the pattern before it is tested: 133 followed by eight digits
    // does, 138 followed by eight digits does not and is never asked about.
    auto serviceNumbers = [&](const std::function<bool(const std::string&)>& test) {
        return std::any_of(numbers.begin(), numbers.end(), [&](const std::string& number) {
            return (service == ServiceRoute::AnyNumber || serviceNumber.matches(number)) && test(number);
        });
    };
    std::string provenAt;
    auto taken = smsCodes_.takeSentToOrElsewhere(
        userNo, requester, numbers, code,
        [&] {
            return serviceNumbers([&](const std::string& number) {
                if (!serviceSent(number, code)) return false;
                provenAt = number;
                return true;
            });
        },
        [&] {
            // With no hook set, the answer is false before any number is looked at.
            return serviceCodeWaiting_ &&
                   serviceNumbers([this](const std::string& number) { return serviceCodeWaiting_(number); });
        });
    if (!taken) return std::nullopt;
    return TakenCode{std::move(*taken), provenAt, code};
}

// Undoes takeCode. The service gets its code back only if it confirmed one and a return hook is
// set; the part from the SMS book is given back in either case.
void Sandbox::giveBackCode(TakenCode taken) {
    if (!taken.serviceNumber.empty() && serviceCodeReturn_) serviceCodeReturn_(taken.serviceNumber, taken.code);
    smsCodes_.giveBack(std::move(taken.taken));
}

// Order counts here. Where groups share a path the later registration replaces the earlier, and
// several calls need what an earlier one returned. Books read by more than one group are built
// once and shared, so that what is filed through one shows in the others.
void Sandbox::addBuiltInRoutes() {
    // Time passing for the tests and hv: "clock advance SECONDS" moves the whole server on.
    addOperation("clock", Writes, [clock = clock_](const std::vector<std::string>& words) -> std::string {
        // Only a whole number of zero or more is taken: "advance 3600" moves the clock an hour,
        // while "advance -5" gets the usage line and leaves it alone.
        long long seconds = 0;
        if (words.size() != 2 || words[0] != "advance" || !record_detail::parseInteger(words[1], seconds) || seconds < 0)
            return "usage: clock advance SECONDS";
        clock->advance(seconds);
        return "clock: " + clock->text();
    });
    // The result is needed by the personal application routes further down, so the attachments are
    // registered before them.
    auto fileNoLoginGroup = addAttachmentRoutes(*this, data_.find("attachments.json"));
    applications_ = addApplicationRoutes(*this, data_.find("applications.json"));
    const auto& applications = applications_;
    const auto& employees = employees_;
    // The campus's rest days: the attendance calendar and the leave forms read the same.
    auto holidays = std::make_shared<const CampusHolidays>(data_.find("campus-holidays.json"));
    // The attendance pages, the payslip and the leave balances read one attendance book,
    // whose calendars hear of the leaves filed in the application book. (Held weakly: the
    // book's own sign-off rules hold the attendance book.)
    auto time = std::make_shared<const AttendanceBook>(
        data_.find("attendance-seed.json"), holidays, sharedClock(),
        [book = std::weak_ptr<ApplicationBook>(applications)](const std::string& empNo, const std::string& asOf) {
            // Once the application book is gone, lock gives null and the calendar simply sees no
            // filed leaves.
            auto held = book.lock();
            return held ? liveLeaves(*held, empNo, asOf) : std::vector<FiledLeave>{};
        });
    addLeaveRoutes(*this, applications, data_.find("leave.json"), employees, holidays, time);
    addCodeTableRoutes(*this, {data_.find("code-tables.json"), data_.find("profile-code-tables.json"),
                               data_.find("complaint-code-tables.json"), data_.find("canteen-code-tables.json"),
                               data_.find("matchmaking-code-tables.json"), data_.find("mall-code-tables.json")});
    {
        // The payslip and the salary report read one payroll.
        addAttendanceRoutes(*this, time);
        // The pay book and the pay list routes read the same seed. The pay book is built before
        // the payroll, which draws on it.
        const auto payListSeed = data_.find("paylists-seed.json");
        auto pay = std::make_shared<const PayBook>(payListSeed);
        auto payroll = std::make_shared<const Payroll>(data_.find("salary-seed.json"), pay, time, sharedClock());
        addSalaryRoutes(*this, payroll, pay);
        addPayListRoutes(*this, payroll, pay, employees, payListSeed);
    }
    addWelfareRoutes(*this, data_.find("welfare-seed.json"));
    addContributionRoutes(*this, data_.find("contributions.json"), employees);
    addWorkflowRoutes(*this, applications, employees, data_.find("sign-off.json"));
    addCardCertificateRoutes(*this, applications, employees, data_.find("card-certificate.json"));
    addPersonalApplyRoutes(*this, employees, data_.find("personal-applications.json"), fileNoLoginGroup);
    addEducationRoutes(*this, data_.find("education.json"));
    addCashGiftRoutes(*this, applications, employees, data_.find("cash-gift-applications.json"));
    addWomenCareRoutes(*this, applications, employees, data_.find("women-care.json"));
    addLoungeRoutes(*this, applications, employees, data_.find("lounge.json"));
    {
        auto catalogue = data_.find("learning-catalogue.json");
        // A catalogue that was not found is an empty path and is passed on as such: joining
        // "files" to its parent would yield "files", a folder under the working directory. The
        // same test guards the other "files" folders below.
        addLearningRoutes(*this, catalogue, catalogue.empty() ? catalogue : catalogue.parent_path() / "files");
        auto pages = addCoursewareDetailRoutes(*this, catalogue, data_.find("courseware-details.json"));
        addLearnerRoutes(*this, pages, data_.find("learners.json"));
    }
    addExamRoutes(*this, data_.find("exams.json"));
    {
        auto votes = data_.find("votes.json");
        addVoteRoutes(*this, votes, votes.empty() ? votes : votes.parent_path() / "files", employees);
        addQuestionnaireRoutes(*this, data_.find("questionnaires.json"));
    }
    addParcelRoutes(*this, data_.find("parcels.json"), employees);
    addActivityRoutes(*this, data_.find("activities.json"));
    addMovieRoutes(*this, data_.find("movies.json"), employees);
    addSongRoutes(*this, data_.find("songs.json"), employees);
    {
        auto canteen = data_.find("canteen.json");
        addCanteenRoutes(*this, canteen, canteen.empty() ? canteen : canteen.parent_path() / "files");
        addFoodComplaintRoutes(*this, data_.find("food-complaints.json"));
    }
    {
        auto meeting = data_.find("matchmaking.json");
        addMeetingRoutes(*this, meeting, meeting.empty() ? meeting : meeting.parent_path() / "files", employees);
    }
    {
        auto mall = data_.find("mall.json");
        auto catalogue = addMallRoutes(*this, mall, mall.empty() ? mall : mall.parent_path() / "files");
        // The mall routes come first because their catalogue serves this lookup: "B" asks for a
        // ware, "C" for a shop, and any other type gives null.
        addFavoriteRoutes(*this, data_.find("favorites.json"), [catalogue](const std::string& type, long long id) {
                              return type == "B" ? catalogue->ware(id) : type == "C" ? catalogue->shop(id) : Json();
                          });
        // One region book serves both the region routes and the address book, so the two work from
        // the same regions.
        auto regions = RegionBook::load(data_.find("regions.json"));
        addRegionRoutes(*this, regions);
        addAddressRoutes(*this, AddressBook::load(data_.find("addresses.json"), regions));
    }
    addAccountRoutes(*this);
    addUnionRoutes(*this, data_.find("union-groups.json"));
    // The key the login screens encrypt passwords with.
    handleRead("vlhb/login/queryPk.action", std::nullopt, [](const Sandbox& server, const Request&) {
        std::string pk = server.publicKeyBase64();
        // An empty key means that generation failed, and it is not tried again in this run, so the
        // client is told with a 500 rather than given an empty "pk".
        if (pk.empty()) return Answer::error(500, "no public key");
        return Answer::json(Json{{"pk", pk}});
    });
    // The token check: the user of the session.
    handleRead("vlhb/au/queryUser.action", std::nullopt, [](const Sandbox& server, const Request& request) {
        const Account* account = server.accounts().find(request.userNo);
        // The "au" group already makes dispatch ask for a session; this catches a user the account
        // book does not know.
        if (!account) return Answer::error(550, kExpired);
        Json answer = {{"loginUserInfo", server.accounts().userOf(request.userNo)},
                       {"ownToTestDept", account->ownToTestDept}};
        return Answer::json(answer);
    });
    // Logging out ends the session on the server too, not only in the app.
    handle("vlhb/au/logout.action", Writes, [this](const Request& request) {
        if (auto refused = endSession(request)) return *refused;
        return Answer::json(Json{{"success", true}});
    });
    addLoginRoutes(*this);
    auto comments = data_.find("comments.json");
    addNewsRoutes(*this, comments, comments.empty() ? comments : comments.parent_path() / "files");
    addMessageRoutes(*this, data_.find("messages.json"));
    addApplicationNoticeRoutes(*this, applications);
    addAnnouncementRoutes(*this, data_.find("announcements.json"), data_.find("documents.json"));
    // After the routes they share paths with (complaint saves, sign-off histories, announcements).
    addComplaintRoutes(*this, data_.find("complaints.json"));
    {
        auto clubs = data_.find("clubs.json");
        addClubRoutes(*this, applications, clubs, clubs.empty() ? clubs : clubs.parent_path() / "files");
    }
    addSuccourRoutes(*this, data_.find("succour.json"));
    addUnionPolicyRoutes(*this, data_.find("union-policies.json"));
}

// False for an unknown path, and also for one answered from the data folder, since that has no
// route.
bool Sandbox::isWriteRoute(const std::string& path) const {
    const auto route = routeOf(trimSlash(path));
    return route && route->access == Writes;
}

// Follows the same rule as dispatch: the route's own setting first, its group otherwise. A path
// without a route is not reported as open, even if a data entry would answer it without a login.
bool Sandbox::isOpenRoute(const std::string& path) const {
    const auto route = routeOf(trimSlash(path));
    return route && !route->needsLogin.value_or(groupNeedsLogin(trimSlash(path)));
}

namespace {

// A value no recording keeps: passwords and codes are written down as empty texts.
bool isSecretKey(std::string key) {
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    // Parts of the name are enough: "newPassWord" is caught by "pass" and "smsCode" by its ending.
    // The ending also catches "postCode", while "codeType" is kept.
    return key.find("pass") != std::string::npos || key.find("pwd") != std::string::npos || key.ends_with("code");
}

// Works on its own copy and goes down through objects and lists. Under a secret key the whole
// value is replaced, even an object or a list, but the key stays, so a recording still shows that
// the field was sent.
Json withoutSecrets(Json value) {
    if (value.is_object()) {
        for (auto& [key, inner] : value.items()) inner = isSecretKey(key) ? Json("") : withoutSecrets(inner);
    } else if (value.is_array()) {
        for (Json& inner : value) inner = withoutSecrets(inner);
    }
    return value;
}

}  // namespace

// Lists the exact paths only; routes registered for a folder are left out.
std::vector<std::string> Sandbox::routePaths() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> paths;
    for (const auto& [path, route] : routes_) paths.push_back(path);
    return paths;
}

std::map<std::string, PhotoGroupRole> Sandbox::photoGroupRoutes() const {
    std::lock_guard lock(mutex_);
    std::map<std::string, PhotoGroupRole> roles;
    for (const auto& [path, route] : routes_)
        if (route.photoGroups) roles.emplace(path, *route.photoGroups);
    return roles;
}

// The checks run from cheap to costly: path, route or data entry, session, and only then the body,
// so a request refused for want of a login is never parsed. An unknown path gets 404 whether or
// not the caller is logged in.
Answer Sandbox::dispatch(Request request) {
    request.path = trimSlash(request.path);
    if (!underContext(request.path) || !DataFolder::isSafePath(request.path))
        return Answer::error(404, "no such path: /" + request.path);

    const std::optional<Route> route = routeOf(request.path);
    DataFolder::Entry entry;
    // The route's or entry's own word on login; left empty, it falls back to the path's group.
    std::optional<bool> override;
    if (route) {
        override = route->needsLogin;
    } else {
        // The data folder is consulted only when no route matches, so a route hides an entry of
        // the same path.
        entry = data_.lookup(request.path);
        if (entry.state == DataFolder::State::Missing)
            return Answer::error(404, "no such path: /" + request.path);
        // A broken entry brings its own answer, which is given before the session is looked at.
        if (entry.state == DataFolder::State::Broken) return entry.answer;
        override = entry.login;
    }

    auto token = request.headers.find("token");
    // A token without a valid session leaves the user empty, and the request may still go on to an
    // open path. A request without a token keeps the userNo it came with, which matters to
    // in-process callers.
    if (token != request.headers.end()) request.userNo = sessionUser(token->second);
    bool needsLogin = override.value_or(groupNeedsLogin(request.path));
    if (needsLogin && request.userNo.empty()) return Answer::error(550, kExpired);

    if (!route) return entry.answer;
    if (auto refused = readJsonBody(request)) return *refused;
    if (requestRecorder_) {
        Json form = Json::object();
        // The form is an object with one value per name, so of a repeated parameter the last value
        // is recorded.
        for (const auto& [name, value] : request.params) form[name] = value;
        const Json line{{"path", request.path},
                        {"write", route->access == Writes},
                        {"userNo", request.userNo},
                        {"day", clock_->text("yyyy-MM-dd")},
                        {"body", withoutSecrets(request.json())},
                        {"form", withoutSecrets(form)},
                        {"files", request.files.size()}};
        // Written before the handler runs, so the request is recorded whatever the handler
        // answers. Requests turned away above, or answered from the data folder, are not.
        requestRecorder_(line.dump());
    }
    return route->handler(request);
}

// Returns true at once if a server is already running, whatever port was asked for. Everything is
// set on the new server before its thread starts, since the settings are read while serving.
bool Sandbox::start(int port) {
    if (isRunning()) return true;
    server_ = std::make_unique<QuietHttpServer>();
    // Runs on the server's pool threads, several at a time, so what belongs to one request is kept
    // in locals. It captures this object, which therefore has to outlive the server.
    auto serve = [this](httplib::Request& req, httplib::Response& res) {
        Request request;
        request.method = req.method;
        request.path = req.path;
        request.peer = req.remote_addr;
        // The body and its files are taken, not copied: a body is held once.
        request.body = std::move(req.body);
        for (const auto& [name, value] : req.headers) request.headers.emplace(lower(name), value);
        for (const auto& [name, value] : req.params) request.params.emplace(name, value);
        for (auto& [name, part] : req.files) {
            // A multipart part without a file name is a text field and joins the parameters; the
            // others become files.
            if (part.filename.empty()) request.params.emplace(name, std::move(part.content));
            else request.files.push_back({name, part.filename, part.content_type, std::move(part.content)});
        }
        // Ranges are the routes' own business (a file route answers them with 206 or
        // 416): the server library would otherwise cut any body to them, whatever the
        // route's status says.
        req.ranges.clear();
        Answer answer = dispatch(std::move(request));
        res.status = answer.status;
        for (const auto& [name, value] : answer.headers) res.set_header(name, value);
        // An answer with a stated length and no pace goes out whole; the others need a content
        // provider.
        if (!answer.withoutLength && answer.bytesPerSecond == 0) {
            res.set_content(answer.body, answer.contentType.c_str());
            return;
        }
        // The library calls the providers after this lambda has returned, so the body and the
        // pacing live in shared pointers that the callbacks hold.
        auto body = std::make_shared<std::string>(std::move(answer.body));
        const std::size_t rate = answer.bytesPerSecond;
        // A tenth of a second's worth at a time, so a slowed file moves smoothly: each
        // a tenth of a second of the pace clock after the last (never sooner, so a late
        // chunk is not followed by a burst).
        struct Pacing {
            std::shared_ptr<Clock> clock;
            std::unique_ptr<Clock::Pace> pace;
            TimePoint last;
        };
        std::shared_ptr<Pacing> pacing;
        // Without a rate there is no pacing, and an answer of unstated length goes out in pieces
        // of up to 65536 bytes with no sleep between them.
        if (rate) pacing = std::make_shared<Pacing>(Pacing{paceClock_, paceClock_->pace(), paceClock_->now()});
        auto send = [body, rate, pacing](std::size_t offset, httplib::DataSink& sink) {
            if (offset >= body->size()) return true;
            if (pacing) {
                // With the last piece due at 100 ms and the sender back at 130 ms, the next is due
                // at 230 ms, not 200.
                pacing->last = std::max(pacing->last, pacing->clock->now()) + std::chrono::milliseconds(100);
                pacing->pace->sleepUntil(pacing->last);
            }
            // A rate of 50000 gives pieces of 5000 bytes. A rate below 10 would divide to 0, and a
            // piece of no bytes would never move the offset on, hence the least of 1. The last
            // piece is whatever remains.
            const std::size_t chunk = std::min(body->size() - offset, rate ? std::max<std::size_t>(rate / 10, 1) : 65536);
            return sink.is_writable() && sink.write(body->data() + offset, chunk);
        };
        if (answer.withoutLength)
            res.set_chunked_content_provider(answer.contentType, [body, send](std::size_t offset, httplib::DataSink& sink) {
                // No length was announced, so sink.done is what marks the end. In the other branch
                // the library knows the size and stops there by itself.
                if (offset >= body->size()) {
                    sink.done();
                    return true;
                }
                return send(offset, sink);
            });
        else
            res.set_content_provider(body->size(), answer.contentType,
                                     [send](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         return send(offset, sink);
                                     });
    };
    server_->set_payload_max_length(maxRequestBytes_);
    // Values that were not set leave the server's defaults standing: 3000 ms for the head and at
    // most 120000 ms more for the body.
    if (requestDeadline_) server_->setRequestDeadline(*requestDeadline_);
    if (bodyTimeCeiling_) server_->setBodyTimeCeiling(*bodyTimeCeiling_);
    server_->answerAll(serve);
    // The port is this server's alone: the library would let a second server share it
    // (each taking some of its connections).
    server_->set_socket_options([](socket_t sock) {
        // This option lets a restarted server bind a port whose old connections still linger in
        // TIME_WAIT.
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // One short line per request: no bodies, no query, no headers (tokens stay out).
    server_->logAnswers([log = requestLog_](const httplib::Request& req, const httplib::Response& res) {
        // A refused request's method or path may be kilobytes long: the line shows their start.
        std::string line = Log::excerpt(req.method) + " " + Log::excerpt(req.path) + " " + std::to_string(res.status);
        // The callback was copied when the server started, so one set later takes effect only at
        // the next start.
        if (log) log(line);
        else HV_LOG("sandbox: " + line);
    });

    // An idle kept-alive connection sleeps (QuietHttpServer) and holds one of the pool's
    // threads, of which each peer may hold only some: it is kept half a minute, so that a
    // client coming back after a pause does not meet its connection closing under its
    // request (a client opens only a few to a host).
    server_->set_keep_alive_timeout(30);

    // Port 0 asks the system for any free port, and the bind returns the one it chose. A failed
    // bind gives no positive number, which is folded to 0 so that both branches report failure
    // alike.
    if (port == 0) {
        port_ = server_->bind_to_any_port("127.0.0.1");
        if (port_ <= 0) port_ = 0;
    } else {
        port_ = server_->bind_to_port("127.0.0.1", port) ? port : 0;
    }
    if (port_ == 0) {
        HV_LOG("sandbox: cannot listen on 127.0.0.1:" + std::to_string(port));
        // With the server dropped and no thread started, start can be tried again on another port.
        server_.reset();
        return false;
    }
    // Needs the bound socket, and comes before the accept thread so that the first burst already
    // finds the wider queue.
    server_->widenBacklog();
    // A stop that comes before the thread has begun to accept still ends it.
    thread_ = std::thread([server = server_.get()] { server->serve(); });
    return true;
}

// With no server there is nothing to count, so these three give 0 before a start and after a stop.
std::size_t Sandbox::bodyBytesInFlight() const { return server_ ? server_->bodyBytesInFlight() : 0; }
std::size_t Sandbox::connectionsWaiting() const { return server_ ? server_->connectionsWaiting() : 0; }
std::size_t Sandbox::connectionsClosed() const { return server_ ? server_->connectionsClosed() : 0; }

// The order is fixed: stopServing makes the accept loop return, join waits for that, and only then
// is the server destroyed, because the thread holds a plain pointer to it. Calling this again, or
// without a start, finds no thread to join and does nothing.
void Sandbox::stop() {
    if (!thread_.joinable()) return;
    server_->stopServing();
    thread_.join();
    server_.reset();
    port_ = 0;
}

}  // namespace hv::sandbox

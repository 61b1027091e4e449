#pragma once
#include <filesystem>
#include <functional>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/core/Clock.h"
#include "sandbox/AccountBook.h"
#include "sandbox/Answer.h"
#include "sandbox/CampusClock.h"
#include "sandbox/DataFolder.h"
#include "sandbox/EmployeeLedger.h"
#include "sandbox/PeerNetwork.h"
#include "sandbox/PhotoGroupBackers.h"
#include "sandbox/Request.h"
#include "sandbox/RsaKeyPair.h"
#include "sandbox/SessionBook.h"
#include "sandbox/SmsCodes.h"
#include "sandbox/account/KnownDevices.h"
#include "sandbox/account/LoginFailures.h"
#include "sandbox/account/SessionActPace.h"

namespace hv::sandbox {

class ApplicationBook;
class EmployeeBook;
class QuietHttpServer;

// The stand-in campus server: HTTP on 127.0.0.1, run on its own thread, usable inside
// a process (hv, tests) or as the program hv-sandbox.
//
// It answers GET and POST under the two context paths "/vlhb/" and "/kvt/":
//   1. a C++ handler registered with `handle` for the exact path, else
//   2. a data file (see DataFolder: "/vlhb/au/queryUser.action" is answered from
//      "<data>/vlhb/au/queryUser.action.json"), else
//   3. 404 with {"errormessage": ...}.
// The data folder also holds "accounts.json" (AccountBook), which is outside both
// context folders and so never served.
//
// Paths in the groups that need a login ("au/", "hr/", "party/", "grouponAu/",
// "workflow/", "hvAffix/", "mobilejuri/"; the group is the first segment after the
// context path, or after "kvt/" for learning paths under "/vlhb/") must carry a
// "token" header naming a live session it issued (SessionBook), else 550. Sessions live in
// memory unless `keepSessionsIn` names a file: without one a restart ends them all, and the
// app then meets a 550 on its stored token and logs in again.
//
// Handlers run on the server's threads, never on the app's main loop.
class Sandbox {
public:
    using Handler = std::function<Answer(const Request&)>;
    // What a route may do to what the server keeps, as its registration declares it: a
    // route that may add, change or remove anything (a record, a code, a session, a mark)
    // writes, whatever its name says; the write sweeps replay every route declared so.
    enum Access { Reads, Writes };

    explicit Sandbox(std::filesystem::path dataDir = defaultDataDir());
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    // Request bodies larger than this (16 MB by default) are refused with 413;
    // takes effect at the next start.
    void setMaxRequestBytes(std::size_t bytes) { maxRequestBytes_ = bytes; }
    // The bytes the uploads made without a login may hold on disk over all addresses
    // (1 GB by default); past them such an upload is refused until groups are filed or
    // let go.
    void setNoLoginUploadBytes(std::size_t bytes) { noLoginUploadBytes_ = bytes; }
    std::size_t noLoginUploadBytes() const { return noLoginUploadBytes_; }
    // How long after its start (a connection's accept, for its first) a request must be
    // in, its body's time at the least rate aside; takes effect at the next start.
    void setRequestDeadline(std::chrono::milliseconds deadline) { requestDeadline_ = deadline; }
    // The most time a body's declared length adds to that (two minutes by default);
    // takes effect at the next start.
    void setBodyTimeCeiling(std::chrono::milliseconds ceiling) { bodyTimeCeiling_ = ceiling; }
    // The bytes of request bodies the running server holds now (read or being handled).
    std::size_t bodyBytesInFlight() const;
    // The running server's connections without a complete request now (idle or reading
    // one), and those it has closed since it started.
    std::size_t connectionsWaiting() const;
    std::size_t connectionsClosed() const;

    // The server's one clock: its stamps, its seeds' days and its "today", at the campus.
    const CampusClock& clock() const { return *clock_; }
    std::shared_ptr<const CampusClock> sharedClock() const { return clock_; }

    // How fast large files are sent (bytes a second; 0, the default, at full speed). Starts
    // from $HV_SANDBOX_DOWNLOAD_RATE.
    void setDownloadRate(std::size_t bytesPerSecond) { downloadRate_ = bytesPerSecond; }
    std::size_t downloadRate() const { return downloadRate_; }
    // The clock that paces those files (real time by default): a server in the app's
    // process keeps to the app's clock, so that a script's clock sees a download advance
    // as the clock does. Set before `start`.
    void setPaceClock(std::shared_ptr<Clock> clock) { paceClock_ = std::move(clock); }

    // Where the one-line request log (method, path, status; no bodies, no tokens) goes;
    // without one, the app log. Set before `start`: the server's threads call it.
    using RequestLog = std::function<void(const std::string& line)>;
    void setRequestLog(RequestLog log) { requestLog_ = std::move(log); }

    // Listens on 127.0.0.1:`port` (0 picks a free port). False when it cannot bind.
    bool start(int port = 0);
    void stop();
    bool isRunning() const { return thread_.joinable(); }
    int port() const { return port_; }
    // "http://127.0.0.1:<port>" (no trailing slash).
    std::string origin() const;

    // Registers the answer of an exact path such as "vlhb/login/doLogin.action" (a
    // leading slash is ignored); a later registration of the same path replaces it.
    // `access` says whether it writes; `needsLogin` overrides the group rule.
    void handle(const std::string& path, Access access, Handler handler,
                std::optional<bool> needsLogin = std::nullopt);
    // The same for a route that writes and names or deletes photo groups as `role` says:
    // the table keeps the role with the route, for the sweeps to reach every such route.
    void handle(const std::string& path, PhotoGroupRole role, Handler handler,
                std::optional<bool> needsLogin = std::nullopt);
    // Registers a route that only reads: `read` is handed the server and each of `books`
    // as const, so a look-up that would add to a book (a map's operator[]) does not compile,
    // and, a plain function, it captures nothing it could write through. A book's lock is
    // mutable, as a lock that guards reads is.
    template <class... Books>
    void handleRead(const std::string& path, std::optional<bool> needsLogin,
                    std::type_identity_t<Answer (*)(const Sandbox&, const Request&, const Books&...)> read,
                    std::shared_ptr<Books>... books) {
        handle(path, Reads,
               [this, read, held = std::make_tuple(std::shared_ptr<const Books>(std::move(books))...)](const Request& r) {
                   return std::apply([&](const auto&... book) { return read(*this, r, *book...); }, held);
               },
               needsLogin);
    }
    // The same for a book's own const member answering the request.
    template <class Book>
    void handleRead(const std::string& path, std::optional<bool> needsLogin, Answer (Book::*read)(const Request&) const,
                    std::shared_ptr<Book> book) {
        handle(path, Reads,
               [read, held = std::shared_ptr<const Book>(std::move(book))](const Request& r) { return (*held.*read)(r); },
               needsLogin);
    }
    // Registers the answer of every path under `folder` (such as
    // "vlhb/resources/download/affix/") that has no route of its own, the route of the
    // longest such folder answering: one route that looks up the files its paths name,
    // for files that come and go while the server runs.
    void handleFolder(const std::string& folder, Access access, Handler handler,
                      std::optional<bool> needsLogin = std::nullopt);
    // The handler that answers a path (its own, else its folder's), else null: a route
    // that serves only some of a path's requests hands the rest on to the one it replaces.
    Handler handlerOf(const std::string& path) const;
    // What the route of `path` answers `userNo` for a JSON body: one route reading
    // another's records. Only a reading route answers, as the server seen read-only must
    // change nothing; a writing one, a path with no route and an answer that is no JSON
    // give an empty object.
    Json answerAs(const std::string& userNo, const std::string& path, const Json& body) const;

    // What the server's other side does of itself (a shop's till ringing up an order),
    // reached from hv and the tests, never over HTTP: words in, a line saying what
    // happened out. `access` says whether it may change what the server keeps.
    using Operation = std::function<std::string(const std::vector<std::string>& words)>;
    void addOperation(const std::string& name, Access access, Operation operation);
    // Nothing when no operation has the name.
    std::optional<std::string> operate(const std::string& name, const std::vector<std::string>& words);
    // The same for an operation that only reads, through the server seen read-only;
    // nothing for one that writes.
    std::optional<std::string> ask(const std::string& name, const std::vector<std::string>& words) const;


    // Starts a session for an account and returns its token (40 hex digits): on `device`,
    // replacing the account's session there, or, without one, a session of its own.
    std::string issueSession(const std::string& userNo, const std::optional<std::string>& device = std::nullopt);
    // The account of a session, empty when the token names none.
    std::string sessionUser(const std::string& token) const;
    // Ends the session of the request's token, a logout of its account: its token is
    // refused from then on, after a restart too (the ending is kept before it is made, when
    // the sessions are kept in a file). The refusal she is told, the session live, when
    // her account's acts come too often (SessionActPace) or the end cannot be kept.
    std::optional<Answer> endSession(const Request& request);
    // A new password for a registered employee, and every session of the account ended but
    // the one of `kept` (the token that changed it), when given: both kept, or neither
    // made (a full disk).
    AccountBook::Change setPassword(const std::string& userNo, const std::string& password,
                                    const std::string& kept = {});
    // The codes sent by text message, checked by the routes that need one.
    SmsCodes& smsCodes() { return smsCodes_; }
    const SmsCodes& smsCodes() const { return smsCodes_; }
    // How the server asks the SMS-verification service whether it sent `code` to
    // `number` (the service's own numbers get their codes from it, not from here); a
    // yes uses the code up, as this server's own codes are used up.
    // Set before `start`; without one no such code is ever taken.
    using ServiceCodeCheck = std::function<bool(const std::string& number, const std::string& code)>;
    void setServiceCodeCheck(ServiceCodeCheck check) { serviceCodeCheck_ = std::move(check); }
    bool serviceSent(const std::string& number, const std::string& code) const {
        return serviceCodeCheck_ && !code.empty() && serviceCodeCheck_(number, code);
    }
    // How the server asks the service whether a code it sent to `number` is still
    // unused: a wrong try at a service number counts against the account only then.
    // Set before `start`; without one no such try counts.
    using ServiceCodeWaiting = std::function<bool(const std::string& number)>;
    void setServiceCodeWaiting(ServiceCodeWaiting waiting) { serviceCodeWaiting_ = std::move(waiting); }
    // How the server hands the service back a code of `number` it used up for an act that
    // could not be kept. Set before `start`; without one such a code stays used.
    using ServiceCodeReturn = std::function<void(const std::string& number, const std::string& code)>;
    void setServiceCodeReturn(ServiceCodeReturn giveBack) { serviceCodeReturn_ = std::move(giveBack); }
    // Whether `code` proves that the asker holds one of `numbers` of the account: the
    // live code this server sent there, or a code the SMS-verification service sent
    // (to the service's own numbers, or to any number where the app always asks the
    // service). The one check of every route that takes a code: a locked requester takes
    // none, and a wrong try counts against its budget. `requester` is the request's peer.
    // What the take used up, when the code proved: an act that cannot then be kept hands it
    // to `giveBackCode`, so that the same code goes through once the act can be.
    enum class ServiceRoute { ServiceNumbers, AnyNumber };
    struct TakenCode {
        SmsCodes::Taken taken;
        std::string serviceNumber;  // the number whose service code proved it; empty: this server's code
        std::string code;
    };
    std::optional<TakenCode> takeCode(const std::string& userNo, const std::string& requester,
                                      const std::vector<std::string>& numbers, const std::string& code,
                                      ServiceRoute service = ServiceRoute::ServiceNumbers);
    void giveBackCode(TakenCode taken);
    // A code that came with an act refused on its own (a wrong password): it spends one of
    // the code's own tries, never the budgets of wrong codes, and the code stays for the
    // next try.
    void spendCodeTry(const std::string& userNo, const std::string& requester) { smsCodes_.spendTry(userNo, requester); }
    // Whether a device an account has not logged in from (its first too) must prove itself
    // with a text-message code, as the production server asks (the default). A test server
    // asks none, and the app offers no code field against one.
    void setChecksNewDevices(bool checks) { checksNewDevices_ = checks; }
    bool checksNewDevices() const { return checksNewDevices_; }
    // Keeps the sessions in `file` from now on, so that they outlast a restart, and
    // takes up those already there whose account still exists; the known devices and the
    // accounts' changes (passwords, mobile numbers) are kept beside it ("<name>-devices.json",
    // "<name>-accounts.json").
    void keepSessionsIn(std::filesystem::path file);
    SessionBook& sessions() { return *sessions_; }
    // The devices each account has logged in from.
    KnownDevices& knownDevices() { return devices_; }
    const KnownDevices& knownDevices() const { return devices_; }
    // The failure budget of password logins.
    LoginFailures& loginFailures() { return loginFailures_; }
    // Wrong old passwords of logged-in password changes: per session.
    LoginFailures& passwordChangeFailures() { return passwordChangeFailures_; }
    // The pace of the acts of an account's own sessions that go to the disk.
    SessionActPace& sessionActs() { return sessionActs_; }
    // What anyone without a login spends, by address and network: every no-login act a
    // route takes is counted here, against an allowance of its kind.
    PeerSpending& peerSpending() { return peerSpending_; }
    // What each employee can make the server keep, by kind: every bounded kind is
    // declared here, with its bound and its refusal.
    EmployeeLedger& ledger() { return ledger_; }
    const EmployeeLedger& ledger() const { return ledger_; }
    // The records each photo group backs, asked of the books that keep them.
    PhotoGroupBackers& photoGroupBackers() { return photoGroupBackers_; }
    const PhotoGroupBackers& photoGroupBackers() const { return photoGroupBackers_; }
    // The applications of every form, as the routes keep them: the tests read them, and
    // change their states as the signers would.
    ApplicationBook& applications() { return *applications_; }

    std::string publicKeyBase64() const { return keys_.publicKeyBase64(); }
    void prepareKeyPair() { keys_.prepare(); }
    std::optional<std::string> decryptBase64(const std::string& ciphertext) { return keys_.decryptBase64(ciphertext); }
    const AccountBook& accounts() const { return accounts_; }
    AccountBook& accounts() { return accounts_; }
    const std::filesystem::path& dataDir() const { return data_.dir(); }

    // Whether a path (without the leading slash) is in a group that needs a login.
    static bool groupNeedsLogin(const std::string& path);
    // $HV_SANDBOX_DATA, else the source tree's sandbox/data.
    static std::filesystem::path defaultDataDir();

    // Answers one request (what the HTTP side calls; also handy to test routing).
    Answer dispatch(Request request);
    // The paths with a handler of their own, in order (folders not among them).
    std::vector<std::string> routePaths() const;
    // Whether the route of a path (its own, else its folder's) may change what the server
    // keeps, as its registration declared; false for a path with no route.
    bool isWriteRoute(const std::string& path) const;
    // Whether the route of a path answers a request without a login; false for a path
    // with no route.
    bool isOpenRoute(const std::string& path) const;
    // The routes whose registration declared a photo-group role, by path.
    std::map<std::string, PhotoGroupRole> photoGroupRoutes() const;
    // Hands each request to a route to `recorder` as one JSON line before it is answered:
    // its path, whether it writes, its employee, its JSON body and form fields, the campus
    // day; never its token nor its files, and no password or code. How the walk-throughs'
    // requests are taken down for the write sweep to replay. Set before `start`.
    using RequestRecorder = std::function<void(const std::string& line)>;
    void setRequestRecorder(RequestRecorder recorder) { requestRecorder_ = std::move(recorder); }

private:
    std::atomic<bool> checksNewDevices_{true};
    struct Route {
        Handler handler;
        std::optional<bool> needsLogin;
        Access access = Writes;
        std::optional<PhotoGroupRole> photoGroups;
    };
    void addBuiltInRoutes();
    // The route of a path (trimmed of its slashes): its own, else its folder's.
    std::optional<Route> routeOf(const std::string& path) const;

    DataFolder data_;
    AccountBook accounts_;
    std::shared_ptr<const EmployeeBook> employees_;
    std::shared_ptr<ApplicationBook> applications_;
    RsaKeyPair keys_;
    SmsCodes smsCodes_;
    KnownDevices devices_;
    LoginFailures loginFailures_;
    LoginFailures passwordChangeFailures_;
    SessionActPace sessionActs_;
    PeerSpending peerSpending_;
    EmployeeLedger ledger_;
    PhotoGroupBackers photoGroupBackers_;
    ServiceCodeCheck serviceCodeCheck_;
    ServiceCodeWaiting serviceCodeWaiting_;
    ServiceCodeReturn serviceCodeReturn_;
    std::unique_ptr<QuietHttpServer> server_;
    std::thread thread_;
    int port_ = 0;
    std::size_t maxRequestBytes_ = 16u << 20;
    std::atomic<std::size_t> noLoginUploadBytes_{std::size_t(1) << 30};
    std::optional<std::chrono::milliseconds> requestDeadline_;  // the server's own when none
    std::optional<std::chrono::milliseconds> bodyTimeCeiling_;  // the server's own when none
    std::atomic<std::size_t> downloadRate_{0};
    std::shared_ptr<Clock> paceClock_ = std::make_shared<RealClock>();
    std::shared_ptr<CampusClock> clock_ = std::make_shared<CampusClock>();
    RequestLog requestLog_;
    RequestRecorder requestRecorder_;

    mutable std::mutex mutex_;
    std::map<std::string, Route> routes_;
    std::map<std::string, Route> folders_;  // by folder, each ending in '/'
    struct KeptOperation {
        Operation operation;
        Access access = Writes;
    };
    std::optional<KeptOperation> operationOf(const std::string& name) const;
    std::map<std::string, KeptOperation> operations_;
    // Its own lock, apart from the routes': a login waits for no request, nor one for a login.
    std::unique_ptr<SessionBook> sessions_ = std::make_unique<SessionBook>(clock_);
};

}  // namespace hv::sandbox

#include "shell/Shell.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <cstdio>
#include <istream>
#include <mutex>
#include <optional>
#include <ostream>
#include <utility>

#include "core/Navigator.h"
#include "platform/core/Log.h"
#include "platform/foundation/Json.h"
#include "platform/core/RunLoop.h"
#include "platform/media/AudioPlayer.h"
#include "platform/media/AudioRecorder.h"
#include "platform/media/MediaPlayer.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Application.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "ui/gallery/WidgetGallery.h"
#include "shell/AttachmentDemoViewController.h"
#include "shell/SampleIDCard.h"
#include "platform/foundation/Text.h"
#include "platform/ui/TextField.h"
#include "shell/CommandParser.h"
#include "shell/LineEditor.h"
#include "shell/SampleMedia.h"
#include "shell/TerminalMode.h"

namespace hv::shell {

namespace {
// A script waits for each step's answers (within reason) so that it replays the same
// way every time; at the keyboard the screen is printed at once and again when the
// answers arrive, so a server that never answers does not hold the person up.
constexpr double kScriptSettleSeconds = 15;
constexpr double kInteractiveSettleSeconds = 0.3;
constexpr const char* kPrompt = "> ";
// The launch screen stays about three seconds; past this the gallery opens anyway.
constexpr double kLaunchWaitSeconds = 10;

}  // namespace

// Log lines and notes arrive from any thread (the sandbox logs on its own); the shell
// reads them on the main thread.
struct Shell::StatusFeed {
    std::mutex mutex;
    std::vector<std::string> pending;
    // Where the log lines go instead of standard error (a file in the home).
    std::function<void(std::string_view)> logFile;
    // At the terminal, log lines wait while a line is being typed, like the screen.
    bool holdLog = false;
    std::string heldLog;
};

Shell::Shell(std::ostream& out, std::ostream& err) : status_(std::make_shared<StatusFeed>()), out_(out), err_(err) {
    std::weak_ptr<StatusFeed> feed = status_;
    Log::setSink([feed](std::string_view text) {
        auto f = feed.lock();
        if (!f) {
            std::fwrite(text.data(), 1, text.size(), stderr);
            std::fputc('\n', stderr);
            return;
        }
        std::lock_guard lock(f->mutex);
        if (f->logFile) {
            f->logFile(text);
        } else if (f->holdLog) {
            f->heldLog.append(text).push_back('\n');
        } else {
            std::fwrite(text.data(), 1, text.size(), stderr);
            std::fputc('\n', stderr);
        }
    });
    // Notes meant for the person go to the status line under the screen.
    Log::setNoticeSink([feed](std::string_view text) {
        if (auto f = feed.lock()) {
            std::lock_guard lock(f->mutex);
            f->pending.emplace_back(text);
        }
    });
}

void Shell::logTo(std::function<void(std::string_view)> file) {
    std::lock_guard lock(status_->mutex);
    status_->logFile = std::move(file);
}

Shell::~Shell() {
    Log::setNoticeSink(nullptr);
    Log::setSink(nullptr);
}

void Shell::printStatus() {
    std::vector<std::string> lines;
    {
        std::lock_guard lock(status_->mutex);
        lines.swap(status_->pending);
    }
    // Notes may quote what a person or the server typed.
    for (const auto& line : lines) out_ << "status: " << Text::visibleControls(line) << "\n";
    out_ << std::flush;
}

// Nothing sounds here: the status line tells how far a recording or a playback is.
void Shell::noteMediaTimes() {
    char line[96];
    std::lock_guard lock(status_->mutex);
    if (auto recorder = AudioRecorder::recordingNow()) {
        std::snprintf(line, sizeof line, "recording %.1f s", recorder->currentTime());
        status_->pending.push_back(line);
    }
    if (auto player = AudioPlayer::playingNow()) {
        std::snprintf(line, sizeof line, "playing %.1f / %.1f s", player->currentTime(), player->duration());
        status_->pending.push_back(line);
    }
    // A played item (a song, a voice wish from the server, a clip) runs on the media
    // player, not on the recording's player.
    if (auto player = MediaPlayer::playingNow()) {
        if (auto length = player->duration())
            std::snprintf(line, sizeof line, "playing %.1f / %.1f s", player->currentTime(), *length);
        else
            std::snprintf(line, sizeof line, "playing %.1f s", player->currentTime());
        status_->pending.push_back(line);
    }
}

void Shell::finishMoment() {
    // On the script clock no time passes between commands: the work of the moment is
    // done (answers arrive) and the screen shows it.
    if (Clock::current()->isManual()) driver_.wait(0);
    else driver_.settle(interactive_ ? kInteractiveSettleSeconds : kScriptSettleSeconds, false);
}

void Shell::show() {
    finishMoment();
    noteMediaTimes();
    lastScreen_ = driver_.render(std::exchange(showAll_, false)).text;
    out_ << lastScreen_;
    printStatus();
}

ActionResult Shell::tapShown(const std::string& target, ScreenElement::Kind kind, const char* what) {
    Driver::Target t = Driver::Target::parse(target);
    const Rendering& shown = driver_.render();
    for (const auto& e : shown.elements) {
        if (e.kind != kind) continue;
        if (t.number ? e.number == t.number : e.text == t.text) return driver_.tap(Driver::Target(e.number));
    }
    return ActionResult::failed(std::string("there is no ") + what + " " + t.describe() + " on the screen");
}

// A person who types into a field that holds text means to replace it.
ActionResult Shell::typeReplacing(const std::string& target, const std::string& text) {
    Driver::Target t = Driver::Target::parse(target);
    ActionResult cleared = driver_.clear(t);
    if (!cleared.ok) return cleared;
    // Clearing does not change the numbers of the screen; a text target is found again.
    return driver_.type(t, text);
}

void Shell::report(const ActionResult& result) {
    // Messages quote what elements show, which may be the server's text.
    if (!result.ok) err_ << "cannot: " << Text::visibleControls(result.message) << std::endl;
    else if (!result.message.empty()) err_ << "note: " << Text::visibleControls(result.message) << std::endl;
}

std::string Shell::echoed(const std::string& line, const Command& command) {
    if (command.kind != Command::Kind::Type) return line;
    auto element = driver_.element(Driver::Target::parse(command.target));
    auto view = element ? element->view.lock() : nullptr;
    auto* field = dynamic_cast<TextField*>(view.get());
    if (!field || !field->isSecureTextEntry()) return line;
    std::string masked;
    for (std::size_t n = Text::composedCharacters(command.text).size(); n > 0; --n) masked += "\u2022";
    return "type " + command.target + " " + masked;
}

namespace {

// The navigation stack of what is showing: the top presented screen, or the selected tab's.
std::shared_ptr<NavigationController> shownNavigation() {
    auto window = Application::shared().keyWindow();
    std::shared_ptr<ViewController> top = window ? window->rootViewController() : nullptr;
    while (top && top->presentedViewController()) top = top->presentedViewController()->shared_from_this();
    if (auto tabs = std::dynamic_pointer_cast<TabBarController>(top)) top = tabs->selectedViewController();
    return std::dynamic_pointer_cast<NavigationController>(top);
}

// Whether the app has put up its tab frame in place of the launch screen.
bool launched() {
    auto window = Application::shared().keyWindow();
    return window && dynamic_cast<TabBarController*>(window->rootViewController().get());
}

// A scroll view that moves sideways: a horizontal collection, or content wider than
// the view and no taller.
bool scrollsSideways(ScrollView& scroll) {
    if (auto* collection = dynamic_cast<CollectionView*>(&scroll))
        return collection->layout().scrollDirection == CollectionViewFlowLayout::ScrollDirection::Horizontal;
    return scroll.contentSize().width > scroll.bounds().width() && scroll.contentSize().height <= scroll.bounds().height();
}

// The part of a view inside its window (a view may be wider than the screen).
Rect shownPart(View& view) {
    Rect frame = view.frameInWindow();
    auto window = view.window();
    if (!window) return frame;
    Rect screen = window->bounds();
    double left = std::max(frame.origin.x, screen.origin.x), top = std::max(frame.origin.y, screen.origin.y);
    double right = std::min(frame.origin.x + frame.width(), screen.origin.x + screen.width());
    double bottom = std::min(frame.origin.y + frame.size.height, screen.origin.y + screen.size.height);
    return Rect(left, top, std::max(0.0, right - left), std::max(0.0, bottom - top));
}

// How far a finger drags past an end, as a pull or a load-more does.
constexpr double kDragPastEnd = 120;

}  // namespace

ActionResult Shell::push(const std::string& payload) {
    Json userInfo = Json::parse(payload, nullptr, false);
    if (userInfo.is_discarded() || !userInfo.is_object())
        return ActionResult::failed("a push notification's payload is a JSON object, not '" + payload + "'");
    Application::shared().receiveRemoteNotification(userInfo);
    RunLoop::main().runUntilIdle();
    return ActionResult::done();
}

// The screen's back button, whatever draws it: the navigation's own, else the first
// left bar button of a screen that has somewhere to go back to (a pushed screen whose
// back button is its own, or the first screen of a presented navigation: its close
// button). A tab's first screen keeps its left button (the home page's weather).
ActionResult Shell::goBack() {
    ActionResult own = driver_.goBack();
    if (own.ok) return own;
    auto nav = shownNavigation();
    auto top = nav ? nav->topViewController() : nullptr;
    if (!top) return own;
    const auto& items = top->navigationItem().leftBarButtonItems();
    bool canLeave = nav->viewControllers().size() > 1 || nav->presentingViewController();
    if (!canLeave || items.empty()) return own;
    for (const auto& e : driver_.render().elements)
        if (e.kind == ScreenElement::Kind::BarButton && e.barItem == items.front())
            return driver_.tap(Driver::Target(e.number));
    return own;
}

// What the driver cannot drag may be a list (or a tile of one): the finger sets down
// on it and moves to `to`, and the content follows along the way the list scrolls.
ActionResult Shell::drag(const std::string& from, const std::string& to) {
    ActionResult dragged = driver_.drag(Driver::Target::parse(from), Driver::Target::parse(to));
    if (dragged.ok) return dragged;
    auto source = driver_.element(Driver::Target::parse(from));
    auto place = driver_.element(Driver::Target::parse(to));
    auto view = source ? source->view.lock() : nullptr;
    auto goal = place ? place->view.lock() : nullptr;
    auto* scroll = dynamic_cast<ScrollView*>(view.get());
    if (!scroll || !goal) return dragged;
    Rect start = shownPart(*scroll);
    if (source->kind == ScreenElement::Kind::Item)
        if (auto* collection = dynamic_cast<CollectionView*>(scroll))
            if (auto cell = collection->cellForItemAtIndexPath(source->indexPath)) start = shownPart(*cell);
    Rect end = shownPart(*goal);
    if (place->kind == ScreenElement::Kind::Item)
        if (auto* collection = dynamic_cast<CollectionView*>(goal.get()))
            if (auto cell = collection->cellForItemAtIndexPath(place->indexPath)) end = shownPart(*cell);
    double dx = end.midX() - start.midX(), dy = end.midY() - start.midY();
    bool sideways = scrollsSideways(*scroll);
    if (!scroll->scrollByUser(sideways ? -dx : 0, sideways ? 0 : -dy))
        return ActionResult::failed("[" + from + "] cannot be scrolled");
    return ActionResult::done();
}

// A sideways list (the home page's strip of categories) is dragged along its width:
// `more` past its far end, `pull` past its start. Other lists go to the driver.
ActionResult Shell::dragList(const std::string& target, bool towardEnd) {
    if (!target.empty()) {
        auto element = driver_.element(Driver::Target::parse(target));
        auto view = element ? element->view.lock() : nullptr;
        // A row of a sideways list stands for its list, as a finger on it drags the list.
        auto* scroll = dynamic_cast<ScrollView*>(view.get());
        if (!scroll && view) scroll = view->enclosing<ScrollView>();
        if (scroll && scrollsSideways(*scroll)) {
            // Measured against the part of the view the screen shows.
            double shown = shownPart(*scroll).width();
            double x = scroll->contentOffset().x;
            double end = scroll->contentSize().width + scroll->contentInset().right;
            double dx = towardEnd ? std::max(0.0, end - (x + shown)) + kDragPastEnd
                                  : -(x - scroll->minContentOffset().x + kDragPastEnd);
            if (!scroll->scrollByUser(dx, 0)) return ActionResult::failed("[" + target + "] cannot be scrolled");
            return ActionResult::done();
        }
    }
    Driver::Target t = target.empty() ? Driver::Target() : Driver::Target::parse(target);
    if (!towardEnd) return driver_.pull(t);
    // A list pages on by a screenful and loads more at its end, as a finger does; a page
    // that loads there is scrolled into view, as the finger's swing carries on.
    auto list = driver_.table(t);
    auto held = list ? list->view.lock() : nullptr;
    auto* scroll = dynamic_cast<ScrollView*>(held.get());
    const double before = scroll ? scroll->maxContentOffset().y : 0;
    ActionResult result = driver_.nextPage(t);
    if (!result.ok || !scroll || scroll->contentOffset().y < before - 0.5) return result;
    finishMoment();
    if (scroll->maxContentOffset().y > before + 0.5)
        scroll->setContentOffset({scroll->contentOffset().x,
                                  std::min(before + scroll->bounds().height() - scroll->contentInset().top -
                                               scroll->contentInset().bottom,
                                           scroll->maxContentOffset().y)});
    return result;
}

ActionResult Shell::openAttachmentDemo(const std::string& variant) {
    auto nav = shownNavigation();
    if (!nav) return {false, "no navigation screen to open the panel on"};
    SampleMedia::seedForAttachments();
    if (variant == "idcard") SampleIDCard::holdUpToCamera();
    nav->pushViewController(std::make_shared<AttachmentDemoViewController>(variant), true);
    return {true, ""};
}

ActionResult Shell::openScreen(const std::string& board, const std::string& identifier,
                               const std::vector<std::pair<std::string, std::string>>& values) {
    auto nav = shownNavigation();
    if (!nav) return {false, "no navigation screen to open it on"};
    Json given = Json::object();
    for (const auto& [key, value] : values) given[key] = value;
    auto screen = Navigator::make(board, identifier, given);
    if (!screen) return {false, "'" + identifier + "' (" + board + "): 此功能尚未開放"};
    nav->pushViewController(screen, true);
    return {true, ""};
}

bool Shell::execute(const Command& c) {
    using K = Command::Kind;
    ActionResult result;
    switch (c.kind) {
        case K::Empty: return true;
        case K::Invalid:
            err_ << c.error << "\n" << CommandParser::helpText() << std::flush;
            return false;
        case K::Help: out_ << CommandParser::helpText() << std::flush; return true;
        case K::Quit: quit_ = true; return true;
        case K::Show:
            if (c.text == "all") showAll_ = true;
            return true;
        case K::Tap: result = driver_.tap(Driver::Target::parse(c.target)); break;
        case K::Press: result = driver_.longPress(Driver::Target::parse(c.target)); break;
        case K::Drag: result = drag(c.target, c.text); break;
        case K::Type: result = typeReplacing(c.target, c.text); break;
        case K::Clear: result = driver_.clear(Driver::Target::parse(c.target)); break;
        case K::Return: result = driver_.pressReturn(Driver::Target::parse(c.target)); break;
        case K::Pick:
            result = c.text.empty() ? driver_.pickRow(Driver::Target::parse(c.target), c.number, c.component)
                                    : driver_.pickShown(Driver::Target::parse(c.target), c.text);
            break;
        case K::Swipe: result = driver_.swipeDelete(Driver::Target::parse(c.target)); break;
        case K::Back: result = goBack(); break;
        case K::Tab: result = tapShown(c.target, ScreenElement::Kind::Tab, "tab"); break;
        case K::Alert: result = tapShown(c.target, ScreenElement::Kind::AlertButton, "alert button"); break;
        case K::Pull: result = dragList(c.target, false); break;
        case K::More: result = dragList(c.target, true); break;
        case K::Wait: result = driver_.wait(c.seconds); break;
        case K::Gallery: result = openGallery(c.target); break;
        case K::Open: result = openScreen(c.target, c.text, c.values); break;
        case K::Attach: result = openAttachmentDemo(c.text); break;
        case K::Shake: result = driver_.shake(); break;
        case K::Push: result = push(c.text); break;
        case K::Background: result = driver_.background(c.seconds); break;
        case K::Suspend: result = driver_.suspend(c.seconds); break;
        case K::Network:
            Reachability::overrideStatus(c.number);
            // Offline, what is still sent goes unanswered.
            HttpClient::setOffline(c.number == Reachability::NotReachable);
            RunLoop::main().runUntilIdle();
            result = ActionResult::done();
            break;
        case K::Page: result = driver_.turnPage(Driver::Target::parse(c.target), c.number > 0); break;
        case K::Slide: result = driver_.slide(Driver::Target::parse(c.target), c.seconds); break;
        case K::Till: {
            const std::string code = tillCode(c.text);
            if (code.empty()) {
                result = ActionResult::failed("till: nothing on the screen follows " + c.text);
                break;
            }
            auto done = serverOperation_ ? serverOperation_("till", {c.target, code}) : std::nullopt;
            if (!done) {
                result = ActionResult::failed("till: only the built-in sandbox has a till");
                break;
            }
            out_ << *done << "\n";
            result = ActionResult::done();
            break;
        }
        case K::Hold:
            result = driver_.hold(Driver::Target::parse(c.target), c.seconds, c.number == 1, [this] { noteMediaTimes(); });
            break;
    }
    report(result);
    return result.ok;
}

std::string Shell::tillCode(const std::string& word) {
    // A caption ends with a colon, ASCII or full-width; anything else is the code itself.
    static const std::string kWideColon = "\xEF\xBC\x9A";
    const bool caption = (!word.empty() && word.back() == ':') ||
                         (word.size() >= kWideColon.size() && word.compare(word.size() - kWideColon.size(), kWideColon.size(), kWideColon) == 0);
    if (!caption) return word;
    const std::string screen = driver_.screen();
    const std::size_t at = screen.find(word);
    if (at == std::string::npos) return {};
    std::string code;
    for (std::size_t i = at + word.size(); i < screen.size() && std::isalnum(static_cast<unsigned char>(screen[i])); ++i)
        code += screen[i];
    return code;
}

ActionResult Shell::openGallery(const std::string& name) {
    // The launch screen gives way to the tab frame a few seconds in, and would take a
    // gallery shown over it along: the gallery waits for the frame.
    if (!launched()) driver_.wait(kLaunchWaitSeconds, launched);
    auto window = Application::shared().keyWindow();
    auto top = window ? window->rootViewController() : nullptr;
    if (!top) return ActionResult::failed("no screen to open the gallery over");
    while (top->presentedViewController()) top = top->presentedViewController()->shared_from_this();
    std::shared_ptr<ViewController> sample;
    if (!name.empty() && !(sample = WidgetGallery::make(name))) {
        std::string known;
        for (const auto& s : WidgetGallery::samples()) known += "\n  " + s.name;
        return ActionResult::failed("no widget '" + name + "'; the gallery has:" + known);
    }
    auto browser = WidgetGallery::makeBrowser();
    top->presentViewController(browser, false);
    if (sample)
        if (auto* nav = dynamic_cast<NavigationController*>(browser.get())) nav->pushViewController(sample, false);
    return ActionResult::done();
}

int Shell::runScript(std::istream& in) {
    show();
    std::string line;
    int number = 0;
    while (!quit_ && std::getline(in, line)) {
        ++number;
        Command c = CommandParser::parse(line);
        if (c.kind == Command::Kind::Empty) continue;
        out_ << "> " << echoed(line, c) << "\n";
        if (!execute(c)) {
            err_ << "hv: the script stopped at line " << number << ": " << echoed(line, c) << std::endl;
            return 1;
        }
        if (!quit_ && c.kind != Command::Kind::Help) show();
    }
    return 0;
}

int Shell::runInteractive() {
    interactive_ = true;
    TerminalMode keys(STDIN_FILENO);
    if (keys.active()) {
        std::lock_guard lock(status_->mutex);
        status_->holdLog = true;
    }
    LineEditor editor(kPrompt);
    show();
    out_ << kPrompt << std::flush;
    bool atEnd = false;
    auto& loop = RunLoop::main();
    // The loop sleeps until a key arrives, a timer is due or an answer is posted.
    WatchId watch = loop.watchReadable(STDIN_FILENO, [&] {
        char buffer[512];
        ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            atEnd = true;  // end of input
            return;
        }
        std::string_view bytes(buffer, static_cast<std::size_t>(n));
        // Without the terminal's line editing the shell echoes; from a pipe the
        // lines are only taken apart.
        std::string echo = editor.feed(bytes);
        if (keys.active()) out_ << echo << std::flush;
    });
    while (!quit_ && !atEnd) {
        loop.runOnce(Seconds(3600));
        loop.runUntilIdle();
        bool handled = false;
        while (!quit_) {
            auto line = editor.nextLine();
            if (!line) break;
            Command c = CommandParser::parse(*line);
            execute(c);
            if (!quit_ && c.kind != Command::Kind::Empty && c.kind != Command::Kind::Help &&
                c.kind != Command::Kind::Invalid)
                show();
            if (!quit_) out_ << kPrompt << std::flush;
            handled = true;
        }
        if (editor.atEnd()) atEnd = true;
        // What timers or answers changed is printed only between lines, never into
        // one being typed; what stayed the same is not printed again.
        if (handled || quit_ || atEnd || editor.typing()) continue;
        std::string log;
        {
            std::lock_guard lock(status_->mutex);
            log.swap(status_->heldLog);
        }
        if (!log.empty()) {
            out_ << "\r\x1b[K" << std::flush;
            std::fwrite(log.data(), 1, log.size(), stderr);
            std::fflush(stderr);
        }
        std::string screen = driver_.screen();
        if (screen != lastScreen_) {
            lastScreen_ = screen;
            out_ << "\r\x1b[K\n" << screen;
            printStatus();
            out_ << kPrompt << std::flush;
        } else if (!log.empty()) {
            out_ << kPrompt << std::flush;
        }
    }
    loop.unwatch(watch);
    {
        std::lock_guard lock(status_->mutex);
        status_->holdLog = false;
        std::fwrite(status_->heldLog.data(), 1, status_->heldLog.size(), stderr);
        status_->heldLog.clear();
    }
    if (keys.active() && !quit_) out_ << "\n" << std::flush;
    return 0;
}

}  // namespace hv::shell

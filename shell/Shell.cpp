#include "shell/Shell.h"

#include <poll.h>
#include <unistd.h>

#include <istream>
#include <ostream>

#include "platform/core/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "shell/AttachmentDemoViewController.h"
#include "ui/gallery/WidgetGallery.h"
#include "shell/CommandParser.h"
#include "shell/WidgetGallery2.h"

namespace hv::shell {

namespace {
constexpr double kSettleSeconds = 15;
}

Shell::Shell(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

void Shell::show() {
    driver_.settle(kSettleSeconds);
    lastScreen_ = driver_.screen();
    out_ << lastScreen_ << std::flush;
}

void Shell::report(const ActionResult& result) {
    if (!result.ok) err_ << "cannot: " << result.message << std::endl;
    else if (!result.message.empty()) err_ << "note: " << result.message << std::endl;
}

ActionResult Shell::openAttachmentDemo(const std::string& variant) {
    auto window = Application::shared().keyWindow();
    std::shared_ptr<ViewController> top = window ? window->rootViewController() : nullptr;
    while (top && top->presentedViewController()) top = top->presentedViewController()->shared_from_this();
    if (auto tabs = std::dynamic_pointer_cast<TabBarController>(top)) top = tabs->selectedViewController();
    auto nav = std::dynamic_pointer_cast<NavigationController>(top);
    if (!nav) return {false, "no navigation screen to open the panel on"};
    AttachmentDemoViewController::seedSampleMedia();
    nav->pushViewController(std::make_shared<AttachmentDemoViewController>(variant), true);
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
        case K::Show: return true;
        case K::Tap: result = driver_.tap(Driver::Target::parse(c.target)); break;
        case K::Press: result = driver_.longPress(Driver::Target::parse(c.target)); break;
        case K::Type: result = driver_.type(Driver::Target::parse(c.target), c.text); break;
        case K::Clear: result = driver_.clear(Driver::Target::parse(c.target)); break;
        case K::Return: result = driver_.pressReturn(Driver::Target::parse(c.target)); break;
        case K::Pick: result = driver_.pickRow(Driver::Target::parse(c.target), c.number, c.component); break;
        case K::Swipe: result = driver_.swipeDelete(Driver::Target::parse(c.target)); break;
        case K::Back: result = driver_.goBack(); break;
        case K::Tab: result = driver_.selectTab(static_cast<std::size_t>(c.number)); break;
        case K::Alert: {
            bool digits = c.target.size() < 6 && c.target.find_first_not_of("0123456789") == std::string::npos;
            result = digits ? driver_.tapAlertButton(std::stoi(c.target)) : driver_.tapAlertButton(c.target);
            break;
        }
        case K::Pull: result = c.target.empty() ? driver_.pull() : driver_.pull(Driver::Target::parse(c.target)); break;
        case K::More:
            result = c.target.empty() ? driver_.loadMore() : driver_.loadMore(Driver::Target::parse(c.target));
            break;
        case K::Wait: result = driver_.wait(c.seconds); break;
        case K::Gallery: result = openGallery(c.target); break;
        case K::Gallery2:
            result = openWidgetGallery2() ? ActionResult::done() : ActionResult::failed("no screen is showing");
            break;
        case K::Attach: result = openAttachmentDemo(c.text); break;
    }
    report(result);
    return result.ok;
}

ActionResult Shell::openGallery(const std::string& name) {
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
    while (!quit_ && std::getline(in, line)) {
        Command c = CommandParser::parse(line);
        if (c.kind == Command::Kind::Empty) continue;
        out_ << "> " << line << "\n";
        if (!execute(c)) return 1;
        if (!quit_ && c.kind != Command::Kind::Help) show();
    }
    return 0;
}

int Shell::runInteractive() {
    show();
    out_ << "> " << std::flush;
    std::string pending;
    auto& loop = RunLoop::main();
    while (!quit_) {
        pollfd fd{STDIN_FILENO, POLLIN, 0};
        int ready = ::poll(&fd, 1, 0);
        if (ready > 0 && (fd.revents & (POLLIN | POLLHUP))) {
            char buffer[512];
            ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (n <= 0) break;  // end of input
            pending.append(buffer, static_cast<std::size_t>(n));
            std::size_t eol;
            while (!quit_ && (eol = pending.find('\n')) != std::string::npos) {
                std::string line = pending.substr(0, eol);
                pending.erase(0, eol + 1);
                Command c = CommandParser::parse(line);
                execute(c);
                if (!quit_ && c.kind != Command::Kind::Empty && c.kind != Command::Kind::Help &&
                    c.kind != Command::Kind::Invalid)
                    show();
                if (!quit_) out_ << "> " << std::flush;
            }
            continue;
        }
        // Turn the loop a little while waiting for keys; reprint what timers changed.
        if (loop.runOnce(Seconds(0.05))) {
            loop.runUntilIdle();
            std::string screen = driver_.screen();
            if (screen != lastScreen_) {
                lastScreen_ = screen;
                out_ << "\n" << screen << "> " << std::flush;
            }
        }
    }
    return 0;
}

}  // namespace hv::shell

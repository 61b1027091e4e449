/*
 * Turns one typed line into a Command without keeping any state between lines. The first word
 * picks the verb, and each verb's branch cuts the remainder into the fields it needs. Only the
 * form of the line is checked here, not whether an element, screen or picker row exists. Bad input
 * comes back as an Invalid command carrying a usage text. The pieces are views into the caller's
 * line until they are copied into the Command, so the result does not depend on that line.
 */
#include "shell/CommandParser.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace hv::shell {

namespace {

// Returns a narrower view of the same characters, without copying. The casts matter for Chinese
// text: its UTF-8 bytes can be negative as plain char, and isspace is undefined for such values.
std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Splits off the first word; `rest` keeps the remainder with its inner spacing.
std::string_view firstWord(std::string_view s, std::string_view& rest) {
    // `s` is a copy of the view, so a caller may pass the same variable as input and as `rest`, as
    // the loop for "open" does.
    s = trim(s);
    std::size_t end = 0;
    while (end < s.size() && !std::isspace(static_cast<unsigned char>(s[end]))) ++end;
    // For "type 3 a  b" the first word is "type" and the rest "3 a  b"; the two spaces inside the
    // text survive. With one word or none, the rest is empty.
    rest = trim(s.substr(end));
    return s.substr(0, end);
}

bool toInt(std::string_view s, int& out) {
    if (s.empty()) return false;
    // The whole text must be a number: "12a" fails, and so do "+5" and a value too large for int.
    // On "12a" `out` has already been set to 12, so a caller must not use it after a failure.
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && ptr == s.data() + s.size();
}

Command invalid(std::string message) {
    Command c;
    c.kind = Command::Kind::Invalid;
    c.error = std::move(message);
    return c;
}

}  // namespace

// Written by hand beside parse(): a verb added or changed there needs its lines here too.
const char* CommandParser::helpText() {
    return "commands:\n"
           "  tap N|TEXT          tap element N of the screen, or the element showing TEXT\n"
           "                      (or, when no element shows all of it, the one element showing part of it);\n"
           "                      TEXT in ROW: the element showing TEXT in the list row showing ROW\n"
           "  press N|TEXT        hold a finger on element N (a long press)\n"
           "  drag N M            drag element N onto the place of element M (a list: its content\n"
           "                      follows the finger)\n"
           "  type N TEXT         type TEXT into field N, in place of what it holds\n"
           "  clear N             empty field N\n"
           "  return N            press the return key in field N\n"
           "  pick N ROW [COMP]   pick ROW of picker N (in component COMP, default 0)\n"
           "  pick N TITLE        pick the row of picker N that shows TITLE\n"
           "  pick N DATE [TIME]  set date picker N (2016-12-31 20:00, 2016-12-31 or 20:00)\n"
           "  swipe N             swipe-delete row N; on a photo, the next one\n"
           "  page N next|previous  swipe the paging strip that holds element N a page on or back\n"
           "  slide N VALUE       drag slider N to VALUE and let go\n"
           "  hold N SECONDS [off]  hold button N, then lift the finger (or slide it off)\n"
           "  shake               shake the phone\n"
           "  push JSON           a push notification arrives with that payload ({\"aps\":{\"badge\":3}})\n"
           "  background SECONDS  leave the app (home button) for SECONDS, then come back to it\n"
           "  suspend SECONDS     leave the app and let the phone suspend it for SECONDS (its timers\n"
           "                      stand still, the server's clock runs on), then come back to it\n"
           "  network off|mobile|wifi  the phone's network from now on (default wifi)\n"
           "  till pay|use|refund CODE  the sandbox's shop till pays, uses or refunds the order of\n"
           "                      payment number CODE; a CODE ending in a colon is a caption: the\n"
           "                      number that follows it on the screen (till pay 消費碼：)\n"
           "  back                press the screen's back button (the navigation's, or its own)\n"
           "  tab N|TITLE         select the tab numbered N on the screen, or titled TITLE\n"
           "  alert N|TITLE       press the alert button numbered N on the screen, or titled TITLE\n"
           "  pull [N]            pull table N (default: the first) to refresh\n"
           "  more [N]            scroll table N (a row of it, default: the first) on by a screenful;\n"
           "                      at its end, load more (a sideways list: past its far side)\n"
           "  wait SECONDS        let the app run that long\n"
           "  gallery [NAME]      show the shared widgets with sample data (or widget NAME), once the\n"
           "                      launch is over\n"
           "  attach [image|file|new|idcard]  open an attachment panel on the sandbox (sample album,\n"
           "                      camera and Documents files are put in place; idcard: a new group\n"
           "                      with the ID-card entry, the camera showing a sample card)\n"
           "  open BOARD ID [KEY=VALUE...]  push the registered screen ID of storyboard BOARD\n"
           "                      (for screens that no other screen opens), handing it the values\n"
           "  show [all]          print the screen again (all: every row of every list)\n"
           "  help                this text\n"
           "  quit                leave\n";
}

Command CommandParser::parse(std::string_view line) {
    std::string_view rest;
    std::string_view verb = firstWord(line, rest);
    Command c;
    // A blank line or one starting with "#" is the default command, of kind Empty, and not an
    // error.
    if (verb.empty() || verb.front() == '#') return c;

    // The whole remainder is the target, spaces included, so "tap A B" looks for the text "A B".
    // These verbs cannot take a further argument for that reason.
    auto needTarget = [&](Command::Kind kind, const char* usage) {
        if (rest.empty()) return invalid(std::string("usage: ") + usage);
        Command t;
        t.kind = kind;
        t.target = std::string(rest);
        return t;
    };
    // Refuses extra words instead of ignoring them, so "back 2" is reported and does not act as
    // "back".
    auto noArgs = [&](Command::Kind kind) {
        if (!rest.empty()) return invalid("'" + std::string(verb) + "' takes no arguments");
        Command t;
        t.kind = kind;
        return t;
    };

    if (verb == "tap") return needTarget(Command::Kind::Tap, "tap N|TEXT");
    if (verb == "press") return needTarget(Command::Kind::Press, "press N|TEXT");
    if (verb == "clear") return needTarget(Command::Kind::Clear, "clear N");
    if (verb == "return") return needTarget(Command::Kind::Return, "return N");
    if (verb == "swipe") return needTarget(Command::Kind::Swipe, "swipe N");
    if (verb == "alert") return needTarget(Command::Kind::Alert, "alert N|TITLE");
    if (verb == "tab") return needTarget(Command::Kind::Tab, "tab N|TITLE");
    if (verb == "back") return noArgs(Command::Kind::Back);
    if (verb == "shake") return noArgs(Command::Kind::Shake);
    // The payload is passed on as typed; whether it is valid JSON is not checked here.
    if (verb == "push") {
        if (rest.empty()) return invalid("usage: push JSON");
        c.kind = Command::Kind::Push;
        c.text = std::string(rest);
        return c;
    }
    if (verb == "network") {
        const std::string way(rest);
        // Compared with the whole remainder, so a second word after a valid one is refused too.
        // After this check the last case below can only be "wifi".
        if (way != "off" && way != "mobile" && way != "wifi") return invalid("usage: network off|mobile|wifi");
        c.kind = Command::Kind::Network;
        c.number = way == "off" ? 0 : way == "mobile" ? 1 : 2;
        return c;
    }
    if (verb == "till") {
        std::string_view after, extra;
        std::string_view act = firstWord(rest, after);
        std::string_view code = firstWord(after, extra);
        // Exactly two words are accepted: an empty code and anything behind the code both give the
        // usage text.
        if ((act != "pay" && act != "use" && act != "refund") || code.empty() || !extra.empty())
            return invalid("usage: till pay|use|refund CODE");
        c.kind = Command::Kind::Till;
        c.target = std::string(act);
        c.text = std::string(code);
        return c;
    }
    if (verb == "page") {
        // The way is the last word; the element before it may be a text of several words.
        const std::size_t cut = rest.find_last_of(" \t");
        // For "page 3 next" the cut is the space before "next", leaving "3" as the element. With a
        // single word there is no cut and the target stays empty, so "page next" is refused.
        std::string_view way = cut == std::string_view::npos ? rest : rest.substr(cut + 1);
        std::string_view target = cut == std::string_view::npos ? std::string_view() : trim(rest.substr(0, cut));
        if (target.empty() || (way != "next" && way != "previous")) return invalid("usage: page N next|previous");
        c.kind = Command::Kind::Page;
        c.target = std::string(target);
        c.number = way == "next" ? 1 : -1;
        return c;
    }
    if (verb == "slide") {
        std::string_view valueText;
        std::string_view target = firstWord(rest, valueText);
        // strtod needs a terminated string, which a view does not promise, hence the copy.
        std::string text(valueText);
        char* end = nullptr;
        const double value = text.empty() ? 0 : std::strtod(text.c_str(), &end);
        // The test for empty text must come before *end, as `end` is still null then. A character
        // left over, as in "0.5x", refuses the line, and isfinite turns away "inf" and "nan",
        // which strtod reads as numbers. Negative values are allowed.
        if (target.empty() || text.empty() || *end || !std::isfinite(value)) return invalid("usage: slide N VALUE");
        c.kind = Command::Kind::Slide;
        c.target = std::string(target);
        // The slider's value travels in the field that other verbs use for a duration.
        c.seconds = value;
        return c;
    }
    if (verb == "hold") {
        std::string_view after;
        std::string_view target = firstWord(rest, after);
        std::string_view way;
        // Unlike "slide", only the next word is the number, because "off" may follow; `way`
        // receives all that is left, so "off now" is refused.
        std::string text(firstWord(after, way));
        char* end = nullptr;
        const double seconds = text.empty() ? 0 : std::strtod(text.c_str(), &end);
        // The empty check again guards the null `end`. Zero seconds is accepted, a negative time
        // is not.
        if (target.empty() || text.empty() || *end || !std::isfinite(seconds) || seconds < 0 ||
            (!way.empty() && way != "off"))
            return invalid("usage: hold N SECONDS [off]");
        c.kind = Command::Kind::Hold;
        c.target = std::string(target);
        c.seconds = seconds;
        c.number = way == "off" ? 1 : 0;
        return c;
    }
    if (verb == "show") {
        // The text stays empty for a plain "show", which is how it differs from "show all".
        if (!rest.empty() && rest != "all") return invalid("usage: show [all]");
        c.kind = Command::Kind::Show;
        c.text = std::string(rest);
        return c;
    }
    if (verb == "help") return noArgs(Command::Kind::Help);
    if (verb == "quit" || verb == "exit") return noArgs(Command::Kind::Quit);
    // The name is optional and may have several words; an empty target means none was given.
    if (verb == "gallery") {
        c.kind = Command::Kind::Gallery;
        c.target = std::string(rest);
        return c;
    }
    // The table is optional for both verbs, so an empty target is valid and no usage text exists.
    if (verb == "pull" || verb == "more") {
        c.kind = verb == "pull" ? Command::Kind::Pull : Command::Kind::More;
        c.target = std::string(rest);
        return c;
    }
    if (verb == "open") {
        std::string_view after;
        std::string_view board = firstWord(rest, after);
        std::string_view more;
        std::string_view id = firstWord(after, more);
        if (board.empty() || id.empty()) return invalid("usage: open BOARD ID [KEY=VALUE...]");
        while (!more.empty()) {
            // Takes one word off the front of `more` each time, so the loop ends when the line is
            // used up. A value cannot contain spaces.
            std::string_view word = firstWord(more, more);
            auto equals = word.find('=');
            // The key must not be empty, but the value may be: "a=" gives an empty value and "=b"
            // is refused. The split is at the first "=", so "a=b=c" gives key "a" and value "b=c".
            // Repeated keys are all kept, in the order typed.
            if (equals == std::string_view::npos || equals == 0) return invalid("usage: open BOARD ID [KEY=VALUE...]");
            c.values.emplace_back(std::string(word.substr(0, equals)), std::string(word.substr(equals + 1)));
        }
        c.kind = Command::Kind::Open;
        c.target = std::string(board);
        c.text = std::string(id);
        return c;
    }
    if (verb == "drag") {
        std::string_view to;
        // The dragged element is a single word, while the place to drop it is the whole remainder
        // and may be a text with spaces.
        std::string_view from = firstWord(rest, to);
        if (from.empty() || to.empty()) return invalid("usage: drag N M");
        c.kind = Command::Kind::Drag;
        c.target = std::string(from);
        c.text = std::string(to);
        return c;
    }
    if (verb == "type") {
        std::string_view text;
        std::string_view target = firstWord(rest, text);
        // Empty text is refused; emptying a field is the job of "clear".
        if (target.empty() || text.empty()) return invalid("usage: type N TEXT");
        c.kind = Command::Kind::Type;
        c.target = std::string(target);
        c.text = std::string(text);
        return c;
    }
    if (verb == "pick") {
        std::string_view after, afterRow;
        std::string_view target = firstWord(rest, after);
        std::string_view row = firstWord(after, afterRow);
        // Filled in before the checks. The refusals below return a new command from invalid(), so
        // nothing set here leaks into them.
        c.kind = Command::Kind::Pick;
        c.target = std::string(target);
        // A date or a time for a date picker: "2016-12-31 20:00", "2016-12-31", "20:00".
        if (!target.empty() && !row.empty() && row.find_first_of("-:") != std::string_view::npos) {
            // Takes `after` and not `row`, to keep the time behind the date: "pick 2 2016-12-31
            // 20:00" gives the text "2016-12-31 20:00". This test comes before the number test,
            // which could not read such a word.
            c.text = std::string(after);
            return c;
        }
        if (target.empty() || row.empty()) return invalid("usage: pick N ROW [COMPONENT], or pick N DATE [TIME]");
        // A row by what it shows ("pick 開戶銀行 中國銀行"), when not by its place.
        if (!toInt(row, c.number)) {
            // Undoes what a failed toInt may have left: a title such as "3rd floor" has already
            // put 3 into the number. The title is the whole remainder, so it may contain spaces.
            c.number = 0;
            c.text = std::string(after);
            return c;
        }
        // A second number is the component and must be the last word: "pick 2 3 1" means row 3 in
        // component 1, while "pick 2 3 x" is refused. Left out, the component stays 0.
        if (c.number < 0 || (!afterRow.empty() && (!toInt(afterRow, c.component) || c.component < 0)))
            return invalid("usage: pick N ROW [COMPONENT], or pick N DATE [TIME]");
        // A number alone is first what a row shows (a wheel of counts), else a row's place.
        if (afterRow.empty()) c.text = std::string(row);
        return c;
    }
    if (verb == "attach") {
        if (!rest.empty() && rest != "image" && rest != "file" && rest != "new" && rest != "idcard")
            return invalid("usage: attach [image|file|new|idcard]");
        c.kind = Command::Kind::Attach;
        // The default variant is filled in here, so the command always names one.
        c.text = rest.empty() ? "image" : std::string(rest);
        return c;
    }
    if (verb == "background" || verb == "suspend") {
        std::string text(rest);
        char* end = nullptr;
        // An empty argument is refused by its own test; the -1 only gives `seconds` a value then.
        // "background 0" is accepted.
        double seconds = text.empty() ? -1 : std::strtod(text.c_str(), &end);
        // Both verbs share this branch and differ only in kind, so the usage text is built from
        // the verb typed.
        if (text.empty() || *end || !std::isfinite(seconds) || seconds < 0)
            return invalid("usage: " + std::string(verb) + " SECONDS");
        c.kind = verb == "suspend" ? Command::Kind::Suspend : Command::Kind::Background;
        c.seconds = seconds;
        return c;
    }
    if (verb == "wait") {
        std::string text(rest);
        char* end = nullptr;
        double seconds = text.empty() ? -1 : std::strtod(text.c_str(), &end);
        // The same rules as for "background": a finite number from 0 up with nothing behind it, so
        // "wait 2s" is refused.
        if (text.empty() || *end || !std::isfinite(seconds) || seconds < 0) return invalid("usage: wait SECONDS");
        c.kind = Command::Kind::Wait;
        c.seconds = seconds;
        return c;
    }
    // Verbs are compared exactly, in lower case, so "Tap" ends here as well.
    return invalid("unknown command '" + std::string(verb) + "'");
}

}  // namespace hv::shell

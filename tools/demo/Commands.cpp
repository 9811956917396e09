/*
 * Turns one line of the demo's control input into a Command. Anything after '#' is dropped, the
 * rest is split on spaces and tabs, and the first word chooses the command, whose argument count
 * and values are then checked. Every rejection comes back as a Command of kind Invalid carrying a
 * message for the operator, while a blank or comment-only line gives a default Command rather than
 * an error. The fault table serves both parsing and faultName, so the names agree in both
 * directions.
 */
#include "tools/demo/Commands.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <utility>
#include <vector>

namespace demo {
namespace {

// The text of the unknown-fault error in parseCommand lists these words separately, so an entry
// added here also belongs there.
constexpr std::array<std::pair<std::string_view, FaultChoice>, 6> kFaults{{
    {"none", FaultChoice::None},
    {"busy", FaultChoice::Busy},
    {"never-leaves", FaultChoice::NeverLeaves},
    {"never-returns", FaultChoice::NeverReturns},
    {"unplug-mid", FaultChoice::UnplugMid},
    {"never-off", FaultChoice::NeverOff},
}};

// Runs of spaces and tabs separate words and leading or trailing ones are skipped: "  fault\t2
// busy " gives "fault", "2", "busy". The views point into line and live only as long as its
// characters do.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            ++i;
        }
        if (i > start) {
            out.push_back(line.substr(start, i - start));
        }
    }
    return out;
}

template <typename T>
std::optional<T> number(std::string_view text) {
    T value{};
    // The whole text must be consumed: "12x", " 12" and "+12" are rejected, "-1" fails for an
    // unsigned T, and a value too large for T fails with result_out_of_range.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Model and serial go into the printer's IEEE 1284 id, where ";" and ":" delimit the fields.
bool validName(std::string_view text) {
    // c > ' ' excludes space and control characters, c < 0x7F excludes DEL; bytes of 0x80 and
    // above fail one test or the other whether char is signed or not.
    return !text.empty() && text.size() <= kMaxNameChars &&
           std::all_of(text.begin(), text.end(),
                       [](char c) { return c > ' ' && c < 0x7F && c != ';' && c != ':'; });
}

Command invalid(std::string error) {
    Command c;
    c.kind = Command::Kind::Invalid;
    c.error = std::move(error);
    return c;
}

Command printerCommand(Command::Kind kind, const std::vector<std::string_view>& w,
                       std::size_t expectedWords) {
    if (w.size() != expectedWords) {
        // w[0] is always the verb, since parseCommand returns before this on an empty line; "fault
        // 2" gives "usage: fault N FAULT  (see help)".
        return invalid("usage: " + std::string(w[0]) + " N" +
                       (kind == Command::Kind::Fault ? " FAULT" : "") + "  (see help)");
    }
    const auto n = number<std::size_t>(w[1]);
    // Printers are numbered from 1, so "0" is refused like "abc".
    if (!n || *n == 0) {
        return invalid("not a printer number: " + std::string(w[1]) + " (see list)");
    }
    Command c;
    c.kind = kind;
    c.printer = *n;
    return c;
}

}  // namespace

std::string_view faultName(FaultChoice fault) {
    for (const auto& [name, value] : kFaults) {
        if (value == fault) {
            return name;
        }
    }
    return "?";
}

Command parseCommand(std::string_view line) {
    // A '#' starts a comment even inside a word: "plug a#b" is read as "plug a".
    if (const auto hash = line.find('#'); hash != std::string_view::npos) {
        line = line.substr(0, hash);
    }
    const std::vector<std::string_view> w = words(line);
    if (w.empty()) {
        return {};
    }
    const std::string_view verb = w[0];
    // Checked before dispatch, so "list 2" or "quit now" is refused instead of silently ignoring
    // the extra word.
    if ((verb == "help" || verb == "?" || verb == "list" || verb == "quit" || verb == "exit") &&
        w.size() > 1) {
        return invalid(std::string(verb) + " takes no arguments");
    }
    Command c;
    if (verb == "help" || verb == "?") {
        c.kind = Command::Kind::Help;
    } else if (verb == "list") {
        c.kind = Command::Kind::List;
    } else if (verb == "quit" || verb == "exit") {
        c.kind = Command::Kind::Quit;
    } else if (verb == "plug") {
        // plug takes zero, one or two arguments; one left out keeps the Command's default model or
        // serial.
        if (w.size() > 3) {
            return invalid("usage: plug [MODEL|MANUFACTURER/MODEL|other] [SERIAL]");
        }
        c.kind = Command::Kind::Plug;
        if (w.size() > 1) {
            const std::string_view model = w[1];
            const auto slash = model.find('/');
            // Only the first slash splits: "Acme/X1" checks "Acme" and "X1", "/X1" fails on the
            // empty manufacturer, and "a/b/c" checks "a" and "b/c". The model is stored whole,
            // slash included.
            const bool ok =
                slash == std::string_view::npos
                    ? validName(model)
                    : validName(model.substr(0, slash)) && validName(model.substr(slash + 1));
            if (!ok) {
                return invalid("not a model name: " + std::string(model) +
                               " (up to 32 printable characters, no ';' or ':')");
            }
            c.model = model;
        }
        if (w.size() > 2) {
            if (!validName(w[2])) {
                return invalid("not a serial number: " + std::string(w[2]) +
                               " (up to 32 printable characters, no ';' or ':')");
            }
            c.serial = w[2];
        }
    } else if (verb == "unplug") {
        return printerCommand(Command::Kind::Unplug, w, 2);
    } else if (verb == "replug") {
        return printerCommand(Command::Kind::Replug, w, 2);
    } else if (verb == "hold") {
        return printerCommand(Command::Kind::Hold, w, 2);
    } else if (verb == "release") {
        return printerCommand(Command::Kind::Release, w, 2);
    } else if (verb == "fault") {
        c = printerCommand(Command::Kind::Fault, w, 3);
        // printerCommand returns an Invalid command for a wrong word count or a bad number, which
        // is passed on unchanged.
        if (c.kind != Command::Kind::Fault) {
            return c;
        }
        // The match is exact and case-sensitive, so "Busy" is unknown; "none" is accepted like any
        // other entry.
        const auto it = std::find_if(kFaults.begin(), kFaults.end(),
                                     [&](const auto& f) { return f.first == w[2]; });
        if (it == kFaults.end()) {
            return invalid("unknown fault: " + std::string(w[2]) +
                           " (busy, never-leaves, never-returns, unplug-mid, never-off, none)");
        }
        c.fault = it->second;
    } else if (verb == "sleep") {
        // Exactly one argument is required, else ms stays empty and the usage text is returned;
        // the unsigned parse refuses negative values, and 600000 ms is ten minutes.
        const auto ms = w.size() == 2 ? number<std::uint32_t>(w[1]) : std::nullopt;
        if (!ms || *ms > 600'000) {
            return invalid("usage: sleep MS  (at most 600000)");
        }
        c.kind = Command::Kind::Sleep;
        c.ms = *ms;
    } else {
        return invalid("unknown command: " + std::string(verb) + " (type help)");
    }
    return c;
}

std::string_view helpText() {
    return "Commands (printers are numbered as `list` shows them):\n"
           "  list                       the virtual printers and what each has seen\n"
           "  plug [MODEL] [SERIAL]      plug in a new printer: this build's product by default,\n"
           "                             `other` for another model, or MODEL / MANUFACTURER/MODEL\n"
           "  unplug N                   pull printer N out\n"
           "  replug N                   plug printer N in again (new USB address, same lp node\n"
           "                             if free); a printer on the bus is pulled out first\n"
           "  fault N FAULT              make printer N misbehave from now on:\n"
           "                               busy           reports state 2, accepts no command\n"
           "                               never-leaves   stays in normal mode after the switch\n"
           "                               never-returns  leaves for flash mode, never comes back\n"
           "                               unplug-mid     pulled out halfway through the package\n"
           "                               never-off      keeps its flash-mode device afterwards\n"
           "                               none           behaves again\n"
           "  hold N                     another program opens printer N's node and keeps it\n"
           "                             open (usblp admits one open at a time: to the utility\n"
           "                             it is busy, still there)\n"
           "  release N                  that program lets go of it\n"
           "  sleep MS                   let the next command wait (for scripts)\n"
           "  help                       this text\n"
           "  quit                       close the utility and remove the virtual printers\n";
}

}  // namespace demo

#include "app/PrinterStory.h"

namespace app {

bool StoryEntry::isFailure() const {
    switch (event) {
        case Event::SwitchDone:
        case Event::SendDone:
        case Event::Completed:
            return false;
        default:
            return true;
    }
}

namespace {

StoryEntry Entry(int step, StoryEntry::Event event) {
    StoryEntry entry;
    entry.step = step;
    entry.event = event;
    return entry;
}

}  // namespace

StoryEntry FlashModeSwitchEntry(const FlashModeSwitchResult& result, bool switched) {
    using Event = StoryEntry::Event;
    if (result.commandSent) {
        StoryEntry entry = Entry(1, switched ? Event::SwitchDone : Event::SwitchStayed);
        entry.seconds = result.seconds;
        return entry;
    }
    using Outcome = CommandGateResult::Outcome;
    Event event = Event::SwitchNotWritten;
    switch (result.gate.outcome) {
        case Outcome::NotOpened:
            event = Event::SwitchNotOpened;
            break;
        case Outcome::NoState:
            event = Event::SwitchNoState;
            break;
        case Outcome::Refused:
            event = Event::SwitchRefused;
            break;
        case Outcome::NotWritten:
        case Outcome::Written:
            event = Event::SwitchNotWritten;
            break;
    }
    StoryEntry entry = Entry(1, event);
    entry.stateCode = result.gate.stateCode;
    entry.error = result.gate.error.message;
    return entry;
}

StoryEntry UnlinkedEntry(bool reachedFlashMode, const LinkFinding& link) {
    using Event = StoryEntry::Event;
    if (!reachedFlashMode) {
        return Entry(2, Event::SendSkipped);
    }
    switch (link.kind) {
        case LinkFinding::Kind::NoSerialNumber:
            return Entry(2, Event::NoSerialNumber);
        case LinkFinding::Kind::SharedSerial: {
            StoryEntry entry = Entry(2, Event::SharedSerial);
            entry.count = link.count;
            return entry;
        }
        case LinkFinding::Kind::NoDevice:
        case LinkFinding::Kind::Linked:
            break;
    }
    return Entry(2, Event::NoFlashModeDevice);
}

StoryEntry TransferEntry(const firmware::TransferReport& report) {
    using Event = StoryEntry::Event;
    using Outcome = firmware::TransferReport::Outcome;
    Event event = Event::SendFailed;
    switch (report.outcome) {
        case Outcome::Sent:
            event = Event::SendDone;
            break;
        case Outcome::PackageUnavailable:
            event = Event::PackageUnavailable;
            break;
        case Outcome::NotOpened:
            event = Event::SendNotOpened;
            break;
        case Outcome::WriteFailed:
        case Outcome::Unexpected:
            event = Event::SendFailed;
            break;
    }
    StoryEntry entry = Entry(2, event);
    entry.sent = report.sent;
    entry.total = report.total;
    entry.error = report.error.message;
    return entry;
}

StoryEntry CompletionEntry(bool waited, bool left, std::uint32_t seconds) {
    using Event = StoryEntry::Event;
    if (!waited) {
        return Entry(3, Event::WaitSkipped);
    }
    StoryEntry entry = Entry(3, left ? Event::Completed : Event::StillReachable);
    entry.seconds = seconds;
    return entry;
}

}  // namespace app

/*
 * Turns what each step's layer reported into one StoryEntry of a printer's story: its step number,
 * its event, and the numbers or system text that event carries. Outcomes of other layers become
 * events through tables indexed by the outcome's enum value, so each table must keep that enum's
 * order, and a value past a table's end falls back to a failure event.
 */
#include "app/PrinterStory.h"

#include <cstddef>
#include <iterator>

namespace app {

// Only SwitchDone, SendDone and Completed are successes; SwitchStayed, SendSkipped and WaitSkipped
// count as failures too.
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

// The other fields keep their defaults: stateCode -1, counts zero, strings empty.
StoryEntry Entry(int step, StoryEntry::Event event) {
    StoryEntry entry;
    entry.step = step;
    entry.event = event;
    return entry;
}

}  // namespace

StoryEntry FlashModeSwitchEntry(const FlashModeSwitchResult& result, bool switched) {
    using Event = StoryEntry::Event;
    // A sent command copies no gate fields; its event rests on the caller's `switched`, not on
    // result.leftTheBus.
    if (result.commandSent) {
        StoryEntry entry = Entry(1, switched ? Event::SwitchDone : Event::SwitchStayed);
        entry.seconds = result.seconds;
        return entry;
    }
    // By CommandGateResult::Outcome, in its order: a command not sent though the gate says
    // "written" can only have failed on its way out.
    static constexpr Event kByGateOutcome[] = {Event::SwitchNotWritten, Event::SwitchNotOpened,
                                               Event::SwitchNoState, Event::SwitchRefused,
                                               Event::SwitchNotWritten};
    // Gate outcome 3 gives SwitchRefused; a value of 7, past the five entries, gives
    // SwitchNotWritten.
    const auto outcome = static_cast<std::size_t>(result.gate.outcome);
    const Event event =
        outcome < std::size(kByGateOutcome) ? kByGateOutcome[outcome] : Event::SwitchNotWritten;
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
    // NoDevice and Linked both end as NoFlashModeDevice below.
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
    // By TransferReport::Outcome, in its order.
    static constexpr Event kByTransferOutcome[] = {Event::SendDone, Event::PackageUnavailable,
                                                   Event::SendNotOpened, Event::SendFailed,
                                                   Event::SendFailed};
    // Outcome values 3 and 4 both give SendFailed, as does any value past the table.
    const auto outcome = static_cast<std::size_t>(report.outcome);
    const Event event =
        outcome < std::size(kByTransferOutcome) ? kByTransferOutcome[outcome] : Event::SendFailed;
    StoryEntry entry = Entry(2, event);
    entry.sent = report.sent;
    entry.total = report.total;
    entry.error = report.error.message;
    return entry;
}

StoryEntry CompletionEntry(const CompletionWaitResult& result) {
    using Event = StoryEntry::Event;
    // By PresenceFinding::Kind, in its order.
    static constexpr Event kByFinding[] = {Event::Completed,      Event::StillReachable,
                                           Event::StillHeld,      Event::StillRefused,
                                           Event::NotSeenLeaving, Event::BackInFlashMode};
    const auto kind = static_cast<std::size_t>(result.last.kind);
    Event event = kind < std::size(kByFinding) ? kByFinding[kind] : Event::NotSeenLeaving;
    // A result left at its defaults (gone false, last.kind Gone, index 0) would map to Completed;
    // this turns it into NotSeenLeaving.
    if (!result.gone && event == Event::Completed) {
        event = Event::NotSeenLeaving;  // never a completion the verdict did not give
    }
    StoryEntry entry = Entry(3, event);
    entry.seconds = result.seconds;
    entry.error = result.last.error.message;
    // last.path is filled only by a BackInFlashMode finding, so foundAt stays empty otherwise.
    entry.foundAt = result.last.path;
    return entry;
}

StoryEntry WaitSkippedEntry() {
    return Entry(3, StoryEntry::Event::WaitSkipped);
}

}  // namespace app

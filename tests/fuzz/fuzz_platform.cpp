/*
 * Implements the scripted platform. SplitRecords cuts the fuzz input into id replies, and
 * listPrinterInterfaces lists interfacePaths through a ScriptedList. openDevice returns a
 * ScriptedDevice that passes every id query back to answerIdQuery on its owner. All devices share
 * one reply cursor, so the order of queries, not the device asked, decides which reply each query
 * gets.
 */
#include "tests/fuzz/fuzz_platform.h"

#include <algorithm>

namespace zzfuzz {

// Always returns at least one record. For example, "a\n\x1eb" gives "a" and "b", while "a\n\x1e"
// gives "a" and an empty record, which answerIdQuery treats as a failed request.
std::vector<std::string_view> SplitRecords(std::string_view input) {
    std::vector<std::string_view> records;
    while (true) {
        const std::size_t at = input.find(kRecordSeparator);
        records.push_back(input.substr(0, at));
        if (at == std::string_view::npos) {
            return records;
        }
        input.remove_prefix(at + kRecordSeparator.size());
    }
}

namespace {

class ScriptedList : public platform::InterfaceList {
public:
    explicit ScriptedList(const std::vector<std::u16string>& paths) : paths_(paths) {}

    Entry pathAt(std::size_t index, std::span<char16_t> out) override {
        if (index >= paths_.size()) {
            return Entry::NoMore;
        }
        const std::u16string& path = paths_[index];
        // An empty path is reported as Unavailable; only an index past the end gives NoMore.
        if (path.empty()) {
            return Entry::Unavailable;
        }
        // A careless platform: fills what fits and terminates only when there is room left.
        const std::size_t n = std::min(path.size(), out.size());
        std::copy_n(path.begin(), n, out.begin());
        // A path at least as long as the span fills it with no terminator, so the caller must
        // bound the string itself.
        if (n < out.size()) {
            out[n] = 0;
        }
        return Entry::Ok;
    }

private:
    // Refers to the platform's interfacePaths, so the platform must outlive the list.
    const std::vector<std::u16string>& paths_;
};

class ScriptedDevice : public platform::Device {
public:
    explicit ScriptedDevice(ScriptedPlatform& owner) : owner_(owner) {}

    bool writeAll(std::span<const std::uint8_t> bytes, platform::Error*) override {
        owner_.writes.emplace_back(bytes.begin(), bytes.end());
        return true;
    }
    std::ptrdiff_t readSome(std::span<std::uint8_t> out, platform::Error*) override {
        // Reads drain readable; once it is empty, every read returns 0.
        const std::size_t n = std::min(out.size(), owner_.readable.size());
        std::copy_n(owner_.readable.begin(), n, out.begin());
        owner_.readable.erase(0, n);
        return static_cast<std::ptrdiff_t>(n);
    }
    std::ptrdiff_t queryDeviceId(std::span<std::uint8_t> out, platform::Error*) override {
        return owner_.answerIdQuery(out);
    }
    bool flush(platform::Error*) override { return true; }

private:
    ScriptedPlatform& owner_;
};

}  // namespace

ScriptedPlatform::ScriptedPlatform() {
    // Error boxes are counted, never shown: a fuzzer runs millions of inputs.
    setErrorBoxHook([this](std::u16string_view, std::u16string_view) { ++errorBoxes; });
}

std::unique_ptr<platform::InterfaceList> ScriptedPlatform::listPrinterInterfaces() {
    if (listingFails) {
        return nullptr;
    }
    return std::make_unique<ScriptedList>(interfacePaths);
}

std::unique_ptr<platform::Device> ScriptedPlatform::openDevice(std::u16string_view path,
                                                               platform::Access,
                                                               platform::Error* error) {
    if (path.empty()) {
        if (error != nullptr) {
            error->code = 2;  // ENOENT
        }
        return nullptr;
    }
    return std::make_unique<ScriptedDevice>(*this);
}

std::ptrdiff_t ScriptedPlatform::answerIdQuery(std::span<std::uint8_t> out) {
    // Counted before any failure, so idQueries includes failed requests.
    ++idQueries;
    // Without cycling, once the cursor passes the last reply every query fails; with cycling, the
    // index wraps modulo the reply count.
    if (idReplies.empty() || (!cycleReplies && nextReply_ >= idReplies.size())) {
        return -1;
    }
    const std::string_view reply = idReplies[nextReply_ % idReplies.size()];
    // An empty reply still uses up its turn.
    ++nextReply_;
    if (reply.empty()) {
        return -1;
    }
    // A longer reply is cut to the span with no terminator added: a 600-byte reply into a 512-byte
    // span returns 512.
    const std::size_t n = std::min(reply.size(), out.size());
    std::copy_n(reply.begin(), n, out.begin());
    return static_cast<std::ptrdiff_t>(n);
}

}  // namespace zzfuzz

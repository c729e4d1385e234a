// Feeds the record reader and a companion what a peer could send: any bytes, cut into
// receives of any length; and records as a live copy writes them, cut anywhere. A receive that
// is two or more whole written records must give those records; any other receive must read
// as one record, the whole of it.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "character/Character.h"
#include "common/MoveState.h"
#include "common/PositionMessage.h"

using namespace ostrelvale;

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

bool Same(const PositionMessage& a, const PositionMessage& b) {
    return a.x == b.x && a.y == b.y && a.state == b.state && a.stateText == b.stateText;
}

// Written otherwise than the reader does it, so the two can disagree: a place is written when
// the C library reads it as a finite float and prints that float back as the same text.
bool IsWrittenPlace(const std::string& text) {
    if (text.empty() || text.size() > 40) return false;
    char* end = nullptr;
    const float place = std::strtof(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(place)) return false;
    char printed[64];
    std::snprintf(printed, sizeof printed, "%g", static_cast<double>(place));
    return text == printed;
}

// The ways to cut text from `from` on into written records, trying every length of state
// rather than relying on none being the start of another; the pieces of the first way found.
bool CutIntoRecords(std::string_view text, std::size_t from,
                    std::vector<std::string_view>& pieces) {
    if (from == text.size()) return true;
    const std::size_t first = text.find(':', from);
    if (first == std::string_view::npos) return false;
    const std::size_t second = text.find(':', first + 1);
    if (second == std::string_view::npos) return false;
    if (!IsWrittenPlace(std::string(text.substr(from, first - from))) ||
        !IsWrittenPlace(std::string(text.substr(first + 1, second - first - 1))))
        return false;
    static const std::string_view States[] = {"0", "11", "12", "13", "14", "51", "52", "53", "54"};
    for (const std::string_view state : States) {
        if (text.substr(second + 1, state.size()) != state) continue;
        const std::size_t end = second + 1 + state.size();
        pieces.push_back(text.substr(from, end - from));
        if (CutIntoRecords(text, end, pieces)) return true;
        pieces.pop_back();
    }
    return false;
}

// What a receive must give: its records when it is two or more whole written records, else
// the one record of the whole receive.
std::vector<PositionMessage> Expected(std::string_view received) {
    std::vector<std::string_view> pieces;
    if (!CutIntoRecords(received, 0, pieces) || pieces.size() < 2)
        return {PositionMessage::Parse(received)};
    std::vector<PositionMessage> records;
    for (const std::string_view piece : pieces) records.push_back(PositionMessage::Parse(piece));
    return records;
}

// Reads one receive and applies it to the companion: the reader gives what Expected says, and
// the companion takes those records in order, one line for each change of state, nothing but
// a line end a control byte, nothing kept from earlier receives.
std::vector<PositionMessage> ReadAndApply(Character& companion, const std::string& received) {
    const std::vector<PositionMessage> records = PositionMessage::ReadReceive(received);
    const std::vector<PositionMessage> expected = Expected(received);
    Require(records.size() == expected.size());
    for (std::size_t i = 0; i < records.size(); ++i) Require(Same(records[i], expected[i]));

    std::string lines;
    MoveState state = companion.State();
    for (const PositionMessage& record : records) {
        if (record.state != state) lines += EscapeUnprintable(record.stateText) + "\n";
        state = record.state;
    }
    std::ostringstream trace;
    companion.ApplyMessage(received, trace);
    Require(trace.str() == lines);
    const PositionMessage& last = records.back();
    Require(companion.State() == last.state);
    Require(companion.GetPlace() ==
            sf::Vector2f(static_cast<float>(last.x), static_cast<float>(last.y)));
    for (const char c : lines) {
        const auto byte = static_cast<unsigned char>(c);
        Require(!(byte < 0x20 || byte == 0x7F) || c == '\n');
    }
    return records;
}

void AnyBytes(FuzzedDataProvider& input) {
    Character companion;
    while (input.remaining_bytes() > 0) ReadAndApply(companion, input.ConsumeRandomLengthString());
}

// Records as a live copy writes them, cut into receives anywhere; a receive that starts and
// ends between records gives the records sent in it.
void LiveRecords(FuzzedDataProvider& input) {
    constexpr MoveState States[] = {0,          WalkRight, WalkLeft,  WalkDown, WalkUp,
                                    StandRight, StandLeft, StandDown, StandUp};
    std::string stream;
    std::vector<std::size_t> ends;
    std::vector<PositionMessage> sent;
    const int count = input.ConsumeIntegralInRange(1, 8);
    for (int i = 0; i < count; ++i) {
        float place[2];
        for (float& p : place) {
            p = input.ConsumeFloatingPointInRange(-2e6f, 2e6f);
            if (input.ConsumeBool()) p = static_cast<float>(static_cast<int>(p));
            if (input.ConsumeBool()) p *= 1e-9f;
        }
        const std::string record =
            PositionMessage::Format(place[0], place[1], input.PickValueInArray(States));
        sent.push_back(PositionMessage::Parse(record));
        stream += record;
        ends.push_back(stream.size());
    }

    Character companion;
    std::size_t from = 0;
    while (from < stream.size()) {
        const std::size_t to = input.ConsumeIntegralInRange(from + 1, stream.size());
        const std::vector<PositionMessage> records =
            ReadAndApply(companion, stream.substr(from, to - from));
        const auto first = std::find(ends.begin(), ends.end(), from);
        const auto last = std::find(ends.begin(), ends.end(), to);
        if ((from == 0 || first != ends.end()) && last != ends.end()) {
            const auto begin = static_cast<std::size_t>(from == 0 ? 0 : first - ends.begin() + 1);
            const auto end = static_cast<std::size_t>(last - ends.begin() + 1);
            Require(records.size() == end - begin);
            for (std::size_t i = begin; i < end; ++i) Require(Same(records[i - begin], sent[i]));
        }
        from = to;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    if (input.ConsumeBool())
        AnyBytes(input);
    else
        LiveRecords(input);
    return 0;
}

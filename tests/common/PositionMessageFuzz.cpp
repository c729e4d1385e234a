// Feeds the record reader and a companion what a peer could send: any bytes, cut into
// receives of any length; and records as a live copy writes them, cut anywhere, which must
// read as the records sent.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "character/Character.h"
#include "common/MoveState.h"
#include "common/PositionMessage.h"
#include "common/RecordReader.h"

using namespace ostrelvale;

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

// Any bytes: the companion takes the records the reader finds, in order, one line for each
// change of state; a receive that only starts a record changes nothing; a part never grows
// beyond the longest record.
void AnyBytes(FuzzedDataProvider& input) {
    RecordReader reader;
    Character companion;
    while (input.remaining_bytes() > 0) {
        const std::string received = input.ConsumeRandomLengthString();
        const std::vector<PositionMessage> records = reader.Read(received);
        Require(reader.Waiting().size() <= RecordReader::PartLimit);

        const MoveState before = companion.State();
        const sf::Vector2f placeBefore = companion.GetPlace();
        std::ostringstream trace;
        companion.ApplyMessage(received, trace);
        const std::string lines = trace.str();
        if (records.empty()) {
            Require(!received.empty() && !reader.Waiting().empty());
            Require(lines.empty() && companion.State() == before &&
                    companion.GetPlace() == placeBefore);
            continue;
        }
        std::string expected;
        MoveState state = before;
        for (const PositionMessage& record : records) {
            if (record.state != state) expected += EscapeUnprintable(record.stateText) + "\n";
            state = record.state;
        }
        Require(lines == expected);
        const PositionMessage& last = records.back();
        Require(companion.State() == last.state);
        Require(companion.GetPlace() ==
                sf::Vector2f(static_cast<float>(last.x), static_cast<float>(last.y)));
        // No control byte in a line but its end.
        for (const char c : lines) {
            const auto byte = static_cast<unsigned char>(c);
            Require(!(byte < 0x20 || byte == 0x7F) || c == '\n');
        }
    }
}

// The one text of a live copy that does not read as sent: a record of state 0 alone in a
// receive with the next record's first digits, when the zero and those digits make a state
// ("1:2:0" and "53" read as "1:2:053", state 53, as a single record always has).
bool ReadsAsLeadingZeros(std::string_view received) {
    if (std::count(received.begin(), received.end(), ':') != 2) return false;
    const std::string_view state = received.substr(received.rfind(':') + 1);
    if (state.size() < 2 || state[0] != '0' ||
        !std::all_of(state.begin(), state.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const MoveState value = PositionMessage::LeadingInteger(state);
    return value == 0 || (value >= WalkRight && value <= WalkUp) ||
           (value >= StandRight && value <= StandUp);
}

// Records as a live copy writes them, cut into receives anywhere: each receive yields the
// records it completes, each read as it reads alone.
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

    RecordReader reader;
    std::size_t from = 0;
    std::size_t read = 0;
    while (from < stream.size()) {
        std::size_t to = input.ConsumeIntegralInRange(from + 1, stream.size());
        const bool atBoundary = from == 0 || std::count(ends.begin(), ends.end(), from) > 0;
        while (atBoundary && to < stream.size() &&
               ReadsAsLeadingZeros(std::string_view(stream).substr(from, to - from)))
            ++to;
        for (const PositionMessage& record : reader.Read(stream.substr(from, to - from))) {
            Require(read < sent.size());
            Require(record.x == sent[read].x && record.y == sent[read].y);
            Require(record.state == sent[read].state);
            Require(record.stateText == std::to_string(sent[read].state));
            ++read;
        }
        Require(read == static_cast<std::size_t>(std::upper_bound(ends.begin(), ends.end(), to) -
                                                 ends.begin()));
        from = to;
    }
    Require(read == sent.size() && reader.Waiting().empty());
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

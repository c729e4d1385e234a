#include "common/RecordReader.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>
#include <system_error>

namespace ostrelvale {

namespace {

// A place as a live copy writes it: the text is what FormatPlace writes for the float it reads
// as. Every written text passes, since a float rounded to 6 significant digits reads back as a
// float that rounds to the same digits. A live copy's places are finite.
bool IsWrittenPlace(std::string_view text) {
    float place = 0.f;
    const char* const end = text.data() + text.size();
    const std::from_chars_result read = std::from_chars(text.data(), end, place);
    return read.ec == std::errc() && read.ptr == end && std::isfinite(place) &&
           PositionMessage::FormatPlace(place) == text;
}

// The length of the written record at the front of the text, or 0 when it holds none.
std::size_t WrittenRecordLength(std::string_view text) {
    const PositionMessage::Fields fields = PositionMessage::Split(text);
    if (fields.separators < 2 || !IsWrittenPlace(fields.x) || !IsWrittenPlace(fields.y)) return 0;
    // The state runs on into the next record: it ends where a sent state does.
    const std::size_t at = fields.x.size() + fields.y.size() + 2;
    const std::string_view rest = text.substr(at);
    for (const MoveState state : SentStates) {
        const std::string written = std::to_string(state);
        if (rest.substr(0, written.size()) == written) return at + written.size();
    }
    return 0;
}

}  // namespace

std::vector<PositionMessage> ReadRecords(std::string_view received) {
    std::vector<PositionMessage> records;
    for (std::string_view rest = received; !rest.empty();) {
        const std::size_t length = WrittenRecordLength(rest);
        if (length == 0) return {PositionMessage::Parse(received)};
        records.push_back(PositionMessage::Parse(rest.substr(0, length)));
        rest.remove_prefix(length);
    }
    if (records.size() < 2) return {PositionMessage::Parse(received)};
    return records;
}

}  // namespace ostrelvale

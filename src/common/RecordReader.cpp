#include "common/RecordReader.h"

#include <cstddef>

namespace ostrelvale {

namespace {

// The length of the written record at the front of the text, or 0 when it holds none.
std::size_t WrittenRecordLength(std::string_view text) {
    const PositionMessage::Fields fields = PositionMessage::Split(text);
    if (fields.separators < 2 || !PositionMessage::IsWrittenPlace(fields.x) ||
        !PositionMessage::IsWrittenPlace(fields.y))
        return 0;
    // The state runs on into the next record: it ends where a sent state does.
    const std::size_t at = fields.x.size() + fields.y.size() + 2;
    const std::size_t state = PositionMessage::SentStateLength(text.substr(at));
    return state == 0 ? 0 : at + state;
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

#include "common/RecordStream.h"

#include <algorithm>
#include <utility>

namespace ostrelvale {

namespace {

// Whether the text could begin a written place: its first few characters, of the kinds
// FormatPlace writes.
bool CouldBeginPlace(std::string_view text) {
    constexpr std::size_t LongestPlace = 16;  // "-1.17549e-38" and the like
    return text.size() < LongestPlace && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e';
           });
}

// Whether the text is the start of a sent state, not yet the whole of one.
bool BeginsSentState(std::string_view text) {
    for (const MoveState state : SentStates) {
        const std::string written = std::to_string(state);
        if (text.size() < written.size() && written.substr(0, text.size()) == text) return true;
    }
    return false;
}

}  // namespace

void RecordStream::Push(std::string_view bytes) {
    if (broken_) return;
    held_.append(bytes);
    Read();
    if (held_.size() > HeldLimit) {
        broken_ = true;
        held_.clear();
    }
}

std::vector<PositionMessage> RecordStream::Take() {
    return std::exchange(records_, {});
}

void RecordStream::Clear() {
    *this = RecordStream();
}

void RecordStream::Read() {
    const std::string_view mark = PositionMessage::FreeMark;
    std::string_view rest = held_;
    while (!rest.empty()) {
        if (rest.substr(0, mark.size()) == mark) {
            marked_ = true;
            rest.remove_prefix(mark.size());
            continue;
        }
        if (mark.substr(0, rest.size()) == rest) break;  // a mark cut short
        const PositionMessage::Fields fields = PositionMessage::Split(rest);
        const std::size_t placesEnd = fields.x.size() + fields.y.size() + 2;
        const bool placesWhole = fields.separators == 2 &&
                                 PositionMessage::IsWrittenPlace(fields.x) &&
                                 PositionMessage::IsWrittenPlace(fields.y);
        const std::string_view state = placesWhole ? rest.substr(placesEnd) : std::string_view{};
        const std::size_t stateLength = PositionMessage::SentStateLength(state);
        if (placesWhole && stateLength > 0) {
            records_.push_back(PositionMessage::Parse(rest.substr(0, placesEnd + stateLength)));
            rest.remove_prefix(placesEnd + stateLength);
            continue;
        }
        // Not whole yet: the places so far could still be written ones, the state could still
        // become one.
        const bool cut = placesWhole              ? BeginsSentState(state) || state.empty()
                         : fields.separators == 0 ? CouldBeginPlace(fields.x)
                         : fields.separators == 1 ? PositionMessage::IsWrittenPlace(fields.x) &&
                                                        CouldBeginPlace(fields.y)
                                                  : false;
        if (!cut) {
            broken_ = true;
            rest = {};
        }
        break;
    }
    held_ = std::string(rest);
}

}  // namespace ostrelvale

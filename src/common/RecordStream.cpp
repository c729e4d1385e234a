/*
 * Cuts a byte stream into records: Push appends to held_, Read moves each whole record to
 * records_, and Take hands them over. An unfinished tail waits in held_ for the next Push. Records
 * read before the stream broke can still be taken.
 */
#include "common/RecordStream.h"

#include <utility>

namespace ostrelvale {

void RecordStream::Push(std::string_view bytes) {
    if (broken_) return;
    held_.append(bytes);
    Read();
    // Checked after Read, so only the unfinished tail counts, not the size of one push.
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
        const PositionMessage::Front front = PositionMessage::FrontRecord(rest);
        if (front.kind == PositionMessage::Front::Kind::Whole) {
            records_.push_back(PositionMessage::Parse(rest.substr(0, front.length)));
            rest.remove_prefix(front.length);
            continue;
        }
        if (front.kind == PositionMessage::Front::Kind::None) {
            broken_ = true;
            rest = {};
        }
        break;
    }
    // rest is a view into held_, so the tail is copied before held_ is replaced.
    held_ = std::string(rest);
}

}  // namespace ostrelvale

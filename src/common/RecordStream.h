#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/PositionMessage.h"

namespace ostrelvale {

// The records of a copy of ours read from its byte stream, however the network cuts and merges
// it: every record as a copy of ours writes it (PositionMessage::IsWrittenPlace, SentStates),
// each perhaps followed by the mark, is taken whole and in order once all its bytes have come.
// The states written are a prefix-free set, so a record needs no terminator. Bytes that can
// be no such record break the stream: it reads nothing more (a peer that is none of ours).
class RecordStream {
public:
    // Bytes held while a record is not yet whole, at most; a live copy's record is far
    // shorter.
    static constexpr std::size_t HeldLimit = 256;

    void Push(std::string_view bytes);
    // The whole records read since the last take, in order.
    std::vector<PositionMessage> Take();
    // Whether a record came marked (PositionMessage::FreeMark).
    bool Marked() const { return marked_; }
    bool Broken() const { return broken_; }
    // Forgets everything: the stream of a new connection.
    void Clear();

private:
    // Reads what is held; stops at a record not yet whole.
    void Read();

    std::string held_;
    std::vector<PositionMessage> records_;
    bool marked_ = false;
    bool broken_ = false;
};

}  // namespace ostrelvale

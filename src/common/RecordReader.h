#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/PositionMessage.h"

namespace ostrelvale {

// Reads the peer's records out of what its receives deliver, one receive at a time. A live
// copy sends only records as PositionMessage::Format writes them: two places in general
// notation and a state that is 0 or one of the eight two-digit states, never with a leading
// zero. No state is the start of another, so a record ends right after its state, and records
// that one receive delivers run together come apart again. A receive that ends inside such a
// record leaves that part waiting here for the rest from the next receive.
//
// Whatever is not made of such records is read as one record, the whole of it, fields up to
// ':' read as leading integers, as a receive has always been read; so is a single receive whose
// state is written with leading zeros ("655:418:053" is 53, not a 0 and the start of another).
// An empty receive means the peer has gone: it drops the part and reads as the empty record.
class RecordReader {
public:
    // The longest place a record may hold; the general notation writes at most 12 characters,
    // as in "-1.23457e+06".
    static constexpr std::size_t PlaceLimit = 16;
    // The longest part that can wait: two places, two ':' and the first digit of a state.
    static constexpr std::size_t PartLimit = 2 * PlaceLimit + 3;

    // The records that this receive completes, in order; none while the receive only begins
    // a record or goes on with one.
    std::vector<PositionMessage> Read(std::string_view received);
    // A part waiting when its connection ends never gets its rest.
    void Forget() { part_.clear(); }
    const std::string& Waiting() const { return part_; }

private:
    std::string part_;
};

}  // namespace ostrelvale

#pragma once

#include <string_view>
#include <vector>

#include "common/PositionMessage.h"

namespace ostrelvale {

// The records one receive holds. A receive that is, exactly and entirely, two or more records
// as a live copy writes them (each place as PositionMessage::FormatPlace writes some float,
// each state one of SentStates, nothing left over) gives those records, in order: a peer whose
// records reach us together has each of them applied. Any other receive, a single record, an
// empty one or one cut anywhere, gives one record read from the whole of it
// (PositionMessage::Parse), as every peer expects a reply to be read. Nothing is kept from one
// receive to the next.
std::vector<PositionMessage> ReadRecords(std::string_view received);

}  // namespace ostrelvale

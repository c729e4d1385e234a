#include "common/RecordReader.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

#include "common/MoveState.h"

namespace ostrelvale {

namespace {

// The states a live copy sends.
constexpr MoveState SentStates[] = {0,          WalkRight, WalkLeft,  WalkDown, WalkUp,
                                    StandRight, StandLeft, StandDown, StandUp};

// How much of a record, or of a place, a text is.
enum class Shape { Whole, Part, Other };

// A place as the general notation writes it: an optional "-", digits, then optionally "." and
// digits, then optionally "e", a sign and digits. The empty text is the start of one.
Shape PlaceShape(std::string_view text) {
    if (text.size() > RecordReader::PlaceLimit) return Shape::Other;
    enum { Begin, Sign, Integer, Point, Fraction, E, ExponentSign, Exponent } at = Begin;
    for (const char c : text) {
        const bool digit = c >= '0' && c <= '9';
        if (digit && (at == Begin || at == Sign || at == Integer))
            at = Integer;
        else if (digit && (at == Point || at == Fraction))
            at = Fraction;
        else if (digit && (at == ExponentSign || at == Exponent))
            at = Exponent;
        else if (c == '-' && at == Begin)
            at = Sign;
        else if (c == '.' && at == Integer)
            at = Point;
        else if (c == 'e' && (at == Integer || at == Fraction))
            at = E;
        else if ((c == '+' || c == '-') && at == E)
            at = ExponentSign;
        else
            return Shape::Other;
    }
    return at == Integer || at == Fraction || at == Exponent ? Shape::Whole : Shape::Part;
}

struct Scan {
    Shape shape;
    std::size_t length;  // of a whole record
};

// The record at the front of the text.
Scan ScanRecord(std::string_view text) {
    std::size_t at = 0;
    for (int place = 0; place < 2; ++place) {
        const std::size_t colon = text.find(':', at);
        const Shape shape = PlaceShape(text.substr(at, colon - at));
        if (colon == std::string_view::npos)
            return {shape == Shape::Other ? Shape::Other : Shape::Part, 0};
        if (shape != Shape::Whole) return {Shape::Other, 0};
        at = colon + 1;
    }
    // No sent state is the start of another, so at most one of them matches.
    const std::string_view state = text.substr(at);
    for (const MoveState sent : SentStates) {
        const std::string written = std::to_string(sent);
        if (state.substr(0, written.size()) == written) return {Shape::Whole, at + written.size()};
        if (state.size() < written.size() && written.compare(0, state.size(), state) == 0)
            return {Shape::Part, 0};
    }
    return {Shape::Other, 0};
}

bool IsSentState(std::int32_t state) {
    return std::find(std::begin(SentStates), std::end(SentStates), state) != std::end(SentStates);
}

// One record whose state field is a sent state written with leading zeros, like "053".
bool HasLeadingZeros(std::string_view received) {
    if (std::count(received.begin(), received.end(), ':') != 2) return false;
    const std::string_view state = received.substr(received.rfind(':') + 1);
    return state.size() > 1 && state[0] == '0' &&
           std::all_of(state.begin(), state.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
           IsSentState(PositionMessage::LeadingInteger(state));
}

}  // namespace

std::vector<PositionMessage> RecordReader::Read(std::string_view received) {
    if (received.empty()) {
        part_.clear();
        return {PositionMessage::Parse(received)};
    }
    if (part_.empty() && HasLeadingZeros(received)) return {PositionMessage::Parse(received)};

    const std::string text = part_ + std::string(received);
    std::vector<PositionMessage> records;
    std::string_view rest = text;
    while (!rest.empty()) {
        const Scan scan = ScanRecord(rest);
        if (scan.shape == Shape::Other) {
            part_.clear();
            return {PositionMessage::Parse(text)};
        }
        if (scan.shape == Shape::Part) {
            part_ = std::string(rest);
            return records;
        }
        records.push_back(PositionMessage::Parse(rest.substr(0, scan.length)));
        rest.remove_prefix(scan.length);
    }
    part_.clear();
    return records;
}

}  // namespace ostrelvale

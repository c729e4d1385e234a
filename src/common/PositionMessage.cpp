/*
 * Turns a character's place and state into record text and reads such text back, leniently or
 * strictly. Split cuts the text at its colons for all the readers. Parse then takes whatever
 * integers lead the fields, while FrontRecord accepts only text that FormatPlace and SentStates
 * could have produced, and so finds where a record without a terminator ends. ReadReceive peels
 * records off the front with FrontRecord and falls back to one Parse of the whole. No state is
 * kept between calls.
 */
#include "common/PositionMessage.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>
#include <string>
#include <system_error>

namespace ostrelvale {

namespace {

// Takes one sign but no leading white space, so it refuses " 5", which LeadingInteger reads as 5.
bool StartsWithNumber(std::string_view field) {
    if (!field.empty() && (field[0] == '-' || field[0] == '+')) field.remove_prefix(1);
    return !field.empty() && field[0] >= '0' && field[0] <= '9';
}

// Whether the field, not yet ended, could still become one that begins with a number.
bool OpensNumber(std::string_view field) {
    return field.empty() || field == "-" || field == "+" || StartsWithNumber(field);
}

// Whether the text could begin a written place: its first few characters, of the kinds
// FormatPlace writes.
bool CouldBeginPlace(std::string_view text) {
    // Only the kinds of characters are checked, not their order: a cut such as "1e" must pass
    // though it is no number yet.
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

std::string PositionMessage::Format(float x, float y, std::int32_t state) {
    return FormatPlace(x) + ':' + FormatPlace(y) + ':' + std::to_string(state);
}

std::string PositionMessage::FormatPlace(float place) {
    std::ostringstream out;
    // A new stream takes the global locale, which might write 1234.5 as "1.234,5"; IsWrittenPlace
    // compares text byte for byte, so both copies must write alike.
    out.imbue(std::locale::classic());
    out << static_cast<double>(place);
    return out.str();
}

// Stops at the first character that is no digit, so the place "655.5" reads as 655.
std::int32_t PositionMessage::LeadingInteger(std::string_view field) {
    std::size_t i = 0;
    while (i < field.size() && std::isspace(static_cast<unsigned char>(field[i]))) ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';

    constexpr std::int64_t Max = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t Min = std::numeric_limits<std::int32_t>::min();
    std::int64_t value = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
        value = value * 10 + (field[i] - '0');
        // The cap keeps the next multiplication within 64 bits. It is one past Max because
        // 2147483648 negated is exactly Min: "-99999999999" gives -2147483648, and without the
        // sign the result is 2147483647.
        if (value > Max + 1) value = Max + 1;  // stop growing; the sign decides the bound below
    }
    if (negative) value = -value;
    if (value > Max) return static_cast<std::int32_t>(Max);
    if (value < Min) return static_cast<std::int32_t>(Min);
    return static_cast<std::int32_t>(value);
}

PositionMessage::Fields PositionMessage::Split(std::string_view text) {
    Fields fields;
    std::string_view* const each[] = {&fields.x, &fields.y, &fields.state};
    std::size_t start = 0;
    for (std::string_view* field : each) {
        // A field that ran to the end leaves start one past the size, where substr would throw.
        // After "655:" start equals the size, which is allowed and gives an empty y.
        if (start > text.size()) break;
        const std::size_t end = std::min(text.find(':', start), text.size());
        *field = text.substr(start, end - start);
        if (field != &fields.state && end < text.size()) ++fields.separators;
        start = end + 1;
    }
    return fields;
}

PositionMessage PositionMessage::Parse(std::string_view reply) {
    const Fields fields = Split(reply);
    PositionMessage message;
    message.x = LeadingInteger(fields.x);
    message.y = LeadingInteger(fields.y);
    message.state = LeadingInteger(fields.state);
    message.stateText = std::string(fields.state);
    return message;
}

bool PositionMessage::HoldsRecord(std::string_view text) {
    const Fields fields = Split(text);
    return fields.separators == 2 && StartsWithNumber(fields.x) && StartsWithNumber(fields.y) &&
           StartsWithNumber(fields.state);
}

bool PositionMessage::BeginsRecord(std::string_view text) {
    const Fields fields = Split(text);
    switch (fields.separators) {
        case 0:
            return OpensNumber(fields.x);
        case 1:
            return StartsWithNumber(fields.x) && OpensNumber(fields.y);
        // The added 2 stands for the two colons, so the sizes match the text only without a third
        // one: "1:2:-" is still open, "1:2::" is not.
        default: {
            // The state runs to the end of the text, and has no digit yet.
            const bool open =
                fields.x.size() + fields.y.size() + fields.state.size() + 2 == text.size() &&
                OpensNumber(fields.state) && !StartsWithNumber(fields.state);
            return StartsWithNumber(fields.x) && StartsWithNumber(fields.y) && open;
        }
    }
}

bool PositionMessage::IsWrittenPlace(std::string_view text) {
    // Every written text passes, since a float rounded to 6 significant digits reads back as a
    // float that rounds to the same digits. A live copy's places are finite.
    float place = 0.f;
    const char* const end = text.data() + text.size();
    const std::from_chars_result read = std::from_chars(text.data(), end, place);
    // The round trip refuses other spellings of a number: "1.50" reads as 1.5, which is written
    // "1.5". Infinity would survive it, hence the finite check.
    return read.ec == std::errc() && read.ptr == end && std::isfinite(place) &&
           FormatPlace(place) == text;
}

std::size_t PositionMessage::SentStateLength(std::string_view text) {
    for (const MoveState state : SentStates) {
        const std::string written = std::to_string(state);
        if (text.substr(0, written.size()) == written) return written.size();
    }
    return 0;
}

PositionMessage::Front PositionMessage::FrontRecord(std::string_view text) {
    const Fields fields = Split(text);
    const std::size_t placesEnd = fields.x.size() + fields.y.size() + 2;
    const bool placesWhole =
        fields.separators == 2 && IsWrittenPlace(fields.x) && IsWrittenPlace(fields.y);
    // Taken from the text, not from fields.state, so that a following colon counts: in "1:2:5:"
    // the 5 can no longer grow into 51, and the text is not a cut record. The substr needs
    // placesWhole, since for "12" placesEnd is 4, past the end.
    const std::string_view state = placesWhole ? text.substr(placesEnd) : std::string_view{};
    if (const std::size_t length = SentStateLength(state); placesWhole && length > 0)
        return {Front::Kind::Whole, placesEnd + length};
    // Not whole yet: the places so far could still be written ones, the state could still
    // become one.
    const bool cut = placesWhole              ? BeginsSentState(state) || state.empty()
                     : fields.separators == 0 ? CouldBeginPlace(fields.x)
                     : fields.separators == 1
                         ? IsWrittenPlace(fields.x) && CouldBeginPlace(fields.y)
                         : false;
    return {cut ? Front::Kind::Cut : Front::Kind::None, 0};
}

std::vector<PositionMessage> PositionMessage::ReadReceive(std::string_view received) {
    std::vector<PositionMessage> records;
    for (std::string_view rest = received; !rest.empty();) {
        const Front front = FrontRecord(rest);
        // One piece that is not whole discards the records already collected. "1:2:11:f1" leaves
        // ":f1" after its first record, so it is parsed as a single record with state 11.
        if (front.kind != Front::Kind::Whole) return {Parse(received)};
        // In "1:2:113:4:12" the first record ends after the sent state 11, at 6 bytes, and
        // "3:4:12" remains as the second.
        records.push_back(Parse(rest.substr(0, front.length)));
        rest.remove_prefix(front.length);
    }
    // An empty receive arrives here with no records and still gives one, all zeros, so the result
    // is never empty.
    if (records.size() < 2) return {Parse(received)};
    return records;
}

std::string EscapeUnprintable(std::string_view text) {
    constexpr char Digits[] = "0123456789abcdef";
    std::string line;
    line.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would index Digits out of
        // bounds; as unsigned, 0x9B becomes "\x9b".
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F) {
            line += "\\x";
            line += Digits[byte >> 4];
            line += Digits[byte & 0xF];
        } else {
            line += c;
        }
    }
    return line;
}

}  // namespace ostrelvale

#pragma once

#include <SFML/Config.hpp>
#include <string>
#include <vector>

namespace ostrelvale {

// The game's tune: a gentle folk melody in C major over bass and harp chords, written out note
// by note and played by a few additively synthesized instruments. Mono at 44.1 kHz, as the game's
// music stream expects.
class SongComposer {
public:
    static constexpr unsigned SampleRate = 44100;

    std::vector<sf::Int16> Compose() const;
    bool Save(const std::string& path) const;  // Ogg Vorbis

private:
    enum class Instrument { Flute, Harp, Bass, Pad, Kick, Brush };
    struct NoteEvent {
        double start;   // seconds
        double length;  // seconds the key is held; the sound may ring on after it
        int midi;
        Instrument instrument;
        double volume;
    };

    std::vector<NoteEvent> Score(double& endOfMusic) const;
    void Render(const NoteEvent& note, std::vector<float>& mix) const;
};

}  // namespace ostrelvale

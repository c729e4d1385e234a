#include "SongComposer.h"

#include <SFML/Audio/OutputSoundFile.hpp>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <iterator>

#include "SeededRandom.h"

namespace ostrelvale {

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double Tempo = 92.0;  // beats per minute
constexpr double Eighth = 30.0 / Tempo;
constexpr int EighthsPerBar = 8;
constexpr double RingOut = 4.5;  // seconds after the last bar for the final chord to die away

// Each voice is one table holding a single cycle with all its partials, so a sample costs one
// lookup instead of a std::sin per partial; this keeps the generator quick in sanitizer builds.
class Wavetable {
public:
    static constexpr int Size = 4096;
    explicit Wavetable(std::initializer_list<double> partials) {
        for (int i = 0; i <= Size; ++i) {
            double value = 0.0;
            int harmonic = 1;
            for (double amplitude : partials)
                value += amplitude * std::sin(2.0 * Pi * harmonic++ * i / Size);
            values_[i] = static_cast<float>(value);
        }
    }
    // phase in turns
    double operator()(double phase) const {
        const double position = (phase - std::floor(phase)) * Size;
        const int index = static_cast<int>(position);
        const double fraction = position - index;
        return values_[index] + (values_[index + 1] - values_[index]) * fraction;
    }

private:
    std::array<float, Size + 1> values_{};
};

double Frequency(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

struct Chord {
    int root;  // arpeggio root, between G2 and F3
    bool minor;
};

constexpr Chord C{48, false}, Dm{50, true}, F{53, false}, G{43, false}, Am{45, true};

// Two chords per bar (first and second half).
constexpr Chord Harmony[][2] = {
    {C, C},   {G, G},                                                          // intro
    {C, C},   {Am, Am}, {F, F}, {G, G}, {C, C},   {Am, Am}, {Dm, G},  {C, C},  // A
    {Am, Am}, {F, F},   {C, C}, {G, G}, {Am, Am}, {F, F},   {Dm, Dm}, {G, G},  // B
    {C, C},   {Am, Am}, {F, G}, {C, C},                                        // A again
    {F, G},   {C, C},                                                          // cadence
};
constexpr int Bars = static_cast<int>(std::size(Harmony));

struct Step {
    int midi;  // 0: rest
    int eighths;
};

// The tune, from the first bar after the intro; every bar adds up to eight eighths.
constexpr Step Melody[] = {
    {76, 2}, {74, 1}, {72, 1}, {76, 2}, {79, 2},           // A
    {81, 3}, {79, 1}, {76, 2}, {72, 2},                    //
    {77, 2}, {81, 2}, {79, 2}, {77, 2},                    //
    {76, 1}, {77, 1}, {76, 2}, {74, 4},                    //
    {76, 2}, {74, 1}, {72, 1}, {76, 2}, {79, 2},           //
    {81, 3}, {83, 1}, {84, 2}, {81, 2},                    //
    {77, 2}, {81, 2}, {79, 2}, {71, 2},                    //
    {72, 6}, {0, 2},                                       //
    {84, 2}, {83, 1}, {81, 1}, {76, 4},                    // B
    {77, 2}, {79, 1}, {81, 1}, {84, 4},                    //
    {79, 2}, {76, 2}, {84, 2}, {79, 2},                    //
    {83, 2}, {81, 1}, {79, 1}, {74, 4},                    //
    {76, 1}, {77, 1}, {76, 1}, {74, 1}, {72, 2}, {76, 2},  //
    {81, 3}, {79, 1}, {77, 2}, {81, 2},                    //
    {74, 2}, {77, 2}, {81, 2}, {77, 2},                    //
    {79, 2}, {77, 2}, {76, 2}, {74, 2},                    //
    {76, 2}, {74, 1}, {72, 1}, {76, 2}, {79, 2},           // A again, climbing higher
    {81, 3}, {83, 1}, {84, 2}, {88, 2},                    //
    {84, 2}, {81, 2}, {83, 2}, {86, 2},                    //
    {84, 4}, {79, 2}, {76, 2},                             //
    {81, 2}, {77, 2}, {79, 3}, {74, 1},                    // cadence
    {72, 8},                                               //
};
constexpr int IntroBars = 2;

constexpr int MelodyEighths() {
    int sum = 0;
    for (const Step& step : Melody) sum += step.eighths;
    return sum;
}
static_assert(MelodyEighths() == (Bars - IntroBars) * EighthsPerBar,
              "the tune must fill exactly the bars after the intro");

// Start time of every eighth; the last two bars slow down towards the final chord.
std::vector<double> EighthTimes() {
    const int total = Bars * EighthsPerBar;
    const int slowFrom = (Bars - 2) * EighthsPerBar;
    std::vector<double> times(static_cast<std::size_t>(total) + 1, 0.0);
    for (int i = 0; i < total; ++i) {
        const double slowing = i < slowFrom ? 0.0 : double(i - slowFrom) / (total - slowFrom);
        times[i + 1] = times[i] + Eighth * (1.0 + 0.45 * slowing * slowing);
    }
    return times;
}

}  // namespace

std::vector<SongComposer::NoteEvent> SongComposer::Score(double& endOfMusic) const {
    const std::vector<double> at = EighthTimes();
    auto span = [&](int from, int count) { return at[from + count] - at[from]; };
    std::vector<NoteEvent> notes;

    int eighth = IntroBars * EighthsPerBar;
    for (const Step& step : Melody) {
        if (step.midi != 0) {
            // Slightly detached notes breathe; the very last one is held into the ring-out.
            const bool last = &step == &Melody[std::size(Melody) - 1];
            const double length =
                last ? span(eighth, step.eighths) + 1.0 : span(eighth, step.eighths) * 0.9;
            notes.push_back({at[eighth], length, step.midi, Instrument::Flute, 0.30});
        }
        eighth += step.eighths;
    }

    static constexpr int Pattern[EighthsPerBar] = {0, 2, 4, 5, 6, 5, 4, 2};
    for (int bar = 0; bar < Bars; ++bar) {
        const bool last = bar == Bars - 1;
        for (int half = 0; half < 2; ++half) {
            const Chord chord = Harmony[bar][half];
            const int third = chord.root + (chord.minor ? 3 : 4);
            const int tones[] = {chord.root,      chord.root + 7, chord.root + 12, third + 12,
                                 chord.root + 19, third + 24,     chord.root + 24};
            const int start = bar * EighthsPerBar + half * 4;
            const int bass = chord.root - 12;
            if (last && half == 1) break;
            if (last) {
                // The final chord: rolled once on the harp, the bass and pad left to ring.
                for (int i = 0; i < 6; ++i)
                    notes.push_back({at[start] + 0.07 * i, 5.0, tones[i], Instrument::Harp, 0.17});
                notes.push_back({at[start], span(start, 8) + 2.5, bass, Instrument::Bass, 0.30});
                for (int tone : {chord.root + 12, third + 12, chord.root + 19})
                    notes.push_back({at[start], span(start, 8) + 2.0, tone, Instrument::Pad, 0.05});
                break;
            }
            for (int i = 0; i < 4; ++i) {
                const int slot = half * 4 + i;
                notes.push_back({at[start + i], 1.2, tones[Pattern[slot]], Instrument::Harp, 0.15});
            }
            notes.push_back({at[start], span(start, 2) * 0.95, bass, Instrument::Bass, 0.30});
            notes.push_back(
                {at[start + 2], span(start + 2, 2) * 0.9, bass + 7, Instrument::Bass, 0.22});
            for (int tone : {chord.root + 12, third + 12, chord.root + 19})
                notes.push_back({at[start], span(start, 4), tone, Instrument::Pad, 0.045});
            // A soft pulse: a low thump on the strong beats, a brush on the off beats, only
            // while the tune itself plays.
            if (bar >= IntroBars) {
                notes.push_back({at[start], 0.35, 0, Instrument::Kick, 0.20});
                notes.push_back({at[start + 2], 0.12, 0, Instrument::Brush, 0.05});
            }
        }
    }
    endOfMusic = at.back() + RingOut;
    return notes;
}

void SongComposer::Render(const NoteEvent& note, std::vector<float>& mix) const {
    static const Wavetable sine({1.0});
    static const Wavetable flute({1.0, 0.42, 0.18, 0.08, 0.04});
    // A plucked string: the fundamental rings on while the brighter overtones die away sooner.
    static const Wavetable overtones({0.0, 1.0 / 2, 1.0 / 3, 1.0 / 4, 1.0 / 5, 1.0 / 6});
    static const Wavetable bass({1.0, 0.35, 0.1});
    static const Wavetable pad({1.0, 0.15});

    const double rate = SampleRate;
    const auto first = static_cast<std::size_t>(std::lround(note.start * rate));
    // Per voice: seconds it sounds on after the key is let go, and the speed (per second) of
    // its main decay and of the decay of its bright overtones.
    struct Voicing {
        double ringing, fadeRate, brightRate;
    };
    Voicing voicing{0.0, 0.0, 0.0};
    switch (note.instrument) {
        case Instrument::Flute:
            voicing = {0.18, 5.0, 0.0};
            break;
        case Instrument::Harp:
            voicing = {0.0, 3.0, 7.0};
            break;
        case Instrument::Bass:
            voicing = {0.15, 2.5, 0.0};
            break;
        case Instrument::Pad:
            voicing = {0.6, 0.0, 0.0};
            break;
        case Instrument::Kick:
            voicing = {0.0, 18.0, 30.0};
            break;
        case Instrument::Brush:
            voicing = {0.0, 45.0, 0.0};
            break;
    }
    const double ringing = voicing.ringing;
    const auto count = static_cast<std::size_t>((note.length + ringing) * rate);
    const double frequency = note.midi > 0 ? Frequency(note.midi) : 0.0;
    // Exponential decays are stepped by one multiplication per sample rather than an exp().
    const double fadeStep = std::exp(-voicing.fadeRate / rate);
    const double brightStep = std::exp(-voicing.brightRate / rate);
    double fade = 1.0;
    double bright = 1.0;
    SeededRandom noise(static_cast<std::uint64_t>(first));
    double phase = 0.0;
    double previousNoise = 0.0;
    for (std::size_t i = 0; i < count && first + i < mix.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // Release: a smooth fall after the key is let go, so no note ends in a click.
        const double release =
            t <= note.length ? 1.0 : 0.5 + 0.5 * std::cos(Pi * (t - note.length) / ringing);
        double value = 0.0;
        switch (note.instrument) {
            case Instrument::Flute: {
                const double depth = 0.003 * std::clamp((t - 0.2) * 3.0, 0.0, 1.0);
                phase += frequency * (1.0 + depth * sine(5.3 * t)) / rate;
                value = flute(phase) * std::min(1.0, t / 0.03) * (0.78 + 0.22 * fade);
                break;
            }
            case Instrument::Harp: {
                phase += frequency / rate;
                value = sine(phase) * fade + overtones(phase) * bright;
                // Fade the tail out fully within its length.
                value *= std::min(1.0, t / 0.004) * std::min(1.0, (note.length - t) / 0.1);
                break;
            }
            case Instrument::Bass: {
                phase += frequency / rate;
                value = bass(phase) * std::min(1.0, t / 0.015) * (0.55 + 0.45 * fade);
                break;
            }
            case Instrument::Pad: {
                // Two voices a hair apart in pitch give a slow, soft chorus.
                phase += frequency / rate;
                value = (pad(phase * 0.9985) + pad(phase * 1.0015)) * std::min(1.0, t / 0.35);
                break;
            }
            case Instrument::Kick: {
                // A short falling sine: felt more than heard.
                phase += (48.0 + 60.0 * bright) / rate;
                value = sine(phase) * fade * std::min(1.0, t / 0.002);
                break;
            }
            case Instrument::Brush: {
                const double white = noise.Unit() * 2.0 - 1.0;
                value = (white - previousNoise) * fade * std::min(1.0, t / 0.002);
                previousNoise = white;
                break;
            }
        }
        fade *= fadeStep;
        bright *= brightStep;
        mix[first + i] += static_cast<float>(value * note.volume * release);
    }
}

std::vector<sf::Int16> SongComposer::Compose() const {
    double endOfMusic = 0.0;
    const std::vector<NoteEvent> notes = Score(endOfMusic);
    std::vector<float> mix(static_cast<std::size_t>(endOfMusic * SampleRate), 0.0f);
    for (const NoteEvent& note : notes) Render(note, mix);

    // A little echo gives the dry synthesized voices some room.
    const auto delay = static_cast<std::size_t>(0.36 * SampleRate);
    for (std::size_t i = delay; i < mix.size(); ++i) mix[i] += 0.25f * mix[i - delay];

    // Fade in over a few milliseconds, out over the last seconds, so the song starts and
    // stops in silence rather than with a click.
    const double fadeIn = 0.005 * SampleRate;
    const double fadeOut = 3.0 * SampleRate;
    float peak = 1e-6f;
    for (std::size_t i = 0; i < mix.size(); ++i) {
        double gain = std::min(1.0, static_cast<double>(i) / fadeIn);
        const double left = static_cast<double>(mix.size() - 1 - i);
        if (left < fadeOut) gain *= 0.5 - 0.5 * std::cos(Pi * left / fadeOut);
        mix[i] = static_cast<float>(mix[i] * gain);
        peak = std::max(peak, std::abs(mix[i]));
    }
    std::vector<sf::Int16> samples(mix.size());
    const double scale = 0.85 * 32767.0 / peak;
    for (std::size_t i = 0; i < mix.size(); ++i)
        samples[i] = static_cast<sf::Int16>(std::lround(mix[i] * scale));
    return samples;
}

bool SongComposer::Save(const std::string& path) const {
    const std::vector<sf::Int16> samples = Compose();
    // SFML numbers the Ogg stream with std::rand(); a fixed seed keeps the file's bytes the
    // same on every run.
    std::srand(7);
    sf::OutputSoundFile file;
    if (!file.openFromFile(path, SampleRate, 1)) return false;
    file.write(samples.data(), samples.size());
    return true;
}

}  // namespace ostrelvale

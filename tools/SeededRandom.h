#pragma once

#include <cstdint>

namespace ostrelvale {

// SplitMix64: tiny, fast and defined bit for bit, so every run of the generator paints the same
// pixels and plays the same notes on any compiler (unlike the std distributions).
class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next();
    double Unit();         // in [0, 1)
    int Below(int count);  // in [0, count)

    // Hash noise in [0, 1) for one lattice point; textures use it so that a pixel's look does
    // not depend on the order in which cells are painted.
    static double Noise(std::uint64_t seed, int x, int y);
    // Smooth value noise in [0, 1), one lattice step per unit of x and y.
    static double Smooth(std::uint64_t seed, double x, double y);
    static std::uint64_t Scramble(std::uint64_t value);

private:
    std::uint64_t state_;
};

}  // namespace ostrelvale

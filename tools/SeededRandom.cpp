/*
 * Draws all its numbers from one mixing function, Scramble. Next feeds it a stepping state to give
 * a sequence, while Noise and Smooth hash a seed with coordinates and keep no state.
 */
#include "SeededRandom.h"

#include <cmath>

namespace ostrelvale {

std::uint64_t SeededRandom::Scramble(std::uint64_t value) {
    value += 0x9E3779B97F4A7C15ULL;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ULL;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBULL;
    return value ^ (value >> 31);
}

std::uint64_t SeededRandom::Next() {
    const std::uint64_t value = Scramble(state_);
    state_ += 0x9E3779B97F4A7C15ULL;
    return value;
}

double SeededRandom::Unit() {
    // The top 53 bits fit a double exactly, so the largest result is 1 - 2^-53 and never rounds up
    // to 1.
    return static_cast<double>(Next() >> 11) * 0x1.0p-53;
}

int SeededRandom::Below(int count) {
    return count <= 0 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(count));
}

double SeededRandom::Noise(std::uint64_t seed, int x, int y) {
    // Going through 32 bits stops a negative x from sign-extending into the half that holds y.
    const auto ux = static_cast<std::uint64_t>(static_cast<std::uint32_t>(x));
    const auto uy = static_cast<std::uint64_t>(static_cast<std::uint32_t>(y));
    const std::uint64_t hash = Scramble(seed ^ Scramble(ux | (uy << 32)));
    return static_cast<double>(hash >> 11) * 0x1.0p-53;
}

double SeededRandom::Smooth(std::uint64_t seed, double x, double y) {
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    // The curve is flat at 0 and 1, so neighbouring cells join without a visible crease.
    auto ease = [](double t) { return t * t * (3.0 - 2.0 * t); };
    const double tx = ease(x - fx);
    const double ty = ease(y - fy);
    const double top = Noise(seed, ix, iy) + (Noise(seed, ix + 1, iy) - Noise(seed, ix, iy)) * tx;
    const double bottom =
        Noise(seed, ix, iy + 1) + (Noise(seed, ix + 1, iy + 1) - Noise(seed, ix, iy + 1)) * tx;
    return top + (bottom - top) * ty;
}

}  // namespace ostrelvale

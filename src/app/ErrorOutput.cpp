#include "app/ErrorOutput.h"

#include <SFML/System/Err.hpp>
#include <iostream>

namespace ostrelvale {

ErrorOutput::ErrorOutput(int descriptor)
    : output_(descriptor, TraceOutput::Errors),
      standardBuffer_(std::cerr.rdbuf(&output_)),
      libraryBuffer_(sf::err().rdbuf(&output_)) {}

ErrorOutput::~ErrorOutput() {
    // The library's static objects may still write after the game has ended.
    sf::err().rdbuf(libraryBuffer_);
    std::cerr.rdbuf(standardBuffer_);
}

}  // namespace ostrelvale

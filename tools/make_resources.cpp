// Build step: paints the pictures, composes the song and copies the font with its licence
// into the given directory (the build's ressources/ folder).
#include <iostream>

#include "ResourceWriter.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: " << argv[0] << " OUTPUT_DIRECTORY FONT FONT_LICENCE\n";
        return 2;
    }
    return ostrelvale::ResourceWriter(argv[1]).WriteAll(argv[2], argv[3], std::cerr) ? 0 : 1;
}

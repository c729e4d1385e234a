// Build step: paints the pictures and composes the song into the directory given as the only
// argument (the build's ressources/ folder).
#include <iostream>

#include "ResourceWriter.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " OUTPUT_DIRECTORY\n";
        return 2;
    }
    return ResourceWriter(argv[1]).WriteAll(std::cerr) ? 0 : 1;
}

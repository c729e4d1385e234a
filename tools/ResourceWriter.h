#pragma once

#include <ostream>
#include <string>
#include <utility>
#include <vector>

// Writes every picture and the song the game loads into one directory. The same bytes come
// out on every run, so a rebuild never shows up as a change and tests can compare runs.
class ResourceWriter {
public:
    explicit ResourceWriter(std::string directory) : directory_(std::move(directory)) {}

    // Creates the directory if needed; reports each file it could not write to errors.
    bool WriteAll(std::ostream& errors) const;

    // The names of the files WriteAll makes, inside the directory.
    static const std::vector<std::string>& FileNames();

private:
    std::string PathOf(const std::string& name) const;

    std::string directory_;
};

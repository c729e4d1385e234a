#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ostrelvale {

// A file opened to be read once, by its path in UTF-8: the one place that asks each system to
// open a file, tell what it is and read it. Opening never waits, so a FIFO under a resource's
// name does not hold the game until a writer comes, and nothing is read before the file is known
// to be a regular one. The handle is the program's alone: a program it starts does not get it.
class ReadOnlyFile {
public:
    enum class Kind { Regular, Folder, Other };

    explicit ReadOnlyFile(const std::string& path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool Opened() const { return handle_ >= 0 || folder_; }
    // Learns the file's kind and size; false when the system cannot tell.
    bool Examine();
    Kind What() const { return kind_; }
    std::uintmax_t Size() const { return size_; }
    // Up to count bytes into `into`: how many came, 0 at the end, -1 on a failure.
    long long Read(char* into, std::size_t count);
    // The errno value of the last failure.
    int Error() const { return error_; }

private:
    int handle_ = -1;
    // A folder under the path, which Windows does not open at all.
    bool folder_ = false;
    int error_ = 0;
    Kind kind_ = Kind::Other;
    std::uintmax_t size_ = 0;
};

}  // namespace ostrelvale

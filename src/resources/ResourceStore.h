#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/NoticeQueue.h"
#include "resources/ResourceFolder.h"

namespace ostrelvale {

// The one loader of the game's files, as a resource holder keeps each resource under its name:
// a file is read from the folder and examined by the guard the first time it is asked for, and
// its bytes are kept here until their user lets them go. The font and the music read from
// their bytes as they play, so those stay for the store's life; a picture's go once it is a
// texture. A refused file, by the guard or later by its library, is a notice once, put in the
// queue the store is handed, and is no file from then on. The store must outlive everything that
// reads from its bytes.
class ResourceStore {
public:
    ResourceStore(ResourceFolder folder, NoticeQueue& notices);
    ResourceStore(const ResourceStore&) = delete;
    ResourceStore& operator=(const ResourceStore&) = delete;

    // The bytes of the file of that name, which stay where they are until it is released; null
    // when the file is refused. Read on the first call after the store was made or the file
    // released.
    const std::string* Bytes(std::string_view name);
    // Lets go of a file's bytes: nothing reads them any more.
    void Release(std::string_view name);
    // Says that the file cannot be used after all (its library failed on it), in the line the
    // guard writes, the song's ending with the game playing without music. The bytes stay until
    // the file is released, as a library may still hold them; Bytes gives null from now on.
    void Refuse(std::string_view name, std::string_view reason);

private:
    struct File {
        std::string bytes;
        std::string refusal;  // why it is no file; empty while it is one
        bool said = false;
    };

    // The file's entry, read and examined when it has none.
    File& Look(std::string_view name);
    void Say(std::string_view name, File& file);

    ResourceFolder folder_;
    NoticeQueue& notices_;
    // A map's entries stay in place, so the bytes handed out never move.
    std::map<std::string, File, std::less<>> files_;
};

}  // namespace ostrelvale

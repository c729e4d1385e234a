/*
 * Keeps the bytes of files in a map by name, each entry also remembering why it was refused, if it
 * was. Bytes goes through Look, which reads a file on its first request, then hands out a pointer
 * or reports through Say. Refuse marks an entry after the fact. Release erases it, refusal
 * included, so the next Bytes reads the file afresh.
 */
#include "resources/ResourceStore.h"

#include <utility>

#include "resources/ResourceFiles.h"
#include "resources/ResourceGuard.h"

namespace ostrelvale {

namespace {

// A name that is neither the font nor the song is examined as a picture.
ResourceKind KindOf(std::string_view name) {
    if (name == FontFile) return ResourceKind::Font;
    if (name == SongFile) return ResourceKind::Song;
    return ResourceKind::Picture;
}

}  // namespace

ResourceStore::ResourceStore(ResourceFolder folder, NoticeQueue& notices)
    : folder_(std::move(folder)), notices_(notices) {}

ResourceStore::File& ResourceStore::Look(std::string_view name) {
    auto known = files_.find(name);
    if (known == files_.end()) {
        known = files_.emplace(std::string(name), File{}).first;
        File& file = known->second;
        // A refusal is stored too, so a bad file is not read again at each request.
        file.refusal = ResourceGuard::Read(folder_.PathOf(name), KindOf(name), file.bytes);
    }
    return known->second;
}

const std::string* ResourceStore::Bytes(std::string_view name) {
    File& file = Look(name);
    if (file.refusal.empty()) return &file.bytes;
    Say(name, file);
    return nullptr;
}

void ResourceStore::Release(std::string_view name) {
    const auto known = files_.find(name);
    if (known != files_.end()) files_.erase(known);
}

void ResourceStore::Refuse(std::string_view name, std::string_view reason) {
    auto known = files_.find(name);
    if (known == files_.end()) known = files_.emplace(std::string(name), File{}).first;
    known->second.refusal = reason;
    // Cleared so that the new reason is told even if an earlier one was.
    known->second.said = false;
    Say(name, known->second);
}

void ResourceStore::Say(std::string_view name, File& file) {
    if (file.said) return;
    // The name is enough on a line as wide as the window; standard error has the path.
    Facts facts;
    facts.file = name;
    facts.path = folder_.PathOf(name);
    facts.reason = file.refusal;
    notices_.Put(KindOf(name) == ResourceKind::Song ? Notice::CannotLoadSong : Notice::CannotLoad,
                 facts);
    file.said = true;
}

}  // namespace ostrelvale

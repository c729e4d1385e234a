#include "resources/ResourceStore.h"

#include <utility>

#include "common/Phrasebook.h"
#include "resources/ResourceFiles.h"
#include "resources/ResourceGuard.h"

namespace ostrelvale {

namespace {

ResourceKind KindOf(std::string_view name) {
    if (name == FontFile) return ResourceKind::Font;
    if (name == SongFile) return ResourceKind::Song;
    return ResourceKind::Picture;
}

std::string_view ConsequenceOf(std::string_view name) {
    return KindOf(name) == ResourceKind::Song ? Phrasebook::WithoutMusic : std::string_view{};
}

}  // namespace

ResourceStore::ResourceStore(ResourceFolder folder, std::ostream& errors)
    : folder_(std::move(folder)), errors_(errors) {}

ResourceStore::File& ResourceStore::Look(std::string_view name) {
    auto known = files_.find(name);
    if (known == files_.end()) {
        known = files_.emplace(std::string(name), File{}).first;
        File& file = known->second;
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
    known->second.said = false;
    Say(name, known->second);
}

void ResourceStore::Say(std::string_view name, File& file) {
    if (file.said) return;
    ResourceGuard::Refuse(errors_, folder_.PathOf(name), file.refusal, ConsequenceOf(name));
    refusals_.push_back({std::string(name), file.refusal});
    file.said = true;
}

}  // namespace ostrelvale

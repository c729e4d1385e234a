#include "resources/ResourceStore.h"

#include <utility>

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
    return KindOf(name) == ResourceKind::Song ? ResourceGuard::WithoutMusic : std::string_view{};
}

}  // namespace

ResourceStore::ResourceStore(ResourceFolder folder, std::ostream& errors)
    : folder_(std::move(folder)), errors_(errors) {}

const std::string* ResourceStore::Bytes(std::string_view name) {
    auto known = files_.find(name);
    if (known == files_.end()) {
        known = files_.emplace(std::string(name), File{}).first;
        File& file = known->second;
        file.refused =
            !ResourceGuard::Admit(errors_, folder_.PathOf(name), KindOf(name), file.bytes);
    }
    return known->second.refused ? nullptr : &known->second.bytes;
}

void ResourceStore::Release(std::string_view name) {
    const auto known = files_.find(name);
    if (known != files_.end()) files_.erase(known);
}

void ResourceStore::Refuse(std::string_view name, std::string_view reason) {
    ResourceGuard::Refuse(errors_, folder_.PathOf(name), reason, ConsequenceOf(name));
    const auto known = files_.find(name);
    if (known != files_.end()) known->second.refused = true;
}

}  // namespace ostrelvale

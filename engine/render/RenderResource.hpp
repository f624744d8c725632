// Identity of drawable resources (meshes, textures, materials): a slot with a generation.
#pragma once

#include <cstdint>

namespace engine {

/// A resource's id. A slot is reused after its resource is gone, with the next generation, so an id kept
/// past its resource's end tests invalid instead of naming the newcomer.
struct RenderResourceId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    bool operator==(const RenderResourceId&) const = default;
};

/// Base of every resource that the render server may hold GPU copies of. `version` moves on each change
/// the server must upload again (mesh data, applied pixels).
class RenderResource {
public:
    RenderResource();
    RenderResource(const RenderResource&);
    RenderResource& operator=(const RenderResource&);
    virtual ~RenderResource();

    RenderResourceId id() const { return id_; }
    std::uint64_t version() const { return version_; }
    /// True while a resource with this id lives.
    static bool IsValid(RenderResourceId id);
    static std::size_t liveCount();

protected:
    void Touch() { ++version_; }

private:
    RenderResourceId id_;
    std::uint64_t version_ = 1;
};

}  // namespace engine

#pragma once
#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

// Holds the mesh a MeshRenderer on the same object draws.
class MeshFilter : public Cloneable<MeshFilter> {
public:
    MeshFilter() = default;
    // A copy shares the mesh until it asks for its own.
    MeshFilter(const MeshFilter& other) : Cloneable(other), sharedMesh_(other.sharedMesh_) {}

    const MeshPtr& sharedMesh() const { return sharedMesh_; }
    void SetSharedMesh(MeshPtr mesh);
    // This filter's own mesh: a copy of the shared one made on first use, so that editing it
    // (texture coordinates, colours) leaves other objects alone.
    const MeshPtr& mesh();
    void SetMesh(MeshPtr mesh) { SetSharedMesh(std::move(mesh)); }

private:
    MeshPtr sharedMesh_;
    bool ownsMesh_ = false;
};

}  // namespace engine

/*
 * Keeps one mesh pointer and a flag: setting a mesh shares it, and mesh() copies it once, then
 * returns that copy.
 */
#include "engine/render/MeshFilter.h"

namespace engine {

void MeshFilter::SetSharedMesh(MeshPtr mesh) {
    sharedMesh_ = std::move(mesh);
    ownsMesh_ = false;
}

const MeshPtr& MeshFilter::mesh() {
    if (!ownsMesh_) {
        sharedMesh_ = sharedMesh_ ? std::make_shared<Mesh>(*sharedMesh_) : std::make_shared<Mesh>();
        ownsMesh_ = true;
    }
    return sharedMesh_;
}

}  // namespace engine

#pragma once

#include "Common/Kernel/Containers/oCTVector.h"
#include "Common/Kernel/Memory/oCRefCountObject.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oCGraphic3dObject.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Resources/oCTResourcePtr.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"

#include <cstdint>

// One tile of a tiled height-map geometry: the height-map samples it covers,
// its rectangle in world units, its own scene node and graphic object (so
// tiles are culled and drawn one by one) and the counted resources it draws
// with. The three references and the shared object each hold one count
// while set; a tile releases them when it goes (the shared object first,
// then geometry, mesh and first resource), so the last tile holding the
// shared object hands it back to its owner.
//
// Tiles live in their generator's vector and are only attached to the scene
// once the vector is built; a copy (vector assignment) takes the values,
// the node's transform, the object's settings and one more count of every
// resource, but no scene link: copies are never attached.
struct alignas(16) oSHmGeneratorTile
{
    oSHmGeneratorTile() = default;
    oSHmGeneratorTile(const oSHmGeneratorTile& a_rOther);
    // Copying a tile onto itself changes no count.
    oSHmGeneratorTile& operator=(const oSHmGeneratorTile& a_rOther);
    // The shared object goes first, then the references; then the object
    // (which leaves its node if still attached) and the node (which leaves
    // its parent).
    ~oSHmGeneratorTile();

    int32_t m_iFirstSampleX = 0;
    int32_t m_iFirstSampleY = 0;
    // A tile that is not the last of its row (column) takes one sample
    // more, so that neighbours share their edge samples.
    int32_t m_iSamplesX = 0;
    int32_t m_iSamplesY = 0;
    float m_fWorldX = 0.0f;
    float m_fWorldY = 0.0f;
    float m_fWorldWidth = 0.0f;
    float m_fWorldHeight = 0.0f;
    oCBasic3dGraphNode m_oNode;
    oCGraphic3dObject m_oObject;
    oCTResourcePtr<oIResource> m_pFirstResource;
    oCTResourcePtr<oCMeshBuffer> m_pMesh;
    oCTResourcePtr<oCGeometry> m_pGeometry;
    oCTResourcePtr<oCRefCountObject> m_pShared;

private:
    void CopyFrom(const oSHmGeneratorTile& a_rOther);
};

// The tile-owning part of the tiled height-map generators: cuts a grid of
// samples into tiles of a given sample count, attaches every tile's node
// under the root node and its graphic object to its node, and detaches both
// before the tiles go. Creating the tiles' resources is the generator
// kinds' own work (they fill the references after BuildTiles).
class oIHmGeneratorTiledGeometry
{
public:
    oIHmGeneratorTiledGeometry() = default;
    oIHmGeneratorTiledGeometry(const oIHmGeneratorTiledGeometry&) = delete;
    oIHmGeneratorTiledGeometry& operator=(const oIHmGeneratorTiledGeometry&) = delete;
    virtual ~oIHmGeneratorTiledGeometry() { DestroyTiles(); }

    // Tiles of a_iTileSamples samples per side over a_iSamplesX x
    // a_iSamplesY samples (the last row and column take what is left), each
    // sample a_fCellSize world units wide. Earlier tiles are destroyed first.
    // Nothing is built for a count or size below 1, or for more than
    // kuMaxTiles tiles. Returns the number of tiles.
    uint32_t BuildTiles(int32_t a_iSamplesX, int32_t a_iSamplesY, int32_t a_iTileSamples, float a_fCellSize,
                        oI3dGraphNode* a_pRoot);
    // Detaches every tile's object and node, then destroys the tiles.
    void DestroyTiles();

    const oCTVector<oSHmGeneratorTile>& GetTiles() const { return m_vTiles; }
    oCTVector<oSHmGeneratorTile>& GetTiles() { return m_vTiles; }

    static constexpr uint32_t kuMaxTiles = 65536;

protected:
    oCTVector<oSHmGeneratorTile> m_vTiles;
};

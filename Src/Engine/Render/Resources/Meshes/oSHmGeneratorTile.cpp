/*
 * Cuts a grid of height samples into tiles, links each tile's node and object into the scene, and
 * takes them out again. The scene refers to tiles by address, so m_vTiles must not be resized
 * while they are linked, and DestroyTiles unlinks every tile before it clears the vector. Tile
 * copies share the counted resources, each holding its own counts.
 */
#include "Engine/Render/Resources/Meshes/oSHmGeneratorTile.h"

#include <new>

oSHmGeneratorTile::oSHmGeneratorTile(const oSHmGeneratorTile& a_rOther)
{
    CopyFrom(a_rOther);
}

oSHmGeneratorTile& oSHmGeneratorTile::operator=(const oSHmGeneratorTile& a_rOther)
{
    if (this != &a_rOther)
        CopyFrom(a_rOther);
    return *this;
}

void oSHmGeneratorTile::CopyFrom(const oSHmGeneratorTile& a_rOther)
{
    m_iFirstSampleX = a_rOther.m_iFirstSampleX;
    m_iFirstSampleY = a_rOther.m_iFirstSampleY;
    m_iSamplesX = a_rOther.m_iSamplesX;
    m_iSamplesY = a_rOther.m_iSamplesY;
    m_fWorldX = a_rOther.m_fWorldX;
    m_fWorldY = a_rOther.m_fWorldY;
    m_fWorldWidth = a_rOther.m_fWorldWidth;
    m_fWorldHeight = a_rOther.m_fWorldHeight;
    m_oNode.SetRotation(a_rOther.m_oNode.GetRotation());
    m_oNode.SetTranslation(a_rOther.m_oNode.GetTranslation());
    m_oNode.m_v3Scale = a_rOther.m_oNode.GetScale();
    m_oNode.SetEnabled(a_rOther.m_oNode.IsEnabled());
    m_oObject.m_fMaxDistance = a_rOther.m_oObject.m_fMaxDistance;
    m_oObject.m_iSpare = a_rOther.m_oObject.m_iSpare;
    // Each holder takes one count of the source's resource before it lets
    // go of its own, so a copy onto an equal tile changes nothing.
    m_pShared = a_rOther.m_pShared;
    m_pGeometry = a_rOther.m_pGeometry;
    m_pMesh = a_rOther.m_pMesh;
    m_pFirstResource = a_rOther.m_pFirstResource;
}

oSHmGeneratorTile::~oSHmGeneratorTile()
{
    // Written out so that the release order does not depend on how the members are declared. The
    // object and node are destroyed after this body, the object first.
    m_pShared.Release();
    m_pGeometry.Release();
    m_pMesh.Release();
    m_pFirstResource.Release();
}

uint32_t oIHmGeneratorTiledGeometry::BuildTiles(int32_t a_iSamplesX, int32_t a_iSamplesY, int32_t a_iTileSamples,
                                                float a_fCellSize, oI3dGraphNode* a_pRoot)
{
    // Runs before the arguments are checked, so a rejected call also leaves no tiles behind.
    DestroyTiles();
    // Written as a negated comparison so that a NaN cell size is refused too.
    if (a_iSamplesX < 1 || a_iSamplesY < 1 || a_iTileSamples < 1 || !(a_fCellSize > 0.0f))
        return 0;
    // Rounds up, in 64 bits because the sum can exceed int32_t. 100 samples in tiles of 32 give
    // 131 / 32 = 4 columns.
    const uint32_t uColumns = uint32_t((int64_t(a_iSamplesX) + a_iTileSamples - 1) / a_iTileSamples);
    const uint32_t uRows = uint32_t((int64_t(a_iSamplesY) + a_iTileSamples - 1) / a_iTileSamples);
    if (uint64_t(uColumns) * uRows > kuMaxTiles)
        return 0;
    // The tiles are built in place once and not moved afterwards: their
    // nodes and objects are linked into the scene by address.
    m_vTiles.SetCount(uColumns * uRows);
    for (uint32_t uRow = 0; uRow < uRows; ++uRow)
        for (uint32_t uColumn = 0; uColumn < uColumns; ++uColumn)
        {
            oSHmGeneratorTile* pTile = new (&m_vTiles[uRow * uColumns + uColumn]) oSHmGeneratorTile();
            // The first sample is always below the grid's sample count, so the product fits
            // int32_t and at least one sample is left for the last tile.
            pTile->m_iFirstSampleX = int32_t(uColumn) * a_iTileSamples;
            pTile->m_iFirstSampleY = int32_t(uRow) * a_iTileSamples;
            const int32_t iLeftX = a_iSamplesX - pTile->m_iFirstSampleX;
            const int32_t iLeftY = a_iSamplesY - pTile->m_iFirstSampleY;
            // With 100 samples and tiles of 32, the columns start at 0, 32, 64 and 96; the first
            // three take 33 samples and the last takes the remaining 4.
            pTile->m_iSamplesX = uColumn + 1 < uColumns ? a_iTileSamples + 1 : iLeftX;
            pTile->m_iSamplesY = uRow + 1 < uRows ? a_iTileSamples + 1 : iLeftY;
            pTile->m_fWorldX = float(pTile->m_iFirstSampleX) * a_fCellSize;
            pTile->m_fWorldY = float(pTile->m_iFirstSampleY) * a_fCellSize;
            pTile->m_fWorldWidth = float(pTile->m_iSamplesX) * a_fCellSize;
            pTile->m_fWorldHeight = float(pTile->m_iSamplesY) * a_fCellSize;
            // Without a root the nodes stay parentless, but each object is still attached to its
            // node.
            if (a_pRoot)
                a_pRoot->AddChild(&pTile->m_oNode);
            pTile->m_oNode.AttachObject(&pTile->m_oObject);
        }
    return m_vTiles.Count();
}

void oIHmGeneratorTiledGeometry::DestroyTiles()
{
    for (oSHmGeneratorTile& rTile : m_vTiles)
    {
        // Detaches the object only if it still sits on its own tile's node, as it may have been
        // detached or moved since.
        if (rTile.m_oObject.GetNode() == &rTile.m_oNode)
            rTile.m_oNode.DetachObject(&rTile.m_oObject);
        rTile.m_oNode.RemoveFromParent();
    }
    m_vTiles.Clear();
}

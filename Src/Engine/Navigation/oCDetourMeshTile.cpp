/*
 * Keeps one navigation tile's block of Detour data in step with the mesh that owns the tile. A
 * block arrives through Build, SetData, CommitBuiltData or a read in Serialize, enters the Detour
 * mesh through AddToNavMesh, and must come out through RemoveFromNavMesh before it is freed,
 * because Detour reads it in place. The has-data and added flags are mirrored in two counters of
 * the mesh, so methods that change a flag on a living mesh adjust its counter too. SetOwner and
 * LeaveOwner tie the tile to the mesh's list of owned tiles and to the grid slot of its cell.
 */
#include "Engine/Navigation/oCDetourMeshTile.h"

#include "Kernel/Diagnostics/oConsole.h"
#include "Kernel/Diagnostics/oSLogLevel.h"

#include "Engine/Navigation/oCDetourNavMeshByTiles.h"
#include "Engine/Navigation/oDetourBuildTileData.h"
#include "Engine/Navigation/oDetourTileData.h"
#include "Engine/Navigation/oIDetourMeshTileTriangleBuilder.h"
#include "Engine/Navigation/oSDetourTileSources.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "Kernel/Serialize/oISerializer.h"

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>

oMETA_CLASS_DEFINE_CONCRETE(oCDetourMeshTile, oCDetourMeshTile::ClassId, oISerializable, oEMetaRoute::Virtual)

void oCDetourMeshTile::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Mesh tile"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCDetourMeshTile::~oCDetourMeshTile()
{
    // Leaving comes first: while the tile is still added, Detour points into the block that
    // FreeData gives back.
    LeaveOwner(true);
    FreeData();
}

void oCDetourMeshTile::LeaveOwner(bool a_bFinishPass)
{
    oCDetourNavMeshByTiles* pOwner = m_pOwner;
    if (!pOwner)
        return;
    // A running pass may hold the tile: the world finishes it first.
    if (oIDetourMeshHost* pHost = pOwner->GetHost(); pHost && a_bFinishPass)
        pHost->RemovePendingTile(this);
    // The Detour mesh lets go of the data; one that cannot (it went) holds
    // nothing of the tile.
    if (m_bAdded && !RemoveFromNavMesh(*pOwner))
        ForgetNavMeshPlace(*pOwner);
    // The slot is looked up by the tile's present cell and cleared only if this tile sits there. A
    // second tile with the same cell finds the slot taken, is owned without one, and must not
    // evict the first when it leaves.
    const std::int32_t iSlot = pOwner->GetSlot(m_iTileX, m_iTileZ);
    if (iSlot >= 0 && pOwner->GetTiles()[static_cast<std::uint32_t>(iSlot)] == this)
    {
        pOwner->GetTiles()[static_cast<std::uint32_t>(iSlot)] = nullptr;
        LeaveGridSlot();
    }
    pOwner->ForgetOwnedTile(this);
    m_pOwner = nullptr;
}

// Drops the block only. m_bHasData and the mesh's count of tiles with data stay as they were, so
// callers read the old flag first and put both right themselves. The block must not be in a Detour
// mesh at this point.
void oCDetourMeshTile::FreeData()
{
    if (m_pData)
        dtFree(m_pData);
    m_pData = nullptr;
    m_iDataSize = 0;
    m_bDataChecked = false;
}

// Unlike ForgetNavMeshPlace this leaves the owner's counters alone, as they end with the owner.
// With m_pOwner null, a later LeaveOwner returns at once instead of reaching for a mesh that is
// gone.
void oCDetourMeshTile::ForgetDetourMesh()
{
    m_uTileRef = 0;
    m_bAdded = m_bAddedCopy = false;
    m_pOwner = nullptr;
}

void oCDetourMeshTile::SetOwner(oCDetourNavMeshByTiles* a_pMesh)
{
    // Given the mesh it already has, the tile skips the leaving and only tries for a slot again;
    // ResizeTileGrid relies on this to seat its tiles in the new grid.
    if (m_pOwner != a_pMesh)
    {
        // A pass that holds the tile is finished first when it goes to
        // another mesh (the result is the old mesh's); left without an
        // owner, the tile drops its result when the pass commits.
        LeaveOwner(a_pMesh != nullptr);
        if (a_pMesh)
            a_pMesh->RememberOwnedTile(this);
    }
    m_pOwner = a_pMesh;
    if (!a_pMesh || !a_pMesh->IsCellInsideGrid(m_iTileX, m_iTileZ))
        return;
    // A cell that passes the test above can still have no slot, since GetSlot goes by the column
    // and row counts and by the slots that exist. The tile is then owned but in no slot, as it is
    // when another tile got there first.
    const std::int32_t iSlot = a_pMesh->GetSlot(m_iTileX, m_iTileZ);
    if (iSlot >= 0 && a_pMesh->GetTiles()[static_cast<std::uint32_t>(iSlot)] == nullptr)
        a_pMesh->GetTiles()[static_cast<std::uint32_t>(iSlot)] = this;
}

oCBox3 oCDetourMeshTile::Bounds(const oCDetourNavMeshByTiles& a_rMesh) const
{
    const rcConfig& c = a_rMesh.GetConfig().GetRecastConfig();
    const float fWidth = a_rMesh.GetTileWidth();
    oCBox3 b3Out;
    // With a tile width of 10 and bmin[0] at -50, column 3 runs in x from 3 * 10 - 50 = -20 to
    // -10.
    b3Out.m_v3Min.Set(static_cast<float>(m_iTileX) * fWidth + c.bmin[0], c.bmin[1],
                      static_cast<float>(m_iTileZ) * fWidth + c.bmin[2]);
    b3Out.m_v3Max.Set(b3Out.m_v3Min.m_fX + fWidth, c.bmax[1], b3Out.m_v3Min.m_fZ + fWidth);
    return b3Out;
}

bool oCDetourMeshTile::SetData(unsigned char* a_pData, std::int32_t a_iSize)
{
    // The call takes over the block even when it refuses it, so the caller must not free it
    // afterwards. Besides an added tile, a pointer with size 0, a null with a size and a negative
    // size are refused.
    if (m_bAdded || a_iSize < 0 || (a_pData == nullptr) != (a_iSize == 0))
    {
        if (a_pData)
            dtFree(a_pData);
        return false;
    }
    // The old flag is needed below: the mesh's count moves only when the tile gains or loses data,
    // not when one block replaces another.
    const bool bHad = m_bHasData;
    FreeData();
    m_pData = a_pData;
    m_iDataSize = a_iSize;
    m_bHasData = a_pData != nullptr;
    m_bNeedsRedraw = true;
    if (m_pOwner && bHad != m_bHasData)
    {
        if (m_bHasData)
            m_pOwner->IncrementTilesWithData();
        else
            m_pOwner->DecrementTilesWithData();
    }
    return true;
}

bool oCDetourMeshTile::Build(oCDetourNavMeshByTiles& a_rMesh, const oSDetourTileSources* a_pSources)
{
    // True here only tells the caller that the tile and the mesh may still be used, not that there
    // is data; AddToNavMesh finds that out.
    if (!a_rMesh.IsGridValid() || m_bHasData)
        return true;
    m_b3Bounds = Bounds(a_rMesh);
    oSDetourTileSources oCollected;
    if (!a_pSources)
    {
        oIDetourMeshTileTriangleBuilder* pBuilder = a_rMesh.GetHost() ? a_rMesh.GetHost()->GetTriangleBuilder() : nullptr;
        if (!pBuilder)
            pBuilder = &oCNullDetourMeshTileTriangleBuilder::GetShared();
        // The builder is the world's code: it may destroy this tile or the mesh.
        const oCLifeGuard oTile(m_oLife);
        const oCLifeGuard oMesh(a_rMesh.GetLife());
        pBuilder->CollectTileSources(oSDetourTileBuildInput::For(a_rMesh, *this), oCollected);
        // No member may be read until both guards have answered; the very next step reads
        // m_bTestPattern.
        if (!oTile.IsAlive() || !oMesh.IsAlive())
            return false;
        if (m_bTestPattern)
            AddTestPattern(oCollected);
        a_pSources = &oCollected;
    }
    m_bInsideGrid = a_rMesh.IsCellInsideGrid(m_iTileX, m_iTileZ);
    if (m_bInsideGrid)
    {
        oSDetourTileData oData;
        // Without entries there is nothing to build, and the tile ends up marked empty below.
        if (a_pSources->m_vEntries.Count() > 0)
        {
            // The build parameters only point at these arrays, so they must live until
            // oDetourBuildTileData returns.
            const float afMin[3] = {m_b3Bounds.m_v3Min.m_fX, m_b3Bounds.m_v3Min.m_fY, m_b3Bounds.m_v3Min.m_fZ};
            const float afMax[3] = {m_b3Bounds.m_v3Max.m_fX, m_b3Bounds.m_v3Max.m_fY, m_b3Bounds.m_v3Max.m_fZ};
            auto pParams = std::make_unique<oSDetourTileBuildParams>();
            pParams->m_iTileX = m_iTileX;
            // Detour lays its tile grid over x and z and calls the second index y, so the tile's z
            // cell goes there.
            pParams->m_iTileY = m_iTileZ;
            pParams->m_pfTileMin = afMin;
            pParams->m_pfTileMax = afMax;
            a_rMesh.FillOffMeshConnections(pParams->m_oOffMesh);
            oData = oDetourBuildTileData(a_rMesh.GetConfig(), *pParams, *a_pSources);
        }
        m_bEmpty = oData.m_pData == nullptr;
        if (oData.m_pData)
        {
            m_pData = oData.m_pData;
            m_iDataSize = oData.m_iDataSize;
            m_bHasData = true;
            m_bNeedsRedraw = true;
            a_rMesh.IncrementTilesWithData();
        }
    }
    // Recorded for an empty tile and for one outside the grid as well. InvalidateTiles raises the
    // mesh's stamp, after which this one differs from it.
    m_uBuildStamp = a_rMesh.GetBuildStamp();
    return true;
}

void oCDetourMeshTile::AddTestPattern(oSDetourTileSources& a_rSources) const
{
    const float fCell = static_cast<float>(m_uTestPatternSize);
    // A size of 0 would divide by zero and a flag above 7 has no bit in the byte, so either one
    // leaves the sources unmarked.
    if (!(fCell > 0.0f) || m_uTestFlag > 7)
        return;
    const oCBox3& b3 = m_b3Bounds;
    // Rounded up so that the squares cover the whole tile: a side of 90 with size 25 gives
    // ceil(3.6) = 4 columns, the last ending 10 units past the edge.
    const float fColumns = std::ceil((b3.m_v3Max.m_fX - b3.m_v3Min.m_fX) / fCell);
    const float fRows = std::ceil((b3.m_v3Max.m_fZ - b3.m_v3Min.m_fZ) / fCell);
    // A pattern finer than this is no test of anything: refused, not built.
    constexpr float MaxPatternCells = 4096.0f;
    // Written so that NaN from unusable bounds fails it too, before the casts to int below. 64 by
    // 64 squares just pass.
    if (!(fColumns >= 0.0f && fRows >= 0.0f && fColumns * fRows <= MaxPatternCells))
        return;
    const std::uint8_t u8Bit = static_cast<std::uint8_t>(1u << m_uTestFlag);
    for (int i = 0; i < static_cast<int>(fColumns); ++i)
        for (int j = 0; j < static_cast<int>(fRows); ++j)
        {
            oSDetourAreaMark oMark;
            oMark.m_oBox = oCBox3(
                oCVec3(b3.m_v3Min.m_fX + static_cast<float>(i) * fCell, b3.m_v3Min.m_fY,
                       b3.m_v3Min.m_fZ + static_cast<float>(j) * fCell),
                oCVec3(b3.m_v3Min.m_fX + static_cast<float>(i + 1) * fCell, b3.m_v3Max.m_fY,
                       b3.m_v3Min.m_fZ + static_cast<float>(j + 1) * fCell));
            // The squares alternate like a chessboard: with flag 5 the bit is 32, so square (0, 0)
            // carries 0 and (0, 1) carries 32. The mask names this one bit only.
            oMark.m_oValue.Set((i + j) % 2 == 0 ? 0 : u8Bit);
            oMark.m_oMask.Set(u8Bit);
            a_rSources.m_vMarks.Add(oMark);
        }
}

void oCDetourMeshTile::CommitBuiltData(oCDetourNavMeshByTiles& a_rMesh, unsigned char* a_pData, std::int32_t a_iSize)
{
    if (m_bAdded)
        RemoveFromNavMesh(a_rMesh);
    if (m_bAdded)
    {
        // Detour kept the old block: the tile keeps it too.
        if (a_pData)
            dtFree(a_pData);
        return;
    }
    const bool bHad = m_bHasData;
    FreeData();
    m_bHasData = false;
    if (bHad)
        a_rMesh.DecrementTilesWithData();
    m_bNeedsRedraw = true;
    // Set before AddToNavMesh, which frees a refused block itself only when the tile is inside the
    // grid and not marked empty.
    m_bEmpty = a_pData == nullptr;
    m_uBuildStamp = a_rMesh.GetBuildStamp();
    // A null block is a normal result, an empty tile. A block with a size of 0 or less is freed
    // here, because ownership came with the call.
    if (!a_pData || a_iSize <= 0)
    {
        if (a_pData)
            dtFree(a_pData);
        return;
    }
    m_pData = a_pData;
    m_iDataSize = a_iSize;
    m_bHasData = true;
    a_rMesh.IncrementTilesWithData();
    if (AddToNavMesh(a_rMesh))
        return;
    // Detour refused the new block: the tile stays empty, the block goes.
    if (m_bHasData)
    {
        // AddToNavMesh has already freed and uncounted the refused block of a tile inside the
        // grid. Only a tile outside it still holds one here, so the count drops once either way.
        FreeData();
        m_bHasData = false;
        a_rMesh.DecrementTilesWithData();
    }
    m_bEmpty = true;
    char ac[160];
    std::snprintf(ac, sizeof ac, "%sNavigation: the rebuilt tile (%d, %d) was refused by its Detour mesh\n",
                  oSLogLevel::GetLabel(oSLogLevel::Warn).GetText(), int(m_iTileX), int(m_iTileZ));
    oConsolePrint(ac);
}

bool oCDetourMeshTile::AddToNavMesh(oCDetourNavMeshByTiles& a_rMesh)
{
    if (!m_bHasData || m_bAdded)
        return m_bAdded;
    dtNavMesh* pMesh = a_rMesh.GetDetourMesh();
    dtTileRef uRef = 0;
    // A block checked when it was read needs only its polygon count held
    // against this mesh's limit.
    const std::int32_t iMaxPolys = a_rMesh.GetMaxPolysPerTile();
    // A limit of 0 or less means no limit. A block of 300 polygons that was checked on reading
    // passes a limit of 512 and fails one of 256.
    const bool bSound = m_bDataChecked
                            ? iMaxPolys <= 0 || reinterpret_cast<const dtMeshHeader*>(m_pData)->polyCount <= iMaxPolys
                            : oCheckDetourTileData(m_pData, m_iDataSize, iMaxPolys);
    // The flags are 0 and not DT_TILE_FREE_DATA: Detour reads the block where it lies and the tile
    // stays its owner, which is why removal has to come before freeing.
    if (pMesh && bSound &&
        dtStatusSucceed(pMesh->addTile(m_pData, m_iDataSize, 0, 0, &uRef)))
    {
        m_uTileRef = static_cast<std::uint32_t>(uRef);
        m_bAdded = m_bAddedCopy = true;
        a_rMesh.IncrementTilesAdded();
        return true;
    }
    // A missing Detour mesh counts as a refusal too. A tile outside the grid, or one marked empty,
    // keeps its block.
    if (m_bInsideGrid && !m_bEmpty)
    {
        FreeData();
        m_bHasData = false;
        m_bNeedsRedraw = true;
        a_rMesh.DecrementTilesWithData();
    }
    return false;
}

bool oCDetourMeshTile::RemoveFromNavMesh(oCDetourNavMeshByTiles& a_rMesh)
{
    dtNavMesh* pMesh = a_rMesh.GetDetourMesh();
    // False also covers a tile that was not added in the first place, so CommitBuiltData looks at
    // m_bAdded afterwards and not at the result.
    if (!m_bHasData || !m_bAdded || m_iDataSize == 0 || !pMesh)
        return false;
    // The null pointers decline the block's address and size, which Detour would hand back here;
    // the tile already has both.
    if (dtStatusFailed(pMesh->removeTile(m_uTileRef, nullptr, nullptr)))
        return false;
    m_uTileRef = 0;
    m_bAdded = m_bAddedCopy = false;
    a_rMesh.DecrementTilesAdded();
    return true;
}

void oCDetourMeshTile::ForgetNavMeshPlace(oCDetourNavMeshByTiles& a_rMesh)
{
    // The count falls only for a tile that was added, so a second call changes nothing.
    if (!m_bAdded)
        return;
    m_uTileRef = 0;
    m_bAdded = m_bAddedCopy = false;
    a_rMesh.DecrementTilesAdded();
}

void oCDetourMeshTile::UnloadData(oCDetourNavMeshByTiles& a_rMesh)
{
    // An added tile keeps its block, since Detour still reads it; RemoveFromNavMesh has to come
    // first. The empty mark goes in either case.
    if (m_bHasData && !m_bAdded)
    {
        FreeData();
        m_bHasData = false;
        m_bNeedsRedraw = true;
        a_rMesh.DecrementTilesWithData();
    }
    m_bEmpty = false;
}

std::int32_t oCDetourMeshTile::GetPolyCount() const
{
    if (!m_pOwner || !m_bAdded || !m_pOwner->GetDetourMesh())
        return 0;
    // Detour answers null for a reference whose tile has since gone, which counts as 0 polygons
    // here.
    const dtMeshTile* pTile = m_pOwner->GetDetourMesh()->getTileByRef(m_uTileRef);
    return pTile && pTile->header ? pTile->header->polyCount : 0;
}

namespace
{
// One keyless 32-bit field of a run that a binary file stores as plain words.
struct oSTileWordField
{
    // Tells the typed path which call fits; the plain path moves four bytes whatever the kind.
    enum class oEKind : std::uint8_t { Int32, UInt32, Float };
    void* m_pField;
    oEKind m_eKind;
};

// The fields in order: one SerializeWords call where the serializer stores
// them as plain words (the same bytes as one call each), else each through
// its typed call. A failed read leaves every field as it was.
bool SerializeTileWords(oISerializer& a_rSerializer, bool a_bPlainWords, const oSTileWordField* a_pFields,
                        std::uint32_t a_uCount)
{
    constexpr std::uint32_t MaxWords = 8;
    if (a_bPlainWords && a_uCount <= MaxWords)
    {
        // The words travel through a local array, so on this path a read changes the fields only
        // once the whole run has arrived. memcpy keeps the bit pattern of floats and signed
        // values.
        std::uint32_t auWords[MaxWords] = {};
        const bool bWriting = a_rSerializer.IsWriting();
        if (bWriting)
            for (std::uint32_t i = 0; i < a_uCount; ++i)
                std::memcpy(&auWords[i], a_pFields[i].m_pField, 4);
        if (!a_rSerializer.SerializeWords(auWords, a_uCount))
            return false;
        if (!bWriting)
            for (std::uint32_t i = 0; i < a_uCount; ++i)
                std::memcpy(a_pFields[i].m_pField, &auWords[i], 4);
        return true;
    }
    for (std::uint32_t i = 0; i < a_uCount; ++i)
    {
        void* p = a_pFields[i].m_pField;
        bool bDone = false;
        switch (a_pFields[i].m_eKind)
        {
        case oSTileWordField::oEKind::Int32:
            bDone = a_rSerializer.SerializeInt32(static_cast<std::int32_t*>(p), nullptr);
            break;
        case oSTileWordField::oEKind::UInt32:
            bDone = a_rSerializer.SerializeUInt32(static_cast<std::uint32_t*>(p), nullptr);
            break;
        case oSTileWordField::oEKind::Float:
            bDone = a_rSerializer.SerializeFloat(static_cast<float*>(p), nullptr);
            break;
        }
        if (!bDone)
            return false;
    }
    return true;
}
} // namespace

bool oCDetourMeshTile::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    // Writing produces the current layout, while a read takes or skips a field by the file's minor
    // version.
    const std::uint32_t v = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    // A tile whose data sits in a Detour mesh keeps it: the mesh reads it in
    // place.
    if (!bWriting && m_bAdded)
        return false;
    bool bUnused = false;
    if (!bWriting && v <= 7 && !a_rSerializer.SerializeBool(&bUnused, nullptr))
        return false;
    for (bool& rbOption : m_abOptions)
        if (!a_rSerializer.SerializeBool(&rbOption, nullptr))
            return false;
    // Read into locals: the members still describe the old block, which has to be uncounted and
    // freed first. The added flag from the file is then dropped.
    bool bHasData = m_bHasData;
    bool bAdded = m_bAdded;
    std::int32_t iSize = m_iDataSize;
    if (!a_rSerializer.SerializeBool(&bHasData, nullptr) || !a_rSerializer.SerializeBool(&bAdded, nullptr) ||
        !a_rSerializer.SerializeInt32(&iSize, nullptr))
        return false;
    if (bWriting)
    {
        if (!a_rSerializer.SerializeBytes(m_pData, static_cast<std::uint32_t>(m_iDataSize), "m_bufData"))
            return false;
    }
    else
    {
        // The old buffer goes whatever the file holds; a new one is claimed
        // only for bytes the file can still hold, and must arrive whole.
        if (m_bHasData && m_pOwner)
            m_pOwner->DecrementTilesWithData();
        FreeData();
        m_bHasData = false;
        if (iSize < 0 || std::uint64_t(iSize) > a_rSerializer.GetBytesLeft())
            return false;
        unsigned char* pData = oAllocDetourTileData(static_cast<std::uint32_t>(iSize));
        if (iSize > 0 && !pData)
            return false;
        const bool bRead = a_rSerializer.SerializeBytes(pData, static_cast<std::uint32_t>(iSize), "m_bufData") &&
                           a_rSerializer.GetByteBlockRead() == static_cast<std::uint32_t>(iSize);
        // Detour follows the counts and indexes inside a block as they stand, so one that fails
        // the check is freed before a member points to it.
        if (!bRead || (pData && !oCheckDetourTileData(pData, iSize)))
        {
            if (pData)
                dtFree(pData);
            return false;
        }
        m_pData = pData;
        m_iDataSize = iSize;
        m_bHasData = pData != nullptr;
        // The check above was given no polygon limit. The mark lets AddToNavMesh compare just the
        // count with the limit of the mesh the tile joins.
        m_bDataChecked = m_bHasData;
        if (m_bHasData && m_pOwner)
            m_pOwner->IncrementTilesWithData();
        m_bAdded = m_bAddedCopy = false;
        m_uTileRef = 0;
        m_bNeedsRedraw = true;
    }
    // The runs of 32-bit fields between the flags go through the binary
    // files' plain words in one call each.
    using oEKind = oSTileWordField::oEKind;
    const bool bPlainWords = a_rSerializer.HasPlainWords();
    // The file holds the stamp as a signed word; the copy goes back into the member only after the
    // reads below succeeded.
    std::int32_t iStamp = static_cast<std::int32_t>(m_uBuildStamp);
    const oSTileWordField aoPlace[] = {{&m_iTileX, oEKind::Int32}, {&m_iTileZ, oEKind::Int32}, {&iStamp, oEKind::Int32}};
    if (!SerializeTileWords(a_rSerializer, bPlainWords, aoPlace, 3) ||
        !a_rSerializer.SerializeBool(&m_bInsideGrid, nullptr) || !a_rSerializer.SerializeBool(&m_bEmpty, nullptr))
        return false;
    m_uBuildStamp = static_cast<std::uint32_t>(iStamp);
    // The order of the entries is the file layout, and uLook cuts the run short for older files.
    const oSTileWordField aoLook[] = {{&m_uSavedWord, oEKind::UInt32}, {&m_cColor.m_fR, oEKind::Float},
                                      {&m_cColor.m_fG, oEKind::Float},  {&m_cColor.m_fB, oEKind::Float},
                                      {&m_cColor.m_fA, oEKind::Float}};
    // The saved word since version 5, the colour after it since 6.
    const std::uint32_t uLook = bWriting || v >= 6 ? 5 : v >= 5 ? 1 : 0;
    if (uLook != 0 && !SerializeTileWords(a_rSerializer, bPlainWords, aoLook, uLook))
        return false;
    const oSTileWordField aoPattern[] = {{&m_uTestPatternSize, oEKind::UInt32}, {&m_uTestFlag, oEKind::UInt32}};
    if ((bWriting || v >= 7) && (!a_rSerializer.SerializeBool(&m_bTestPattern, nullptr) ||
                                 !SerializeTileWords(a_rSerializer, bPlainWords, aoPattern, 2)))
        return false;
    if ((bWriting || v >= 9) && !m_b3Bounds.Serialize(a_rSerializer))
        return false;
    return true;
}

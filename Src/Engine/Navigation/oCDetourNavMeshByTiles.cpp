/*
 * Owns the Detour mesh of a tiled world and the grid of slots that its tiles sit in. Rebuild
 * derives the grid and the mesh limits from the configured bounds, while Initialise uses the
 * counts the object already has, such as those Serialize read. Both end in ResizeTileGrid, which
 * seats the tiles again by cell. Before links, bounds or the grid change, the host finishes its
 * running pass, which may still hold tiles. The query methods work on the finished mesh, and
 * WritePolyFlags changes polygons such as those the two collecting methods return.
 */
#include "Engine/Navigation/oCDetourNavMeshByTiles.h"

#include "Engine/Navigation/oCDetourMeshTile.h"
#include "Engine/Navigation/oCDetourOffMeshLink.h"
#include "Engine/Navigation/oCDetourRequest.h"
#include "Engine/Navigation/oDetourBuildTileData.h"
#include "Engine/Navigation/oDetourTileData.h"
#include "Engine/Navigation/oSDetourAreaMark.h"

#include "Kernel/Memory/oLifeGuardedWalk.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"

#include <algorithm>
#include <vector>
#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCDetourNavMeshByTiles, oCDetourNavMeshByTiles::ClassId, oISerializable,
                            oEMetaRoute::Virtual)

void oCDetourNavMeshByTiles::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Tile mesh"));
    a_pClass->SetVersion(1, VersionMinor);
}

namespace
{
// Gives 1 for 0, 8 for 5 and 8 for 8. The value must not exceed 2^31, past which no power fits in
// the result; ComputeTileGrid holds it against MaxTileCount first.
std::uint32_t NavMeshNextPow2(std::uint32_t a_uValue)
{
    std::uint32_t uPow = 1;
    while (uPow < a_uValue)
        uPow <<= 1;
    return uPow;
}

// Rounds down: 1 gives 0, 8 gives 3 and 9 gives 3 as well. A value of 0 also gives 0.
std::uint32_t NavMeshLog2(std::uint32_t a_uValue)
{
    std::uint32_t uLog = 0;
    while ((1u << (uLog + 1)) <= a_uValue && uLog < 31)
        ++uLog;
    return uLog;
}

// One NaN or infinity would spread into origins and tile counts, so Rebuild and Serialize ask this
// about their boxes.
bool NavMeshBoxFinite(const oCBox3& a_rBox)
{
    return std::isfinite(a_rBox.m_v3Min.m_fX) && std::isfinite(a_rBox.m_v3Min.m_fY) &&
           std::isfinite(a_rBox.m_v3Min.m_fZ) && std::isfinite(a_rBox.m_v3Max.m_fX) &&
           std::isfinite(a_rBox.m_v3Max.m_fY) && std::isfinite(a_rBox.m_v3Max.m_fZ);
}
} // namespace

oCDetourNavMeshByTiles::oCDetourNavMeshByTiles() = default;

oCDetourNavMeshByTiles::~oCDetourNavMeshByTiles()
{
    // The Detour mesh goes whole: its tiles are not removed one by one
    // (they keep their blocks, which Detour never owns).
    // Every owned tile, in the grid or not: none may keep this mesh.
    for (oCDetourMeshTile* pTile : m_vpOwnedTiles)
        pTile->ForgetDetourMesh();
    // The links live on without the mesh, so their back pointer and id are cleared; AddLink takes
    // only a link that has no mesh.
    for (oCDetourOffMeshLink* pLink : m_vpLinks)
    {
        pLink->m_bOpen = false;
        pLink->m_pNavMesh = nullptr;
        pLink->m_uId = oCDetourOffMeshLink::NoId;
    }
    // Requests are told while the Detour mesh still exists.
    DetachRequests();
    FreeDetourMesh();
}

void oCDetourNavMeshByTiles::FreeDetourMesh()
{
    if (m_pNavMesh)
        dtFreeNavMesh(m_pNavMesh);
    m_pNavMesh = nullptr;
}

void oCDetourNavMeshByTiles::ReleaseDetourMesh()
{
    // The places are given up tile by tile so that m_iTilesAdded follows, which Rebuild needs at
    // 0. The tiles keep their blocks and can be added to a later mesh. Only tiles that sit in a
    // slot are reached.
    for (std::uint32_t i = 0; i < m_vpTiles.Count(); ++i)
        if (oCDetourMeshTile* pTile = m_vpTiles[i]; pTile && pTile->GetOwner() == this)
            pTile->ForgetNavMeshPlace(*this);
    FreeDetourMesh();
}

// Works out the grid and splits Detour's reference bits between tiles and polygons. For 10 by 6
// tiles, 60 is raised to 64, whose logarithm is 6, so a tile may hold 1 << (TileAndPolyBits - 6)
// polygons; doubling the raised tile count halves that limit. On false no member has changed.
bool oCDetourNavMeshByTiles::ComputeTileGrid()
{
    const rcConfig& c = m_oConfig.GetRecastConfig();
    if (c.tileSize <= 0 || c.width < 0 || c.height < 0)
        return false;
    const std::uint64_t uX = m_oConfig.GetTileCountX();
    const std::uint64_t uZ = m_oConfig.GetTileCountZ();
    if (uX * uZ > MaxTileCount)
        return false;
    m_iTilesX = static_cast<std::int32_t>(uX);
    m_iTilesZ = static_cast<std::int32_t>(uZ);
    const std::uint32_t uMaxTiles = NavMeshNextPow2(static_cast<std::uint32_t>(uX * uZ));
    m_iMaxTiles = static_cast<std::int32_t>(uMaxTiles);
    m_iMaxPolysPerTile = static_cast<std::int32_t>(1u << (TileAndPolyBits - NavMeshLog2(uMaxTiles)));
    return true;
}

// Detour's tileHeight is a tile's extent along z, not its vertical size; tiles are square, so it
// equals the width. The two limits come from ComputeTileGrid or from a read.
dtNavMeshParams oCDetourNavMeshByTiles::GetDetourParams() const
{
    dtNavMeshParams oParams{};
    const oCBox3 b3World = GetWorldBounds();
    oParams.orig[0] = b3World.m_v3Min.m_fX;
    oParams.orig[1] = b3World.m_v3Min.m_fY;
    oParams.orig[2] = b3World.m_v3Min.m_fZ;
    oParams.tileWidth = GetTileWidth();
    oParams.tileHeight = oParams.tileWidth;
    oParams.maxTiles = m_iMaxTiles;
    oParams.maxPolys = m_iMaxPolysPerTile;
    return oParams;
}

// The old mesh goes first, whatever follows: after a failure m_pNavMesh is null, which the query
// methods take as no mesh. Added tiles would be left with references into the freed mesh, so
// Rebuild does not come here while there are any.
bool oCDetourNavMeshByTiles::MakeDetourMesh()
{
    FreeDetourMesh();
    m_bDirty = true;
    const dtNavMeshParams oParams = GetDetourParams();
    // Negated so that NaN is turned away along with 0 and negative widths.
    if (!(oParams.tileWidth > 0.0f) || !std::isfinite(oParams.tileWidth))
        return false;
    m_pNavMesh = dtAllocNavMesh();
    if (!m_pNavMesh)
        return false;
    // m_oQuery has to be set up again for the new mesh; the one it may have served before was
    // freed above.
    if (dtStatusFailed(m_pNavMesh->init(&oParams)) || dtStatusFailed(m_oQuery.init(m_pNavMesh, QueryNodes)))
    {
        FreeDetourMesh();
        return false;
    }
    return true;
}

// Starts the mesh from the counts it already has, without deriving them as Rebuild does. A maximum
// of 0 tiles is no error: no Detour mesh is made and the result is true. When making the mesh
// fails, the slots are still laid out.
bool oCDetourNavMeshByTiles::Initialise(const oCVec3& a_v3Position)
{
    m_bEnabled = m_bEnabledAtStart;
    for (oCDetourOffMeshLink* pLink : m_vpLinks)
        pLink->m_pNavMesh = this;
    m_v3Position = a_v3Position;
    // Checked in 64 bits, because the slot count below is an int product: 65536 by 65536 is 2^32,
    // which an int cannot hold.
    if (m_iTilesX < 0 || m_iTilesZ < 0 || std::uint64_t(m_iTilesX) * std::uint64_t(m_iTilesZ) > MaxTileCount ||
        m_iMaxTiles < 0 || std::uint64_t(m_iMaxTiles) > MaxTileCount)
        return false;
    bool bOk = true;
    if (m_iMaxTiles > 0)
        bOk = MakeDetourMesh();
    ResizeTileGrid(static_cast<std::uint32_t>(m_iTilesX * m_iTilesZ));
    return bOk;
}

oCBox3 oCDetourNavMeshByTiles::GetWorldBounds() const
{
    return oCBox3(m_b3LocalBounds.m_v3Min + m_v3Position, m_b3LocalBounds.m_v3Max + m_v3Position);
}

// Rebuild calls this before it counts tiles, so that the config has the box at the current
// position.
void oCDetourNavMeshByTiles::UpdateWorldBounds()
{
    m_b3WorldBounds = GetWorldBounds();
    m_oConfig.Ui_SetBounding(m_b3WorldBounds);
}

// The steps build on each other: bounds, tile counts, a Detour mesh sized by them, then the slots.
// A failure keeps what was done before it: if only the Detour mesh cannot be made, the grid is
// already marked valid, but this call does not set m_bReady.
bool oCDetourNavMeshByTiles::Rebuild()
{
    // The world's pass first: its commit may add tiles, which refuses the
    // rebuild (their Detour tiles would go with the old mesh).
    if (m_pHost)
        m_pHost->FinishRebuild();
    // The count covers added tiles without a slot as well, so an empty grid alone does not allow a
    // rebuild.
    if (m_iTilesAdded > 0)
        return false;
    if (!NavMeshBoxFinite(GetWorldBounds()) || !m_oConfig.IsUsable())
        return false;
    UpdateWorldBounds();
    if (!ComputeTileGrid())
        return false;
    m_bGridValid = true;
    if (!MakeDetourMesh())
        return false;
    m_bReady = true;
    ResizeTileGrid(static_cast<std::uint32_t>(m_iTilesX * m_iTilesZ));
    // Called last, when grid and mesh agree. The callback may destroy this mesh, so no member is
    // read after it.
    if (m_pfnRebuilt)
        m_pfnRebuilt(*this, m_pRebuiltUser);
    return true;
}

void oCDetourNavMeshByTiles::SetLocalBounds(const oCBox3& a_rBox)
{
    if (m_pHost)
        m_pHost->FinishRebuild();
    m_b3LocalBounds = a_rBox;
    // Taking the tiles out of the Detour mesh comes before Rebuild, which refuses while a tile is
    // added. An added tile without a slot is not reached here and makes the rebuild below stop.
    InvalidateTiles();
    UpdateWorldBounds();
    if (!m_bRebuildEnabled)
        return;
    // Rebuild ends in the rebuilt callback, so the mesh may be gone even when it returned true.
    const oCLifeGuard oAlive(m_oLife);
    if (!Rebuild() || !oAlive.IsAlive())
        return;
    // Each build calls the world's triangle builder, which may change the
    // grid or destroy the mesh.
    (void)oWalkLifeGuarded(
        m_vpTiles.Data(), m_vpTiles.Count(), m_oLife,
        [](oCDetourMeshTile& a_rTile) -> const oCLifeAnchor& { return a_rTile.GetGridPlace(); },
        [this](oCDetourMeshTile& a_rTile) {
            // Build watches over the lives of tile and mesh, not over the slot: a tile that lost
            // its place in the grid during its own build is not added.
            const oCLifeGuard oPlace(a_rTile.GetGridPlace());
            if (a_rTile.Build(*this, nullptr) && oPlace.IsAlive())
                a_rTile.AddToNavMesh(*this);
        });
}

void oCDetourNavMeshByTiles::InvalidateTiles()
{
    // Tiles copy this number when they are built, so raising it makes their stamps differ from the
    // mesh's even where the data is kept.
    ++m_uBuildStamp;
    for (oCDetourMeshTile* pTile : m_vpTiles)
    {
        if (!pTile)
            continue;
        if (m_bRebuildEnabled && pTile->HasData())
        {
            // Out of Detour first, since UnloadData leaves the block of an added tile alone. If
            // Detour refuses the removal, the tile stays added and keeps its data.
            if (pTile->IsAdded())
                pTile->RemoveFromNavMesh(*this);
            pTile->UnloadData(*this);
        }
        pTile->ClearEmpty();
    }
}

// Slots run along x first: in a grid 4 columns wide, cell (1, 2) has slot 1 + 2 * 4 = 9. The
// result -1 stands for no slot, so callers test it before they index.
std::int32_t oCDetourNavMeshByTiles::GetSlot(std::int32_t a_iX, std::int32_t a_iZ) const
{
    if (a_iX < 0 || a_iZ < 0 || a_iX >= m_iTilesX || a_iZ >= m_iTilesZ)
        return -1;
    const std::int64_t iSlot = std::int64_t(a_iX) + std::int64_t(a_iZ) * m_iTilesX;
    // The column and row counts can be ahead of the vector: Rebuild and a read set them before
    // ResizeTileGrid lays out the slots.
    return iSlot < std::int64_t(m_vpTiles.Count()) ? static_cast<std::int32_t>(iSlot) : -1;
}

// Tests where the cell starts against the field size, both in Recast cells. With a tile size of 32
// and a width of 100, columns 0 to 3 pass (3 * 32 = 96) and column 4 fails (128). The far edge
// itself counts as inside, so column 3 also passes with a width of 96; whether a slot exists is
// for GetSlot to say.
bool oCDetourNavMeshByTiles::IsCellInsideGrid(std::int32_t a_iX, std::int32_t a_iZ) const
{
    const rcConfig& c = m_oConfig.GetRecastConfig();
    return a_iX >= 0 && a_iZ >= 0 && std::int64_t(a_iX) * c.tileSize <= c.width &&
           std::int64_t(a_iZ) * c.tileSize <= c.height;
}

bool oCDetourNavMeshByTiles::AddLink(oCDetourOffMeshLink* a_pLink)
{
    // A link belongs to one mesh at a time: one that already has a mesh must be removed there
    // first.
    if (!a_pLink || a_pLink->m_pNavMesh || m_vpLinks.Count() >= MaxLinks)
        return false;
    // Tile builds read the list through FillOffMeshConnections, so a running pass ends before the
    // list changes.
    if (m_pHost)
        m_pHost->FinishRebuild();
    a_pLink->m_pNavMesh = this;
    // Ids count upward and are not returned by RemoveLink, so the id of a removed link does not
    // pass to the next one added.
    a_pLink->m_uId = m_uNextLinkId++;
    m_vpLinks.Add(a_pLink);
    return true;
}

void oCDetourNavMeshByTiles::RemoveLink(oCDetourOffMeshLink* a_pLink)
{
    // A link of another mesh is not in this list and keeps its mesh and id.
    if (!a_pLink || !m_vpLinks.Find(a_pLink))
        return;
    if (m_pHost)
        m_pHost->FinishRebuild();
    m_vpLinks.Remove(a_pLink);
    a_pLink->m_pNavMesh = nullptr;
    a_pLink->m_uId = oCDetourOffMeshLink::NoId;
}

void oCDetourNavMeshByTiles::FillOffMeshConnections(oSDetourOffMeshConnections& a_rConnections) const
{
    // The whole list goes in, whether a link is open or not and wherever it lies; the tile being
    // built plays no part here.
    a_rConnections.Clear();
    for (const oCDetourOffMeshLink* pLink : m_vpLinks)
        a_rConnections.Add(*pLink);
}

bool oCDetourNavMeshByTiles::GetTileCellOf(const oCVec3& a_v3Point, std::int32_t& a_riX, std::int32_t& a_riZ) const
{
    if (!m_pNavMesh)
        return false;
    const dtNavMeshParams* pParams = m_pNavMesh->getParams();
    if (!(pParams->tileWidth > 0.0f) || !(pParams->tileHeight > 0.0f))
        return false;
    // floor and not a plain cast keeps points before the origin out of cell 0: at -0.5 from the
    // origin with a width of 10 the cell is -1, where a cast would give 0. Height plays no part.
    const float fX = std::floor((a_v3Point.m_fX - pParams->orig[0]) / pParams->tileWidth);
    const float fZ = std::floor((a_v3Point.m_fZ - pParams->orig[2]) / pParams->tileHeight);
    // Cells beyond 2^24 exist on no grid (and would not convert).
    if (!(fX >= -16777216.0f && fX <= 16777216.0f && fZ >= -16777216.0f && fZ <= 16777216.0f))
        return false;
    a_riX = static_cast<std::int32_t>(fX);
    a_riZ = static_cast<std::int32_t>(fZ);
    return true;
}

bool oCDetourNavMeshByTiles::IsInsideMeshGrid(const oCDetourOffMeshLink& a_rLink) const
{
    // Both ends must fall in the grid, whose last column is iColumns - 1. GetTileCellOf fails
    // without a Detour mesh, so the answer is then false.
    const std::int32_t iColumns = static_cast<std::int32_t>(m_oConfig.GetTileCountX());
    const std::int32_t iRows = static_cast<std::int32_t>(m_oConfig.GetTileCountZ());
    for (const oCVec3* pv3 : {&a_rLink.m_v3Start, &a_rLink.m_v3End})
    {
        std::int32_t iX = 0, iZ = 0;
        if (!GetTileCellOf(*pv3, iX, iZ) || iX < 0 || iZ < 0 || iX > iColumns - 1 || iZ > iRows - 1)
            return false;
    }
    return true;
}

void oCDetourNavMeshByTiles::RememberOwnedTile(oCDetourMeshTile* a_pTile)
{
    // SetOwner calls it only for a tile that had another owner: never twice.
    m_vpOwnedTiles.Add(a_pTile);
}

void oCDetourNavMeshByTiles::ForgetOwnedTile(oCDetourMeshTile* a_pTile)
{
    m_vpOwnedTiles.Remove(a_pTile);
}

bool oCDetourNavMeshByTiles::HoldsTile(const oCDetourMeshTile* a_pTile) const
{
    if (!a_pTile)
        return false;
    // Compares addresses and does not follow a_pTile, so a pointer to a tile that no longer exists
    // can be asked about.
    for (const oCDetourMeshTile* pTile : m_vpTiles)
        if (pTile == a_pTile)
            return true;
    return false;
}

// Lays out a_uSlots empty slots and puts the tiles back by cell. They wait in a local list
// meanwhile, since SetOwner can claim a slot only once the new ones exist.
void oCDetourNavMeshByTiles::ResizeTileGrid(std::uint32_t a_uSlots)
{
    oCTVector<oCDetourMeshTile*> vpDetached;
    for (std::uint32_t i = m_vpTiles.Count(); i-- > 0;)
    {
        oCDetourMeshTile* pTile = m_vpTiles[i];
        if (!pTile)
            continue;
        if (m_pHost)
        {
            // The pass ends while this tile's slot is still in place, before the tile is taken off
            // the host's pending list.
            m_pHost->FinishRebuild();
            m_pHost->RemovePendingTile(pTile);
        }
        // It stays this mesh's (and added, if it was): only its slot goes.
        m_vpTiles[i] = nullptr;
        // Ends the guards held on this place, so a walk over the old grid passes over the tile
        // even when it gets a slot again below.
        pTile->LeaveGridSlot();
        vpDetached.Add(pTile);
    }
    m_vpTiles.Clear();
    for (std::uint32_t i = 0; i < a_uSlots; ++i)
        m_vpTiles.Add(nullptr);
    // The owner is unchanged, so SetOwner goes straight to the slot. A tile whose cell no longer
    // has one stays owned, with its data, and gets a slot again only through a new SetOwner call.
    for (oCDetourMeshTile* pTile : vpDetached)
        pTile->SetOwner(this);
}

// Stores settings and counts, not the Detour mesh, the tiles or the links; Initialise makes the
// mesh and the slots from the counts after a read. The order of the calls is the file format, and
// the tests on v follow the layouts of older files.
bool oCDetourNavMeshByTiles::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t v = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    const bool bReading = !bWriting;
    float fUnused = 0.0f;
    bool bUnused = false;
    bool bDebugFlags = m_u8DebugDrawFlags != 0;
    if (bReading && v <= 10 && !a_rSerializer.SerializeFloat(&fUnused, nullptr))
        return false;
    // Files up to version 9 hold this count twice; the read further down overwrites this one.
    if (bReading && v <= 9 && !a_rSerializer.SerializeInt32(&m_iMaxTiles, nullptr))
        return false;
    if (!a_rSerializer.SerializeInt32(&m_iTilesWithData, nullptr) ||
        !a_rSerializer.SerializeInt32(&m_iMaxPolysPerTile, nullptr) ||
        !a_rSerializer.SerializeBool(&m_bOption2, nullptr) || !a_rSerializer.SerializeBool(&m_bGridValid, nullptr) ||
        !a_rSerializer.SerializeFloat(&m_fDebugDrawValue, nullptr) ||
        !a_rSerializer.SerializeBool(&bDebugFlags, nullptr) || !a_rSerializer.SerializeBool(&m_bReady, nullptr))
        return false;
    // The byte is stored as a single switch: a value of 4 is written as true and reads back as 1.
    // Writing folds the member to 0 or 1 as well.
    m_u8DebugDrawFlags = bDebugFlags ? 1 : 0;
    if (bReading && v <= 12 && !a_rSerializer.SerializeBool(&bUnused, nullptr))
        return false;
    if (bReading && v <= 4)
    {
        // Version 4 and older hold the box as six loose floats, minimum before maximum.
        float* apf[6] = {&m_b3LocalBounds.m_v3Min.m_fX, &m_b3LocalBounds.m_v3Min.m_fY, &m_b3LocalBounds.m_v3Min.m_fZ,
                         &m_b3LocalBounds.m_v3Max.m_fX, &m_b3LocalBounds.m_v3Max.m_fY, &m_b3LocalBounds.m_v3Max.m_fZ};
        for (float* pf : apf)
            if (!a_rSerializer.SerializeFloat(pf, nullptr))
                return false;
    }
    else if (!m_b3LocalBounds.Serialize(a_rSerializer))
        return false;
    if (!a_rSerializer.SerializeBool(&m_bOption1, nullptr))
        return false;
    if (bReading && v <= 11 && !a_rSerializer.SerializeBool(&bUnused, nullptr))
        return false;
    for (bool& rbOption : m_abOptions4To7)
        if (!a_rSerializer.SerializeBool(&rbOption, nullptr))
            return false;
    if (!a_rSerializer.SerializeFloat(&m_fOptionValue, nullptr) || !a_rSerializer.SerializeBool(&m_bOption3, nullptr) ||
        !m_b3WorldBounds.Serialize(a_rSerializer))
        return false;
    if (bReading && v <= 3)
    {
        // A former off-mesh list, read and dropped; each entry takes at least
        // eleven bytes, so the count is held to what the file can still hold.
        std::int32_t iCount = 0;
        if (!a_rSerializer.SerializeInt32(&iCount, nullptr) || iCount < 0 ||
            std::uint64_t(iCount) > a_rSerializer.GetBytesLeft() / 11)
            return false;
        for (std::int32_t i = 0; i < iCount; ++i)
        {
            std::uint8_t u8Unused = 0;
            std::uint32_t uUnused = 0;
            oCString sUnused;
            if (!a_rSerializer.SerializeFloat(&fUnused, nullptr) ||
                !a_rSerializer.SerializeUInt8(&u8Unused, nullptr) ||
                !a_rSerializer.SerializeString(&sUnused, nullptr) ||
                !a_rSerializer.SerializeUInt8(&u8Unused, nullptr) ||
                !a_rSerializer.SerializeUInt32(&uUnused, nullptr))
                return false;
        }
        // The six floats that go with an entry follow in one run behind all the entries, not
        // inside them.
        for (std::int32_t i = 0; i < iCount * 6; ++i)
            if (!a_rSerializer.SerializeFloat(&fUnused, nullptr))
                return false;
        std::int32_t iUnused = 0;
        if (!a_rSerializer.SerializeInt32(&iUnused, nullptr))
            return false;
    }
    if (bReading && v <= 13)
    {
        // The former tile grid (up to 8) and its successor: tiles now belong
        // to their game objects, so whatever the vector holds is dropped.
        oCTVector<oISerializable*> vpDropped;
        // The objects are destroyed before bOk is looked at, because a read that failed midway may
        // already have made some.
        const bool bOk = oTSerializeOwnedVector(a_rSerializer, vpDropped, nullptr);
        for (oISerializable* pObject : vpDropped)
            oDestroySerializable(pObject);
        if (!bOk)
            return false;
    }
    std::int32_t iFormerTileSize = 0;
    if (bReading && v <= 10)
    {
        for (std::uint32_t i = 0; i < 6; ++i)
            if (!a_rSerializer.SerializeFloat(&fUnused, nullptr))
                return false;
        std::int32_t iUnused = 0;
        for (std::uint32_t i = 0; i < 3; ++i)
            if (!a_rSerializer.SerializeInt32(&iUnused, nullptr))
                return false;
        if (!a_rSerializer.SerializeFloat(&fUnused, nullptr))
            return false;
        // All four values go into the same variable, so the last one stays: 8, 16, 32, 48 would
        // leave 48.
        for (std::uint32_t i = 0; i < 4; ++i)
            if (!a_rSerializer.SerializeInt32(&iFormerTileSize, nullptr))
                return false;
    }
    if (!a_rSerializer.SerializeObject(&m_oConfig, nullptr))
        return false;
    // Has to come after the config's own read, which could otherwise overwrite the value.
    if (bReading && v <= 10)
        m_oConfig.GetRecastConfig().tileSize = iFormerTileSize;
    if (!a_rSerializer.SerializeBool(&m_bUseCollision, nullptr) ||
        !a_rSerializer.SerializeInt32(&m_iReservedWord, nullptr) ||
        !a_rSerializer.SerializeInt32(&m_iMaxTiles, nullptr) || !a_rSerializer.SerializeInt32(&m_iTilesX, nullptr) ||
        !a_rSerializer.SerializeInt32(&m_iTilesZ, nullptr))
        return false;
    if (bReading && v <= 11 && !a_rSerializer.SerializeBool(&bUnused, nullptr))
        return false;
    if ((bWriting || v >= 4) && !a_rSerializer.SerializeUInt32(&m_uSavedWord, nullptr))
        return false;
    if (bReading && v >= 6 && v <= 10 && !a_rSerializer.SerializeBool(&bUnused, nullptr))
        return false;
    if ((bWriting || v >= 7) && !a_rSerializer.SerializeBool(&m_bRebuildEnabled, nullptr))
        return false;
    // Files older than version 8 lack this switch and count as enabled.
    if (bWriting || v >= 8)
    {
        if (!a_rSerializer.SerializeBool(&m_bEnabledAtStart, nullptr))
            return false;
    }
    else
        m_bEnabledAtStart = true;
    if (bWriting)
        return true;
    // What Initialise and Rebuild size and divide with must be sound. A tile
    // size of 0 is the default a new mesh stores (its game object supplies
    // the size): it loads, and the grid and Rebuild refuse it until set.
    const rcConfig& c = m_oConfig.GetRecastConfig();
    // A false result rolls nothing back: the members keep the values that were read.
    return m_oConfig.IsUsable() && c.tileSize >= 0 && NavMeshBoxFinite(m_b3LocalBounds) &&
           NavMeshBoxFinite(m_b3WorldBounds) && std::isfinite(m_fOptionValue) && std::isfinite(m_fDebugDrawValue) &&
           m_iTilesX >= 0 && m_iTilesZ >= 0 && std::uint64_t(m_iTilesX) * std::uint64_t(m_iTilesZ) <= MaxTileCount &&
           m_iMaxTiles >= 0 && std::uint64_t(m_iMaxTiles) <= MaxTileCount && m_iMaxPolysPerTile >= 0 &&
           std::uint64_t(m_iMaxPolysPerTile) <= MaxTileCount && m_iTilesWithData >= 0;
}

// True with a_ruRef at 0 means that the search ran and found no polygon, so callers have to test
// the reference too. a_pv3Nearest is written only when a polygon was found.
bool oCDetourNavMeshByTiles::FindNearestPoly(const oCVec3& a_v3Centre, const oCVec3& a_v3HalfExtents,
                                             std::uint32_t& a_ruRef, oCVec3* a_pv3Nearest) const
{
    a_ruRef = 0;
    if (!m_pNavMesh)
        return false;
    // Detour takes the box as given: a centre or half extents that are not
    // finite, or extents below 0, find nothing.
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(a_v3Centre[i]) || !std::isfinite(a_v3HalfExtents[i]) ||
            !(a_v3HalfExtents[i] >= 0.0f))
            return false;
    // A query of its own leaves m_oQuery alone in this const method. Two nodes are enough, since
    // looking for the nearest polygon runs no path search.
    dtNavMeshQuery oQuery;
    if (dtStatusFailed(oQuery.init(m_pNavMesh, 2)))
        return false;
    const float afCentre[3] = {a_v3Centre.m_fX, a_v3Centre.m_fY, a_v3Centre.m_fZ};
    const float afExtents[3] = {a_v3HalfExtents.m_fX, a_v3HalfExtents.m_fY, a_v3HalfExtents.m_fZ};
    // Detour's default filter passes a polygon only if at least one of its flag bits is set, so
    // one whose flags WritePolyFlags brought to 0 is not found here or by the collecting methods.
    const dtQueryFilter oFilter;
    dtPolyRef uRef = 0;
    float afNearest[3] = {0, 0, 0};
    if (!oDetourQueryBoxIsBounded(*m_pNavMesh, afCentre, afExtents) ||
        dtStatusFailed(oQuery.findNearestPoly(afCentre, afExtents, &oFilter, &uRef, afNearest)))
        return false;
    a_ruRef = static_cast<std::uint32_t>(uRef);
    if (a_pv3Nearest && uRef != 0)
        a_pv3Nearest->Set(afNearest[0], afNearest[1], afNearest[2]);
    return true;
}

bool oCDetourNavMeshByTiles::SnapToMesh(const oCVec3& a_v3Point, oCVec3& a_rv3Out) const
{
    std::uint32_t uRef = 0;
    // The box reaches 1 unit from the point along each axis. A point with no polygon in that reach
    // is not snapped, and a_rv3Out stays as it was.
    if (!FindNearestPoly(a_v3Point, oCVec3(1, 1, 1), uRef, nullptr) || uRef == 0)
        return false;
    dtNavMeshQuery oQuery;
    if (dtStatusFailed(oQuery.init(m_pNavMesh, 2)))
        return false;
    const float afPoint[3] = {a_v3Point.m_fX, a_v3Point.m_fY, a_v3Point.m_fZ};
    float afClosest[3] = {0, 0, 0};
    // A point over the polygon keeps its x and z and takes the height of the surface; one beside
    // it moves to the polygon's edge.
    if (dtStatusFailed(oQuery.closestPointOnPoly(uRef, afPoint, afClosest, nullptr)))
        return false;
    a_rv3Out.Set(afClosest[0], afClosest[1], afClosest[2]);
    return true;
}

void oCDetourNavMeshByTiles::AttachRequest(oCDetourRequest* a_pRequest)
{
    if (!a_pRequest)
        return;
    // Attaching the same request twice leaves one entry, so a single DetachRequest undoes it.
    m_vpRequests.FindOrAppend(a_pRequest);
    a_pRequest->SetMesh(this);
}

void oCDetourNavMeshByTiles::DetachRequest(oCDetourRequest* a_pRequest)
{
    // Only a request found in the list loses its mesh; one attached to another mesh is left alone.
    if (a_pRequest && m_vpRequests.Remove(a_pRequest))
        a_pRequest->SetMesh(nullptr);
}

void oCDetourNavMeshByTiles::DetachRequests()
{
    // The entry goes before the request is told, and the count is read afresh in each round, so
    // the loop holds even if ClearOnDetach leads to another request being detached.
    while (m_vpRequests.Count() != 0)
    {
        oCDetourRequest* pRequest = m_vpRequests[m_vpRequests.Count() - 1];
        m_vpRequests.RemoveAt(m_vpRequests.Count() - 1);
        pRequest->ClearOnDetach();
    }
}

bool oCDetourNavMeshByTiles::HoldsRequest(const oCDetourRequest* a_pRequest) const
{
    return m_vpRequests.FindIf([a_pRequest](const oCDetourRequest* a_p) { return a_p == a_pRequest; });
}

void oCDetourNavMeshByTiles::InvalidateRequests()
{
    for (oCDetourRequest* pRequest : m_vpRequests)
        pRequest->Invalidate();
}

bool oCDetourNavMeshByTiles::GetPolyArea(std::uint32_t a_uRef, oCDetourFlagSet& a_rFlags) const
{
    unsigned char u8Area = 0;
    // The polygon's area number doubles as the flag set, which is how WritePolyFlags stores it.
    if (!m_pNavMesh || dtStatusFailed(m_pNavMesh->getPolyArea(a_uRef, &u8Area)))
        return false;
    a_rFlags.Set(u8Area);
    return true;
}

namespace
{
// Each polygon that a shape search visits takes a node from this pool, so the pool limits the
// oriented search before the 1000 entries of its result array do.
constexpr int NavMeshApplyNodes = 256;
constexpr int NavMeshApplyMaxPolys = 1000;

float NavMeshApplyGrowth(const oCDetourNavMeshByTiles& a_rMesh, const oSDetourFlagApplyParams& a_rParams)
{
    float fGrow = 0.0f;
    if (a_rParams.m_bContainedOnly)
        fGrow += 2.0f * a_rMesh.GetConfig().GetProbeCellWidth();
    if (a_rParams.m_bExpandByAgentRadius)
        fGrow += a_rMesh.GetConfig().GetWalkableRadius();
    return fGrow;
}

// Calls a_rfnInside on each vertex of the polygon; true when all are inside,
// or when the polygon cannot be resolved or has no vertex.
template <class F> bool NavMeshPolyInside(const dtNavMesh& a_rMesh, dtPolyRef a_uRef, F&& a_rfnInside)
{
    const dtMeshTile* pTile = nullptr;
    const dtPoly* pPoly = nullptr;
    if (dtStatusFailed(a_rMesh.getTileAndPolyByRef(a_uRef, &pTile, &pPoly)) || !pTile || !pPoly)
        return true;
    // Testing corners is enough for a box: Detour polygons are convex, so one whose corners all
    // lie inside lies inside whole.
    for (unsigned i = 0; i < pPoly->vertCount; ++i)
    {
        // Vertices are packed as x, y, z triples, so vertex 4 starts at float 12.
        const float* pfVert = &pTile->verts[pPoly->verts[i] * 3];
        if (!a_rfnInside(pfVert))
            return false;
    }
    return true;
}
} // namespace

// True means that the query could be set up. The list may still be empty, also when Detour's
// search failed or the box was not bounded.
bool oCDetourNavMeshByTiles::CollectPolysInBox(const oCBox3& a_rBox, const oSDetourFlagApplyParams& a_rParams,
                                               oCTVector<std::uint32_t>& a_rvuRefs) const
{
    a_rvuRefs.Clear();
    dtNavMeshQuery oQuery;
    if (!m_pNavMesh || dtStatusFailed(oQuery.init(m_pNavMesh, NavMeshApplyNodes)))
        return false;
    const float fGrow = NavMeshApplyGrowth(*this, a_rParams);
    const oCVec3 v3Grow(fGrow, fGrow, fGrow);
    const oCVec3 v3Min = a_rBox.m_v3Min - v3Grow;
    const oCVec3 v3Max = a_rBox.m_v3Max + v3Grow;
    const float afCentre[3] = {(v3Min.m_fX + v3Max.m_fX) * 0.5f, (v3Min.m_fY + v3Max.m_fY) * 0.5f,
                               (v3Min.m_fZ + v3Max.m_fZ) * 0.5f};
    const float afHalf[3] = {(v3Max.m_fX - v3Min.m_fX) * 0.5f, (v3Max.m_fY - v3Min.m_fY) * 0.5f,
                             (v3Max.m_fZ - v3Min.m_fZ) * 0.5f};
    const dtQueryFilter oFilter;
    // Every batch Detour finds in the box, however many polygons it holds.
    // The packaged Detour hands some polygons of a tile over twice (its
    // bounding-volume walk flushes a batch again): each is kept once, by
    // its index in the tile. A tile's batches come one after the other.
    struct oSCollect : dtPolyQuery
    {
        const dtNavMesh* m_pMesh = nullptr;
        oCTVector<std::uint32_t>* m_pvuRefs = nullptr;
        const dtMeshTile* m_pTile = nullptr;
        std::vector<bool> m_vbSeen;
        void process(const dtMeshTile* a_pTile, dtPoly** /*a_ppPolys*/, dtPolyRef* a_puRefs, int a_iCount) override
        {
            if (a_pTile != m_pTile)
            {
                // Polygon indexes start from 0 again in the next tile, so the record of seen ones
                // is cleared with it.
                m_pTile = a_pTile;
                m_vbSeen.assign(a_pTile && a_pTile->header ? std::size_t(a_pTile->header->polyCount) : 0u, false);
            }
            for (int i = 0; i < a_iCount; ++i)
            {
                const std::uint32_t uPoly = m_pMesh->decodePolyIdPoly(a_puRefs[i]);
                // An index outside the record cannot be checked for repeats and is kept.
                if (uPoly < m_vbSeen.size())
                {
                    if (m_vbSeen[uPoly])
                        continue;
                    m_vbSeen[uPoly] = true;
                }
                m_pvuRefs->Add(static_cast<std::uint32_t>(a_puRefs[i]));
            }
        }
    } oCollect;
    oCTVector<std::uint32_t> vuFound;
    oCollect.m_pMesh = m_pNavMesh;
    oCollect.m_pvuRefs = &vuFound;
    if (!oDetourQueryBoxIsBounded(*m_pNavMesh, afCentre, afHalf) ||
        dtStatusFailed(oQuery.queryPolygons(afCentre, afHalf, &oFilter, &oCollect)))
        vuFound.Clear();
    for (const std::uint32_t uRef : vuFound)
    {
        // Detour hands over polygons whose bounds overlap the query box, so some only come near
        // it. Without the contained switch they are all taken; with it, one corner outside the
        // grown box drops the polygon.
        if (a_rParams.m_bContainedOnly &&
            !NavMeshPolyInside(*m_pNavMesh, uRef, [&](const float* a_pfV) {
                return a_pfV[0] >= v3Min.m_fX && a_pfV[0] <= v3Max.m_fX && a_pfV[1] >= v3Min.m_fY &&
                       a_pfV[1] <= v3Max.m_fY && a_pfV[2] >= v3Min.m_fZ && a_pfV[2] <= v3Max.m_fZ;
            }))
            continue;
        a_rvuRefs.Add(uRef);
    }
    return true;
}

bool oCDetourNavMeshByTiles::CollectPolysInOrientedBox(const oCMatrix4& a_rTransform, const oCBox3& a_rLocalBox,
                                                       const oSDetourFlagApplyParams& a_rParams,
                                                       oCTVector<std::uint32_t>& a_rvuRefs) const
{
    a_rvuRefs.Clear();
    dtNavMeshQuery oQuery;
    if (!m_pNavMesh || dtStatusFailed(oQuery.init(m_pNavMesh, NavMeshApplyNodes)))
        return false;
    const float fGrow = NavMeshApplyGrowth(*this, a_rParams);
    const oCVec3 v3Grow(fGrow, fGrow, fGrow);
    const oCVec3 v3Min = a_rLocalBox.m_v3Min - v3Grow;
    const oCVec3 v3Max = a_rLocalBox.m_v3Max + v3Grow;
    const dtQueryFilter oFilter;
    const oCVec3 v3Centre = a_rTransform.TransformPoint((v3Min + v3Max) * 0.5f);
    const float afCentre[3] = {v3Centre.m_fX, v3Centre.m_fY, v3Centre.m_fZ};
    // The shape search needs a polygon to start from, looked for within 1 unit in x and z of the
    // box's centre. If there is none the result is false, even where the mesh touches the box
    // elsewhere.
    const float afStartExtents[3] = {1.0f, (v3Max.m_fY - v3Min.m_fY) * 0.5f, 1.0f};
    dtPolyRef uStart = 0;
    if (!oDetourQueryBoxIsBounded(*m_pNavMesh, afCentre, afStartExtents) ||
        dtStatusFailed(oQuery.findNearestPoly(afCentre, afStartExtents, &oFilter, &uStart, nullptr)) || uStart == 0)
        return false;
    // The corners go round the footprint in order, since the search takes them as the outline of
    // one convex polygon. Their heights are flattened to 0 below, as it looks at x and z only.
    const oCVec3 av3Corners[4] = {oCVec3(v3Min.m_fX, 0, v3Min.m_fZ), oCVec3(v3Max.m_fX, 0, v3Min.m_fZ),
                                  oCVec3(v3Max.m_fX, 0, v3Max.m_fZ), oCVec3(v3Min.m_fX, 0, v3Max.m_fZ)};
    float afShape[12];
    for (int i = 0; i < 4; ++i)
    {
        const oCVec3 v3 = a_rTransform.TransformPoint(av3Corners[i]);
        afShape[i * 3] = v3.m_fX;
        afShape[i * 3 + 1] = 0.0f;
        afShape[i * 3 + 2] = v3.m_fZ;
    }
    dtPolyRef auRefs[NavMeshApplyMaxPolys];
    int iCount = 0;
    // The search spreads from the start polygon to linked neighbours, so a part of the mesh that
    // is not connected to it within the shape is not reached.
    if (dtStatusFailed(oQuery.findPolysAroundShape(uStart, afShape, 4, &oFilter, auRefs, nullptr, nullptr, &iCount,
                                                   NavMeshApplyMaxPolys)))
        iCount = 0;
    const oCVec3 v3Origin = a_rTransform.GetTranslation();
    oCVec3 av3Axes[3];
    float afAxisLength2[3];
    for (int k = 0; k < 3; ++k)
    {
        av3Axes[k] = a_rTransform.GetRow(k);
        afAxisLength2[k] = av3Axes[k].m_fX * av3Axes[k].m_fX + av3Axes[k].m_fY * av3Axes[k].m_fY +
                           av3Axes[k].m_fZ * av3Axes[k].m_fZ;
    }
    const float afMin[3] = {v3Min.m_fX, v3Min.m_fY, v3Min.m_fZ};
    const float afMax[3] = {v3Max.m_fX, v3Max.m_fY, v3Max.m_fZ};
    for (int i = 0; i < iCount; ++i)
    {
        if (a_rParams.m_bContainedOnly &&
            !NavMeshPolyInside(*m_pNavMesh, auRefs[i], [&](const float* a_pfV) {
                const float afD[3] = {a_pfV[0] - v3Origin.m_fX, a_pfV[1] - v3Origin.m_fY, a_pfV[2] - v3Origin.m_fZ};
                for (int k = 0; k < 3; ++k)
                {
                    // Projection undoes the rotation and scale without inverting the matrix. For
                    // an axis of (2, 0, 0) and an offset of (3, 0, 0) the dot product is 6 and the
                    // squared length 4, so the local coordinate is 1.5. This holds for axes at
                    // right angles to each other.
                    const float fDot =
                        afD[0] * av3Axes[k].m_fX + afD[1] * av3Axes[k].m_fY + afD[2] * av3Axes[k].m_fZ;
                    // An axis of length 0 gives the local coordinate 0 instead of a division by
                    // zero.
                    const float fLocal = afAxisLength2[k] > 0.0f ? fDot / afAxisLength2[k] : 0.0f;
                    if (!(fLocal >= afMin[k] && fLocal <= afMax[k]))
                        return false;
                }
                return true;
            }))
            continue;
        a_rvuRefs.Add(static_cast<std::uint32_t>(auRefs[i]));
    }
    return true;
}

void oCDetourNavMeshByTiles::WritePolyFlags(const oCTVector<std::uint32_t>& a_rvuRefs,
                                            const oSDetourFlagApplyParams& a_rParams)
{
    if (!m_pNavMesh)
        return;
    const unsigned uMask = a_rParams.m_oMask.m_u8Value;
    const unsigned uValue = a_rParams.m_oValue.m_u8Value;
    for (std::uint32_t uRef : a_rvuRefs)
    {
        unsigned char u8Old = 0;
        // A reference whose tile left the mesh after it was collected fails here and is skipped;
        // the others are still written.
        if (dtStatusFailed(m_pNavMesh->getPolyArea(uRef, &u8Old)))
            continue;
        // Bits outside the mask survive. With an old set of 5, mask 6 and value 2, 5 & ~6 leaves 1
        // and 2 & 6 adds 2, so the new set is 3.
        const unsigned uNew = (u8Old & ~uMask) | (uValue & uMask);
        // Detour keeps an area number in six bits, so bits 6 and 7 go only into the polygon flags
        // below. Queries filter by those flags, while GetPolyArea reads the area.
        m_pNavMesh->setPolyArea(uRef, static_cast<unsigned char>(uNew & 0x3F));
        m_pNavMesh->setPolyFlags(uRef, static_cast<unsigned short>(uNew & 0xFF));
    }
    m_bDirty = true;
}

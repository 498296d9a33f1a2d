/*
 * Checks off-mesh links, the hand-placed connections between two points of a navigation mesh, from
 * storage to their effect in built Detour tiles. A link is registered with a mesh, which gives it
 * an id and a back pointer; tile builds then copy it into the tile where it starts. After that,
 * opening or closing the link rewrites the flags of its connection polygon without a new build.
 * The tests build real tiles from a flat floor and read the flags directly from Detour.
 */
#include "Engine/Navigation/oCDetourMeshTile.h"
#include "Engine/Navigation/oCDetourNavMeshByTiles.h"
#include "Engine/Navigation/oCDetourOffMeshLink.h"
#include "Engine/Navigation/oDetourBuildTileData.h"
#include "Engine/Navigation/oSDetourTileSources.h"
#include "Engine/Scene/oSTriangleMesh.h"

#include "Engine/Render/Resources/Textures/oCScriptedReader.h"

#include "Common/Files/oObjectLoadSave.h"

#include <recastnavigation/DetourNavMesh.h>

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace
{
using V = oCScriptedReader::Value;

// A flat square from -5 to 25 in x and z, larger than the 19.2 m grid so that the floor runs past
// its outer edges. Both triangles are wound so that their normals point up; Recast takes the slope
// from the normal and would not mark a downward one walkable.
oSTriangleMesh* LinkTestFloor()
{
    oSTriangleMesh* pMesh = oSTriangleMesh::Create();
    pMesh->Allocate(4, 2);
    pMesh->m_vVertices[0].m_v3Position.Set(-5, 0, -5);
    pMesh->m_vVertices[1].m_v3Position.Set(-5, 0, 25);
    pMesh->m_vVertices[2].m_v3Position.Set(25, 0, 25);
    pMesh->m_vVertices[3].m_v3Position.Set(25, 0, -5);
    pMesh->m_vTriangles[0] = oSTriangle{{0, 1, 2}};
    pMesh->m_vTriangles[1] = oSTriangle{{0, 2, 3}};
    return pMesh;
}

// 2 x 2 tiles of 9.6 m from the origin.
struct oSLinkMesh
{
    oCDetourNavMeshByTiles m_oMesh;
    oSLinkMesh()
    {
        // 32 cells of the default 0.3 m give the 9.6 m tile, and 19.2 / 9.6 gives two tiles a
        // side. The size is set before Rebuild, which works from it.
        m_oMesh.GetConfig().GetRecastConfig().tileSize = 32;
        m_oMesh.SetLocalBounds(oCBox3(oCVec3(0, -1, 0), oCVec3(19.2f, 2, 19.2f)));
        // EXPECT rather than ASSERT, because the fatal form returns from the function and does not
        // compile in a constructor.
        EXPECT_TRUE(m_oMesh.Rebuild());
    }
};

// The flags of the tile's off-mesh connection polygons, in store order.
std::vector<unsigned> LinkConnectionFlags(const oCDetourNavMeshByTiles& a_rMesh, int a_iX, int a_iZ)
{
    // An empty result stands for a missing tile as well as for a tile without connections, so the
    // callers compare with a full list.
    std::vector<unsigned> vuFlags;
    const dtMeshTile* pTile = static_cast<const dtNavMesh*>(a_rMesh.GetDetourMesh())->getTileAt(a_iX, a_iZ, 0);
    if (!pTile || !pTile->header)
        return vuFlags;
    // A connection's flags are kept on its polygon, which is reached through the poly index and
    // not by the connection's own position.
    for (int i = 0; i < pTile->header->offMeshConCount; ++i)
        vuFlags.push_back(pTile->polys[pTile->offMeshCons[i].poly].flags);
    return vuFlags;
}
} // namespace

TEST(oCDetourOffMeshLink, SavesAndLoadsBackAndReadsVersionZero)
{
    oCDetourOffMeshLink oLink;
    oLink.m_v3Start.Set(1, 2, 3);
    oLink.m_v3End.Set(4, 5, 6);
    oLink.m_fRadius = 0.75f;
    oLink.m_bUseRadius = true;
    oLink.m_bBidirectional = false;
    oLink.m_oFlags.Set(0x05);
    // Set away from the default, so the later check that a loaded link is open proves that this
    // state is not saved.
    oLink.m_bOpen = false;
    oCTVector<std::uint8_t> vBytes;
    ASSERT_TRUE(SaveToBinaryBuffer(&oLink, vBytes));
    oCDetourOffMeshLink oBack;
    ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, &oBack));
    EXPECT_EQ(oBack.m_v3Start, oLink.m_v3Start);
    EXPECT_EQ(oBack.m_v3End, oLink.m_v3End);
    EXPECT_EQ(oBack.m_fRadius, 0.75f);
    EXPECT_TRUE(oBack.m_bUseRadius);
    EXPECT_FALSE(oBack.m_bBidirectional);
    EXPECT_EQ(oBack.m_oFlags.m_u8Value, 0x05);
    // Not stored.
    EXPECT_TRUE(oBack.m_bOpen);
    EXPECT_EQ(oBack.m_uId, oCDetourOffMeshLink::NoId);

    // Version 0: a word dropped, the points, the flags as a signed word
    // (low byte kept), a reference; the file ends there.
    oCScriptedReader oReader({V(std::uint32_t(9)), V(1.0f), V(2.0f), V(3.0f), V(4.0f), V(5.0f), V(6.0f),
                              V(std::int32_t(0x1234))});
    oReader.SetClassVersion(oCDetourOffMeshLink::ClassId, 0);
    oCDetourOffMeshLink oOld;
    // The scripted reader refuses references: the load stops exactly there.
    EXPECT_FALSE(oOld.Serialize(oReader));
    // Load failure alone would not show where reading stopped. All eight values are used up and
    // the fields read before the reference keep their contents, with 0x1234 cut to 0x34.
    EXPECT_EQ(oReader.Left(), 0u);
    EXPECT_EQ(oOld.m_oFlags.m_u8Value, 0x34);
    EXPECT_EQ(oOld.m_v3End.m_fZ, 6.0f);
}

TEST(oCDetourOffMeshLink, MeshGivesIdsUpTo256LinksAndDetachesThemWhenItGoes)
{
    auto pMesh = std::make_unique<oSLinkMesh>();
    std::vector<std::unique_ptr<oCDetourOffMeshLink>> vpLinks;
    // One link more than the mesh can take, so that the last one meets a full mesh.
    for (std::uint32_t i = 0; i < oCDetourNavMeshByTiles::MaxLinks + 1; ++i)
        vpLinks.push_back(std::make_unique<oCDetourOffMeshLink>());
    for (std::uint32_t i = 0; i < oCDetourNavMeshByTiles::MaxLinks; ++i)
    {
        ASSERT_TRUE(pMesh->m_oMesh.AddLink(vpLinks[i].get()));
        EXPECT_EQ(vpLinks[i]->m_uId, i);
        EXPECT_EQ(vpLinks[i]->m_pNavMesh, &pMesh->m_oMesh);
    }
    EXPECT_FALSE(pMesh->m_oMesh.AddLink(vpLinks.back().get()));
    EXPECT_FALSE(pMesh->m_oMesh.AddLink(vpLinks[0].get()));
    pMesh->m_oMesh.RemoveLink(vpLinks[0].get());
    EXPECT_EQ(vpLinks[0]->m_uId, oCDetourOffMeshLink::NoId);
    EXPECT_EQ(vpLinks[0]->m_pNavMesh, nullptr);
    // Ids keep running.
    ASSERT_TRUE(pMesh->m_oMesh.AddLink(vpLinks.back().get()));
    // Removing link 0 frees a place but not its id: the new link gets 256, not 0. The two refused
    // calls before it used up no id either.
    EXPECT_EQ(vpLinks.back()->m_uId, oCDetourNavMeshByTiles::MaxLinks);
    // The links outlive their mesh here. Its destruction must clear their back pointers, or they
    // would point to freed memory, and it also closes them.
    pMesh.reset();
    // Starts at 1 because link 0 had already left the mesh.
    for (std::uint32_t i = 1; i < vpLinks.size(); ++i)
    {
        EXPECT_EQ(vpLinks[i]->m_pNavMesh, nullptr);
        EXPECT_EQ(vpLinks[i]->m_uId, oCDetourOffMeshLink::NoId);
        EXPECT_FALSE(vpLinks[i]->m_bOpen);
    }
}

TEST(oCDetourOffMeshLink, InsideTheGridWhenBothEndsLieOnATile)
{
    oSLinkMesh o;
    struct oSCase
    {
        oCVec3 m_v3Start;
        oCVec3 m_v3End;
        bool m_bInside;
    };
    // The grid covers 0 to 19.2 in x and z. At -0.1 a plain cast to int would give tile 0, since
    // -0.1 / 9.6 truncates to zero, so the sign matters. 1e30 does not fit an int at all and has
    // to be refused before any conversion.
    const oSCase aCases[] = {
        {oCVec3(1, 0, 1), oCVec3(18, 0, 18), true},
        {oCVec3(-0.1f, 0, 1), oCVec3(5, 0, 5), false},
        {oCVec3(1, 0, 1), oCVec3(19.3f, 0, 5), false},
        {oCVec3(1, 0, 1), oCVec3(5, 0, 1e30f), false},
    };
    for (const oSCase& rCase : aCases)
    {
        oCDetourOffMeshLink oLink;
        oLink.m_v3Start = rCase.m_v3Start;
        oLink.m_v3End = rCase.m_v3End;
        EXPECT_EQ(o.m_oMesh.IsInsideMeshGrid(oLink), rCase.m_bInside) << rCase.m_v3End.m_fX;
    }
}

TEST(oCDetourOffMeshLink, TileBuildsCarryTheLinksAndOpeningRewritesTheirFlags)
{
    oSLinkMesh o;
    oCDetourOffMeshLink oLink;
    // On the built surface (the voxels put it 0.4 above the floor).
    oLink.m_v3Start.Set(2, 0.4f, 2);
    oLink.m_v3End.Set(7, 0.4f, 2);
    oLink.m_oFlags.Set(0x03);
    ASSERT_TRUE(o.m_oMesh.AddLink(&oLink));
    // The link does not ask for its own radius, so it takes the walkable radius of the mesh, 0.6 m
    // by default.
    EXPECT_FLOAT_EQ(oLink.GetEffectiveRadius(), o.m_oMesh.GetConfig().GetWalkableRadius());
    oCDetourOffMeshLink oFar;
    // 12 / 9.6 = 1.25 puts both ends in tile (1, 1), while the first link lies wholly in tile (0,
    // 0).
    oFar.m_v3Start.Set(12, 0.4f, 12);
    oFar.m_v3End.Set(15, 0.4f, 15);
    oFar.m_bOpen = false;
    oFar.m_oFlags.Set(0x03);
    ASSERT_TRUE(o.m_oMesh.AddLink(&oFar));

    oSDetourTileSources oSources;
    oSources.AddMesh(LinkTestFloor(), nullptr, 0x3F, true, false);
    // The first tile stays at its default coordinates, (0, 0). Both links are registered before
    // the builds, which take them from the mesh.
    oCDetourMeshTile aTiles[2];
    aTiles[1].SetTileCoordinates(1, 1);
    for (oCDetourMeshTile& rTile : aTiles)
    {
        rTile.SetOwner(&o.m_oMesh);
        EXPECT_TRUE(rTile.Build(o.m_oMesh, &oSources));
        ASSERT_TRUE(rTile.AddToNavMesh(o.m_oMesh));
    }
    // Each tile keeps the link that starts in it; a closed one has no flags.
    EXPECT_EQ(LinkConnectionFlags(o.m_oMesh, 0, 0), std::vector<unsigned>{0x03});
    EXPECT_EQ(LinkConnectionFlags(o.m_oMesh, 1, 1), std::vector<unsigned>{0x00});

    oLink.m_bOpen = false;
    oLink.UpdateConnectionFlags();
    EXPECT_EQ(LinkConnectionFlags(o.m_oMesh, 0, 0), std::vector<unsigned>{0x00});
    oFar.m_bOpen = true;
    oFar.UpdateConnectionFlags();
    EXPECT_EQ(LinkConnectionFlags(o.m_oMesh, 1, 1), std::vector<unsigned>{0x03});
    // The other tile must be untouched: an update reaches the link's own connection only.
    EXPECT_EQ(LinkConnectionFlags(o.m_oMesh, 0, 0), std::vector<unsigned>{0x00});
    // A link in no mesh changes nothing.
    o.m_oMesh.RemoveLink(&oFar);
    // The built tile still holds the connection with its last flags, 0x03, because removing a link
    // does not rewrite tiles. Without a mesh the update has nothing to reach.
    oFar.m_bOpen = false;
    oFar.UpdateConnectionFlags();
    EXPECT_EQ(LinkConnectionFlags(o.m_oMesh, 1, 1), std::vector<unsigned>{0x03});
    // The tiles and the link are destroyed before the mesh, which was declared first, so they are
    // taken out while all of them still exist.
    for (oCDetourMeshTile& rTile : aTiles)
        rTile.RemoveFromNavMesh(o.m_oMesh);
    o.m_oMesh.RemoveLink(&oLink);
}

TEST(oCDetourOffMeshLink, UnsoundLinksStayOutOfTheBuild)
{
    oSDetourOffMeshConnections* pConnections = new oSDetourOffMeshConnections;
    const float fNan = std::numeric_limits<float>::quiet_NaN();
    oCDetourOffMeshLink oLink;
    // Makes the link's own radius count, which the NaN radius below relies on.
    oLink.m_bUseRadius = true;
    EXPECT_TRUE(pConnections->Add(oLink));
    oLink.m_v3End.Set(fNan, 0, 0);
    EXPECT_FALSE(pConnections->Add(oLink));
    // Finite but still refused: coordinates have a limit on their size as well as a check for NaN.
    oLink.m_v3End.Set(0, 0, 2e7f);
    EXPECT_FALSE(pConnections->Add(oLink));
    // Puts back a valid end, so that the radius is the only thing wrong in the next call.
    oLink.m_v3End.Set(0, 0, 1);
    oLink.m_fRadius = fNan;
    EXPECT_FALSE(pConnections->Add(oLink));
    // The three refusals must not leave partial entries behind; only the first link is counted.
    EXPECT_EQ(pConnections->m_iCount, 1);
    delete pConnections;
}

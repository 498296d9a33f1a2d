/*
 * Feeds oCheckDetourTileData first with tile blocks from the navigation test floor, which it must
 * accept, and then with copies of one such block that each carry a single defect, which it must
 * refuse. FloorSections works out from the intact header where the sections start, and FloorPoke
 * overwrites a field at such an offset. The damage cases sit in a table of small functions, so a
 * new case is one more row.
 */
#include "Engine/Navigation/oDetourTileData.h"

#include "Engine/Navigation/Support/oNavigationTestFloor.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMesh.h>

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace
{
// Byte offsets of the floor tile's sections, as Detour lays them out.
struct oSFloorSections
{
    std::size_t m_uPolys;
    std::size_t m_uDetails;
    std::size_t m_uNodes;
};

// Walks the block in Detour's order: header, vertices, polygons, links, detail meshes, detail
// vertices, detail triangles, tree nodes. Every section is rounded up to 4 bytes on its own, so
// the sizes must be aligned one by one and not as a sum.
oSFloorSections FloorSections(const dtMeshHeader& a_rHeader)
{
    oSFloorSections o;
    const std::size_t uHeader = dtAlign4(sizeof(dtMeshHeader));
    o.m_uPolys = uHeader + dtAlign4(sizeof(float) * 3 * a_rHeader.vertCount);
    o.m_uDetails = o.m_uPolys + dtAlign4(sizeof(dtPoly) * a_rHeader.polyCount) +
                   dtAlign4(sizeof(dtLink) * a_rHeader.maxLinkCount);
    o.m_uNodes = o.m_uDetails + dtAlign4(sizeof(dtPolyDetail) * a_rHeader.detailMeshCount) +
                 dtAlign4(sizeof(float) * 3 * a_rHeader.detailVertCount) + dtAlign4(4 * a_rHeader.detailTriCount);
    return o;
}

// The type of the value decides how many bytes are written, so callers cast to the field's own
// width. There is no range check: the offset plus sizeof(T) must lie inside the block.
template <class T>
void FloorPoke(std::vector<std::uint8_t>& a_rvBytes, std::size_t a_uOffset, T a_Value)
{
    std::memcpy(a_rvBytes.data() + a_uOffset, &a_Value, sizeof(T));
}
} // namespace

TEST(oDetourTileData, AcceptsTheWritersBlocks)
{
    const oSNavigationTestFloor oFloor;
    for (std::int32_t z = 0; z < 2; ++z)
        for (std::int32_t x = 0; x < 2; ++x)
        {
            std::vector<std::uint8_t> vBytes = oNavigationTestFloorTileBytes(oFloor, x, z);
            ASSERT_FALSE(vBytes.empty());
            EXPECT_TRUE(oCheckDetourTileData(vBytes.data(), std::int32_t(vBytes.size()))) << x << z;
            // The same bytes pass with a third argument of 2 and fail with 1, which pins the bound
            // from both sides.
            EXPECT_TRUE(oCheckDetourTileData(vBytes.data(), std::int32_t(vBytes.size()), 2));
            EXPECT_FALSE(oCheckDetourTileData(vBytes.data(), std::int32_t(vBytes.size()), 1));
        }
}

TEST(oDetourTileData, RefusesDamagedBlocks)
{
    const std::vector<std::uint8_t> vGood = oNavigationTestFloorTileBytes(oSNavigationTestFloor(), 1, 0);
    dtMeshHeader oHeader;
    std::memcpy(&oHeader, vGood.data(), sizeof(oHeader));
    // Taken from the intact header once, so the offsets stay right for cases that damage the
    // counts themselves.
    const oSFloorSections oAt = FloorSections(oHeader);
    // The tree cases write at the first tree node; without nodes that offset would be the end of
    // the block.
    ASSERT_GT(oHeader.bvNodeCount, 0);
    struct oSCase
    {
        const char* m_pName;
        // A plain function pointer, so the lambdas can capture nothing and get the bytes and
        // offsets as arguments.
        void (*m_pfnDamage)(std::vector<std::uint8_t>&, const oSFloorSections&);
    };
    const oSCase aCases[] = {
        {"magic", [](std::vector<std::uint8_t>& v, const oSFloorSections&) { v[0] ^= 1; }},
        {"version", [](std::vector<std::uint8_t>& v, const oSFloorSections&) {
             FloorPoke(v, offsetof(dtMeshHeader, version), 6); }},
        {"negative poly count", [](std::vector<std::uint8_t>& v, const oSFloorSections&) {
             FloorPoke(v, offsetof(dtMeshHeader, polyCount), -1); }},
        {"vertex count beyond the size", [](std::vector<std::uint8_t>& v, const oSFloorSections&) {
             FloorPoke(v, offsetof(dtMeshHeader, vertCount), 1000); }},
        {"no links", [](std::vector<std::uint8_t>& v, const oSFloorSections&) {
             FloorPoke(v, offsetof(dtMeshHeader, maxLinkCount), 0); }},
        {"cut by four bytes", [](std::vector<std::uint8_t>& v, const oSFloorSections&) { v.resize(v.size() - 4); }},
        {"four bytes more", [](std::vector<std::uint8_t>& v, const oSFloorSections&) { v.resize(v.size() + 4); }},
        {"coordinates past the limit", [](std::vector<std::uint8_t>& v, const oSFloorSections&) {
             FloorPoke(v, offsetof(dtMeshHeader, x), std::numeric_limits<int>::max()); }},
        {"NaN bounds", [](std::vector<std::uint8_t>& v, const oSFloorSections&) {
             // Only the first component of bmin changes. Comparisons with NaN are false, so a test
             // such as min > max does not notice it.
             FloorPoke(v, offsetof(dtMeshHeader, bmin), std::numeric_limits<float>::quiet_NaN()); }},
        {"polygon vertex index", [](std::vector<std::uint8_t>& v, const oSFloorSections& a) {
             // Two bytes into the 16-bit indices is the second vertex of the first polygon.
             FloorPoke(v, a.m_uPolys + offsetof(dtPoly, verts) + 2, std::uint16_t(6)); }},
        {"polygon of two vertices", [](std::vector<std::uint8_t>& v, const oSFloorSections& a) {
             FloorPoke(v, a.m_uPolys + offsetof(dtPoly, vertCount), std::uint8_t(2)); }},
        {"neighbour past the polygons", [](std::vector<std::uint8_t>& v, const oSFloorSections& a) {
             // Detour stores a neighbour as polygon index plus one, with 0 for none, so 3 names
             // polygon 2.
             FloorPoke(v, a.m_uPolys + offsetof(dtPoly, neis), std::uint16_t(3)); }},
        {"detail vertices past the section", [](std::vector<std::uint8_t>& v, const oSFloorSections& a) {
             FloorPoke(v, a.m_uDetails + offsetof(dtPolyDetail, vertBase), std::uint32_t(1000)); }},
        {"detail triangles past the section", [](std::vector<std::uint8_t>& v, const oSFloorSections& a) {
             // Added in 32 bits, this base and the polygon's two triangles wrap around: 0xFFFFFFFF
             // + 2 gives 1, which looks in range.
             FloorPoke(v, a.m_uDetails + offsetof(dtPolyDetail, triBase), std::uint32_t(0xFFFFFFFF)); }},
        {"detail mesh without triangles", [](std::vector<std::uint8_t>& v, const oSFloorSections& a) {
             FloorPoke(v, a.m_uDetails + offsetof(dtPolyDetail, triCount), std::uint8_t(0)); }},
        {"detail triangles without a boundary edge", [](std::vector<std::uint8_t>& v, const oSFloorSections& a) {
             // The floor's first polygon has two detail triangles after the
             // detail vertices (none here).
             const std::size_t uTris = a.m_uNodes - dtAlign4(4 * 4);
             // A detail triangle takes four bytes, three vertex indices and then edge flags, so
             // bytes 3 and 7 are the flags of the first two triangles.
             FloorPoke(v, uTris + 3, std::uint8_t(0));
             FloorPoke(v, uTris + 7, std::uint8_t(0)); }},
        {"vertex far out", [](std::vector<std::uint8_t>& v, const oSFloorSections&) {
             // Four bytes past the header is the y of the first vertex. The value is finite, but
             // its square overflows a float.
             FloorPoke(v, dtAlign4(sizeof(dtMeshHeader)) + 4, 3.0e30f); }},
        {"tree leaf past the polygons", [](std::vector<std::uint8_t>& v, const oSFloorSections& a) {
             FloorPoke(v, a.m_uNodes + offsetof(dtBVNode, i), 7); }},
        {"tree escape past the end", [](std::vector<std::uint8_t>& v, const oSFloorSections& a) {
             // A negative i is an escape offset that is negated before use, and the lowest int has
             // no positive counterpart.
             FloorPoke(v, a.m_uNodes + offsetof(dtBVNode, i), std::numeric_limits<int>::min()); }},
        {"off-mesh type without its connection", [](std::vector<std::uint8_t>& v, const oSFloorSections& a) {
             // The top two bits hold the type and the low six the area: 0x40 is type 1, an
             // off-mesh connection, with area 63.
             FloorPoke(v, a.m_uPolys + offsetof(dtPoly, areaAndtype), std::uint8_t(0x40 | 0x3F)); }},
    };
    for (const oSCase& rCase : aCases)
    {
        std::vector<std::uint8_t> vBytes = vGood;
        rCase.m_pfnDamage(vBytes, oAt);
        EXPECT_FALSE(oCheckDetourTileData(vBytes.data(), std::int32_t(vBytes.size()))) << rCase.m_pName;
    }
    EXPECT_FALSE(oCheckDetourTileData(nullptr, 0));
    // Eight bytes are fewer than the header, so the size has to be checked before header fields
    // are read.
    EXPECT_FALSE(oCheckDetourTileData(vGood.data(), 8));
}

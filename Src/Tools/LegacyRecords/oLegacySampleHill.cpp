/*
 * Lays a walkable collision ground over a cut of the terrain's height field, so that the two share
 * their points. One helper shifts the field's heights into world y, and both the box and the
 * ground's vertices are built from it. The ground then goes into the sector and is hung on the
 * sector's kluster chain, and last the level's capacities are raised to fit.
 */
#include "Tools/LegacyRecords/oLegacySampleHill.h"

#include "Tools/LegacyRecords/oLegacyCollisionRecords.h"

#include <algorithm>
#include <array>
#include <cstdint>

float oLegacySampleHillHeight(unsigned a_uI, unsigned a_uJ)
{
    // The corner's y is -6.2, so a field height of 6.5 (column 64 of row 128) gives 0.3, the
    // height of the heroes' step.
    return oLegacySampleHillCorner[1] + oLegacySampleTerrainHeight(a_uI, a_uJ);
}

oSLegacyBox oLegacySampleHillBox()
{
    // Both extremes start from a real point of the hill, so no sentinel height can end up in the
    // box.
    float fLow = oLegacySampleHillHeight(oLegacySampleHillColumns[0], oLegacySampleHillRows[0]);
    float fHigh = fLow;
    for (unsigned j = oLegacySampleHillRows[0]; j <= oLegacySampleHillRows[1]; ++j)
        for (unsigned i = oLegacySampleHillColumns[0]; i <= oLegacySampleHillColumns[1]; ++i)
        {
            fLow = std::min(fLow, oLegacySampleHillHeight(i, j));
            fHigh = std::max(fHigh, oLegacySampleHillHeight(i, j));
        }
    return {{oLegacySampleHillX(oLegacySampleHillColumns[1]), fHigh + 1.0f, oLegacySampleHillZ(oLegacySampleHillRows[1])},
            {oLegacySampleHillX(oLegacySampleHillColumns[0]), fLow - 1.0f, oLegacySampleHillZ(oLegacySampleHillRows[0])}};
}

void oLegacyAddSampleHillGround(std::vector<oSLegacyClassRecords>& a_rLevel,
                                std::vector<oSLegacyClassRecords>& a_rSector)
{
    const unsigned uI0 = oLegacySampleHillColumns[0], uI1 = oLegacySampleHillColumns[1];
    const unsigned uJ0 = oLegacySampleHillRows[0], uJ1 = oLegacySampleHillRows[1];
    const unsigned uColumns = uI1 - uI0 + 1;
    static_assert((oLegacySampleHillColumns[1] - oLegacySampleHillColumns[0] + 1) *
                      (oLegacySampleHillRows[1] - oLegacySampleHillRows[0] + 1) <= 0xFFFFu,
                  "the hill's vertices take 16-bit indices");
    oSLegacyMesh oGround;
    for (unsigned j = uJ0; j <= uJ1; ++j)
        for (unsigned i = uI0; i <= uI1; ++i)
            oGround.m_vVertices.push_back({oLegacySampleHillX(i), oLegacySampleHillHeight(i, j), oLegacySampleHillZ(j)});
    // Vertices are stored row by row from the hill's first column and row, 47 to a row: Vertex(62,
    // 114) is 0 and Vertex(62, 115) is 47. The loop above must keep that order, since triangles
    // and edges go by these indices.
    const auto Vertex = [&](unsigned a_uI, unsigned a_uJ)
    { return std::uint16_t((a_uJ - uJ0) * uColumns + (a_uI - uI0)); };
    // Each square's corners (x0 z0, x1 z0, x1 z1, x0 z1) in two triangles
    // facing up, as the heroes' ground's patches are.
    for (unsigned j = uJ0; j < uJ1; ++j)
        for (unsigned i = uI0; i < uI1; ++i)
        {
            const std::uint16_t a = Vertex(i, j), b = Vertex(i + 1, j), c = Vertex(i + 1, j + 1), d = Vertex(i, j + 1);
            oGround.m_vTriangles.push_back({a, d, b});
            oGround.m_vTriangles.push_back({c, b, d});
        }
    // The border, one edge a square, each with the ground on its inner side
    // (as the heroes' ground's): the south side along -x, the west along
    // +z, the north along +x (but for the entry), the east along -z.
    for (unsigned i = uI1; i > uI0; --i)
        oGround.m_vEdges.push_back({Vertex(i, uJ0), Vertex(i - 1, uJ0)});
    for (unsigned j = uJ0; j < uJ1; ++j)
        oGround.m_vEdges.push_back({Vertex(uI0, j), Vertex(uI0, j + 1)});
    // Squares 62 to 65 get no edge, which leaves the border open from x 31 to 35.
    for (unsigned i = uI0; i < uI1; ++i)
        if (i < oLegacySampleHillEntry[0] || i >= oLegacySampleHillEntry[1])
            oGround.m_vEdges.push_back({Vertex(i, uJ1), Vertex(i + 1, uJ1)});
    for (unsigned j = uJ1; j > uJ0; --j)
        oGround.m_vEdges.push_back({Vertex(uI1, j), Vertex(uI1, j - 1)});
    const std::uint32_t uGround = oLegacyAddClassObject(a_rSector, 12, 18, 1, oLegacyGroundData(oGround));
    std::vector<std::uint8_t>* pFirst = oLegacyClassObject(a_rSector, 12, 66, 0);
    // The link to the next kluster is the record's last word, so a record under four bytes has
    // none to splice.
    if (!pFirst || pFirst->size() < 4)
        return;
    // The new kluster takes over the first one's link before that link is overwritten; otherwise
    // the klusters behind it would drop out of the chain.
    const std::uint32_t uNext = oLegacyRecordWord(*pFirst, pFirst->size() - 4);
    const std::uint32_t uKluster = oLegacyAddClassObject(
        a_rSector, 12, 66, 2, oLegacyMeshKlusterData(oLegacySampleHillBox(), {uGround}, {}, {}, uNext));
    // Looked up again, since the add may have moved the records.
    pFirst = oLegacyClassObject(a_rSector, 12, 66, 0);
    oLegacySetRecordWord(*pFirst, pFirst->size() - 4, uKluster);
    // Capacities only grow: a sector class with first index 3 and two objects needs 5, and a level
    // class that already has more is left alone.
    for (oSLegacyClassRecords& rLevelClass : a_rLevel)
        for (const oSLegacyClassRecords& rSectorClass : a_rSector)
            if (rLevelClass.m_uCategory == 12 && rLevelClass.m_uCategory == rSectorClass.m_uCategory &&
                rLevelClass.m_uClassId == rSectorClass.m_uClassId &&
                (rLevelClass.m_uClassId == 18 || rLevelClass.m_uClassId == 66) &&
                rLevelClass.m_uCapacity < rSectorClass.m_uFirstIndex + rSectorClass.m_vObjects.size())
                rLevelClass.m_uCapacity = std::uint16_t(rSectorClass.m_uFirstIndex + rSectorClass.m_vObjects.size());
}

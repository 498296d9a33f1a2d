/*
 * Gives the shared shield formation the wedge's own numbers: where its shield and wall volumes
 * sit, how each soldier is turned and which soldier volumes are whose.
 */
#include "Legacy/Gameplay/Enemies/CKHkTriangularTurtle.h"

#include "Legacy/Core/CKTClassRegistration.h"

namespace
{
const CKTClassRegistration<CKHkTriangularTurtle> s_oTriangularTurtle(2, 90);

// One volume's place and extents in the formation node's space, as PlaceVolume takes them.
struct STriangularBlock
{
    KV3d m_vPosition;
    KV3d m_vExtents;
};
constexpr STriangularBlock TriangularShields[5] = {{{0.0f, 0.8f, -1.35f}, {2.55f, 0.75f, 0.4f}},
                                                   {{1.3f, 0.8f, 0.57f}, {2.55f, 0.75f, 0.4f}},
                                                   {{-1.3f, 0.8f, 0.57f}, {2.55f, 0.75f, 0.4f}},
                                                   {{0.0f, 0.8f, -0.25f}, {1.8f, 0.75f, 0.75f}},
                                                   {{0.0f, 0.8f, 1.25f}, {0.9f, 0.75f, 0.75f}}};
constexpr STriangularBlock TriangularWalls[3] = {{{0.0f, 0.6f, -1.2f}, {2.6f, 1.15f, 0.5f}},
                                                 {{1.25f, 0.6f, 0.65f}, {2.5f, 1.15f, 0.3f}},
                                                 {{-1.25f, 0.6f, 0.65f}, {2.5f, 1.15f, 0.3f}}};
} // namespace

float CKHkTriangularTurtle::SoldierTurn(int a_iSoldier) const
{
    return a_iSoldier == 2 ? -120.0f : a_iSoldier == 3 ? 120.0f : 0.0f;
}

void CKHkTriangularTurtle::SoldierVolumes(int a_iSoldier, int& a_riFirst, int& a_riCount) const
{
    // Not in soldier order: soldier 0 takes volumes 0-3, so soldier 1 starts at 4, while 2 and 3
    // are crossed (6 and 5).
    static constexpr int aiFirst[4] = {0, 4, 6, 5};
    // An index outside 0-3 would read past the table; it gets first 0 with a count of 0.
    a_riFirst = a_iSoldier >= 0 && a_iSoldier < 4 ? aiFirst[a_iSoldier] : 0;
    a_riCount = a_iSoldier == 0 ? 4 : a_iSoldier > 0 && a_iSoldier < 4 ? 1 : 0;
}

void CKHkTriangularTurtle::PlaceBodyVolumes()
{
    for (int i = 0; i < 5; ++i)
        PlaceVolume(GetShield(i), 3, TriangularShields[i].m_vPosition, TriangularShields[i].m_vExtents);
    for (int i = 0; i < 3; ++i)
        PlaceVolume(GetWall(i), 1, TriangularWalls[i].m_vPosition, TriangularWalls[i].m_vExtents);
}

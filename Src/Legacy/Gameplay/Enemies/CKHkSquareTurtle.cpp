/*
 * Gives the shared shield formation the square's own numbers: one place for the whole block, a
 * turn per soldier and one volume per soldier.
 */
#include "Legacy/Gameplay/Enemies/CKHkSquareTurtle.h"

#include "Legacy/Core/CKTClassRegistration.h"

namespace
{
const CKTClassRegistration<CKHkSquareTurtle> s_oSquareTurtle(2, 110);

constexpr KV3d SquareBlockPosition = {0.0f, 0.6f, 0.0f};
constexpr KV3d SquareBlockExtents = {2.8f, 0.9f, 2.8f};
} // namespace

float CKHkSquareTurtle::SoldierTurn(int a_iSoldier) const
{
    return a_iSoldier == 2 ? 180.0f : a_iSoldier == 3 ? -90.0f : a_iSoldier == 4 ? 90.0f : 0.0f;
}

void CKHkSquareTurtle::SoldierVolumes(int a_iSoldier, int& a_riFirst, int& a_riCount) const
{
    a_riFirst = a_iSoldier;
    // An index outside 0-4 gets a count of 0, and a_riFirst then names no volume.
    a_riCount = a_iSoldier >= 0 && a_iSoldier < 5 ? 1 : 0;
}

void CKHkSquareTurtle::PlaceBodyVolumes()
{
    PlaceVolume(GetShield(0), 3, SquareBlockPosition, SquareBlockExtents);
    PlaceVolume(GetWall(0), 1, SquareBlockPosition, SquareBlockExtents);
}

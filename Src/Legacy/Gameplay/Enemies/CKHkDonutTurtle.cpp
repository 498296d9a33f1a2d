/*
 * Gives the shared formation code the ring's particulars: turns, animation lists, volumes, record
 * field and immediate patterns. Most overrides choose by soldier number, where 0 and 11 are the
 * exceptions to the ring's 1 to 10. The pattern step edits only the masks kept by the base class.
 */
#include "Legacy/Gameplay/Enemies/CKHkDonutTurtle.h"

#include "Legacy/Core/CKTClassRegistration.h"

namespace
{
const CKTClassRegistration<CKHkDonutTurtle> s_oDonutTurtle(2, 124);

// The eight places of the shield and wall volumes, around the ring.
constexpr KV3d DonutRing[8] = {{0.0f, 0.6f, 2.65f},    {-1.85f, 0.6f, 1.85f}, {-2.65f, 0.6f, 0.0f},
                               {-1.85f, 0.6f, -1.85f}, {0.0f, 0.6f, -2.65f},  {1.85f, 0.6f, -1.85f},
                               {2.65f, 0.6f, 0.0f},    {1.85f, 0.6f, 1.85f}};
constexpr KV3d DonutBlock = {1.6f, 1.0f, 1.125f};
} // namespace

float CKHkDonutTurtle::SoldierTurn(int a_iSoldier) const
{
    // Soldier 1 gets -360, soldier 2 gets -324 and soldier 10 gets -36; soldiers 0 and 11 get 0.
    return a_iSoldier >= 1 && a_iSoldier <= 10 ? 36.0f * float(a_iSoldier - 1) - 360.0f : 0.0f;
}

const CAnimationDictionary* CKHkDonutTurtle::SoldierList(int a_iSoldier) const
{
    return a_iSoldier == 0 ? m_pSoldierAnimsA : a_iSoldier == 11 ? m_pExtraSoldierAnims : m_pSoldierAnimsB;
}

void CKHkDonutTurtle::SoldierVolumes(int a_iSoldier, int& a_riFirst, int& a_riCount) const
{
    // Soldier 1 starts at volume 4, just past soldier 0's four, and soldier 11 takes 14, the last
    // of the 15.
    a_riFirst = a_iSoldier == 0 ? 0 : 3 + a_iSoldier;
    a_riCount = a_iSoldier == 0 ? 4 : 1;
}

void CKHkDonutTurtle::PlaceBodyVolumes()
{
    for (int i = 0; i < 8; ++i)
    {
        PlaceVolume(GetShield(i), 3, DonutRing[i], DonutBlock);
        PlaceVolume(GetWall(i), 1, DonutRing[i], DonutBlock);
    }
}

bool CKHkDonutTurtle::LoadOwnRecord(KRecordFields& a_rFields)
{
    return a_rFields.KindRef(m_pExtraSoldierAnims, CAnimationDictionary::ClassWord);
}

void CKHkDonutTurtle::ApplyImmediatePattern()
{
    const CKRomanTurtleCpnt* pCpnt = GetTurtleCpnt();
    if (!pCpnt || !(m_u8FormationFlags & RequestImmediate))
        return;
    const std::uint16_t uMask = pCpnt->GetPattern(m_u16PatternIndex).m_u16Mask;
    for (int i = 1; i <= 10; ++i)
    {
        const std::uint16_t uBit = std::uint16_t(1u << i);
        // A ring soldier's lowered bit is cleared whichever way the pattern goes, while bits 0 and
        // 11 stay untouched. A mask of 0x0006 raises soldiers 1 and 2 and clears the raised bits
        // of 3 to 10.
        m_u16LoweredMask &= std::uint16_t(~uBit);
        m_u16RaisedMask = std::uint16_t((m_u16RaisedMask & ~uBit) | (uMask & uBit));
    }
}

/*
 * Translates between marker indices and marker records, sends the heroes' group to a marker and
 * tests distances. Indices refer to the marker service's current list, so one is valid only while
 * that list stays current.
 */
#include "Legacy/Gameplay/Mechanisms/KLevelMarkers.h"

#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Gameplay/Mechanisms/IKGrpLeader.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Services/KByteAngles.h"
#include "Legacy/Services/Marker/CKSrvMarker.h"

#include <cmath>

namespace
{
const CKSrvMarker* LevelMarkers()
{
    return KFindInPages<const CKSrvMarker>(&CKYellowPages::GetMarkerService);
}
} // namespace

const CSMarker* KLevelMarkerAt(std::int32_t a_iIndex)
{
    const CKSrvMarker* pMarkers = LevelMarkers();
    return pMarkers && a_iIndex >= 0 ? pMarkers->GetMarker(a_iIndex) : nullptr;
}

std::int32_t KLevelMarkerIndex(const CSMarker* a_pMarker)
{
    const CKSrvMarker* pMarkers = LevelMarkers();
    const CSMarkerList* pList = pMarkers ? pMarkers->GetCurrentList() : nullptr;
    return a_pMarker && pList ? pList->IndexOf(a_pMarker) : -1;
}

void KSendHeroesToMarker(int a_iMessage, const CSMarker* a_pMarker)
{
    IKGrpLeader* pHeroes = KMecaHeroesGroup();
    if (!a_pMarker || !pHeroes)
        return;
    KV3d vDirection = DecodeByteAngles(a_pMarker->m_iHeading, a_pMarker->m_iElevation);
    // The message record and the direction live on this stack frame, so a receiver must copy what
    // it wants to keep.
    struct
    {
        const CSMarker* m_pMarker;
        KV3d* m_pDirection;
    } oSend{a_pMarker, &vDirection};
    pHeroes->OnMessage(a_iMessage, &oSend);
}

bool KWithinReach(const KV3d& a_rA, const KV3d& a_rB, float a_fRadius)
{
    const float dx = a_rB.x - a_rA.x, dy = a_rB.y - a_rA.y, dz = a_rB.z - a_rA.z;
    // This also rejects a negative radius, whose square would pass below. With radius 5, offset
    // (4, 4, 0) passes here but fails below, as 32 exceeds 25.
    if (!(std::fabs(dx) <= a_fRadius && std::fabs(dy) <= a_fRadius && std::fabs(dz) <= a_fRadius))
        return false;
    return dx * dx + dy * dy + dz * dz <= a_fRadius * a_fRadius;
}

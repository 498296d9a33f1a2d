/*
 * Compares the leader's position with that of the previous step and prints it when first seen and
 * whenever it comes to rest. ReadLegacyLeader supplies a position for Step to consume.
 */
#include "Game/FrontEnd/oSQ1LeaderWatch.h"

#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKGameManager.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"

#include <cmath>

bool oSQ1LeaderWatch::Step(const float* a_pfPosition, std::FILE* a_pOut)
{
    // Steps without a leader change nothing, so the count of still steps resumes where it stopped.
    if (!a_pfPosition)
        return false;
    bool bMoved = false;
    // Written as a negated <= so that a NaN coordinate counts as a move.
    for (int i = 0; i < 3; ++i)
        bMoved = bMoved || !(std::fabs(a_pfPosition[i] - m_afLast[i]) <= MoveEpsilon);
    for (int i = 0; i < 3; ++i)
        m_afLast[i] = a_pfPosition[i];
    bool bSay = false;
    // The first step ignores bMoved, which was measured against the initial zeros.
    if (!m_bSeen)
    {
        m_bSeen = true;
        bSay = true;
    }
    else if (bMoved)
    {
        m_bMoving = true;
        m_uStillFrames = 0;
    }
    else if (m_bMoving && ++m_uStillFrames >= RestFrames)
    {
        m_bMoving = false;
        m_uStillFrames = 0;
        bSay = true;
    }
    if (bSay && a_pOut)
        std::fprintf(a_pOut, "Legacy game: leader at (%.2f, %.2f, %.2f)\n", double(a_pfPosition[0]),
                     double(a_pfPosition[1]), double(a_pfPosition[2]));
    return bSay;
}

bool oSQ1LeaderWatch::ReadLegacyLeader(float (&a_rafOut)[3])
{
    const auto* pManager = KFindInPages<const IKGameManager>(&CKYellowPages::GetGameManager);
    if (!pManager)
        return false;
    for (int i = 0; i < IKGameManager::LevelObjectCount; ++i)
    {
        auto* pTrio = dynamic_cast<CKGrpTrio*>(pManager->GetLevelObject(i));
        // A group without a leader is passed over and the search goes on.
        if (!pTrio || !pTrio->GetLeader())
            continue;
        const KV3d& rPosition = pTrio->GetLeaderPosition();
        a_rafOut[0] = rPosition.x;
        a_rafOut[1] = rPosition.y;
        a_rafOut[2] = rPosition.z;
        return true;
    }
    return false;
}

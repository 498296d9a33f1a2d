/*
 * Follows a path by distance and raises events as the cursor passes flags set along it. Distances
 * and events are two parallel arrays, filled together by Load and emptied together by Clear.
 * MoveTo raises the events between the old and the new distance and then hands over to
 * SetDistance, which places the cursor and computes the point without raising any.
 */
#include "Legacy/Services/PathFinding/CKFlaggedPath.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Services/Event/CKSrvEvent.h"
#include "Legacy/Services/PathFinding/IKPath.h"

namespace
{
const CKTClassRegistration<CKFlaggedPath> s_oFlaggedPathRegistration(12, 23);

void FlaggedPathRaise(std::uint16_t a_uEvent)
{
    if (a_uEvent >= CKFlaggedPath::FirstNoEvent)
        return;
    if (CKSrvEvent* pEvents = KFindInPages<CKSrvEvent>(&CKYellowPages::GetEventService))
        pEvents->Raise(a_uEvent);
}
} // namespace

void CKFlaggedPath::Clear()
{
    m_vFlagDistances.clear();
    m_vFlagDistances.shrink_to_fit();
    m_vFlagEvents.clear();
    m_vFlagEvents.shrink_to_fit();
}

int CKFlaggedPath::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    Clear();
    std::uint32_t uCount = 0;
    if (!KReadObjectRef(a_pFile, m_pPath) || a_pFile->ReadValues(&uCount, 4, 1) != 4
        || a_pFile->ReadValues(&m_fCursor, 4, 1) != 4)
        return 0;
    // A path without flags is valid; the arrays stay empty.
    if (uCount == 0)
        return 1;
    // Each flag takes 6 bytes, 4 for its distance and 2 for its event; the check comes before the
    // arrays are sized.
    if (!KPathCountFits(a_pFile, uCount, 6))
        return 0;
    m_vFlagDistances.resize(uCount);
    m_vFlagEvents.resize(uCount);
    if (a_pFile->ReadValues(m_vFlagDistances.data(), 4, int(uCount)) != int(uCount * 4))
    {
        // Both arrays are emptied together, so a failed read leaves no distances without their
        // events.
        Clear();
        return 0;
    }
    for (std::uint16_t& rEvent : m_vFlagEvents)
        if (a_pFile->ReadValues(&rEvent, 2, 1) != 2)
        {
            Clear();
            return 0;
        }
    return 1;
}

float CKFlaggedPath::GetFlagDistance(std::uint32_t a_uIndex) const
{
    return a_uIndex < m_vFlagDistances.size() ? m_vFlagDistances[a_uIndex] : 0.0f;
}

std::uint16_t* CKFlaggedPath::GetFlagEvent(std::uint32_t a_uIndex)
{
    return a_uIndex < m_vFlagEvents.size() ? &m_vFlagEvents[a_uIndex] : nullptr;
}

void CKFlaggedPath::SetDistance(KV3d& a_rPoint, float a_fDistance, KV3d* a_pTangent)
{
    m_fCursor = a_fDistance;
    // Without a path the cursor still moves, but the point and the tangent keep the caller's
    // values.
    if (m_pPath)
        m_pPath->ComputePoint(a_rPoint, a_fDistance, a_pTangent);
}

KV3d CKFlaggedPath::SetDistancePoint(KV3d& a_rPoint, float a_fDistance)
{
    SetDistance(a_rPoint, a_fDistance, nullptr);
    return a_rPoint;
}

// Relies on distances in ascending order. With flags at 10, 20 and 30, a move from 5 to 25 has
// iBelowOld = -1 and iBelowNew = 1 and raises flags 0 and 1; the way back raises the same two,
// again in ascending order. The strict comparisons leave a flag exactly at the upper end for a
// later move and include one at the lower end. An unchanged distance raises nothing.
void CKFlaggedPath::MoveTo(KV3d& a_rPoint, float a_fDistance, KV3d* a_pTangent)
{
    const std::int64_t iFlags = std::int64_t(m_vFlagDistances.size());
    std::int64_t iBelowOld = -1;
    std::int64_t iBelowNew = -1;
    for (std::int64_t i = 0; i < iFlags; ++i)
    {
        if (m_vFlagDistances[std::size_t(i)] < m_fCursor)
            iBelowOld = i;
        if (m_vFlagDistances[std::size_t(i)] < a_fDistance)
            iBelowNew = i;
    }
    const bool bForward = a_fDistance > m_fCursor;
    const std::int64_t iFirst = (bForward ? iBelowOld : iBelowNew) + 1;
    const std::int64_t iLast = bForward ? iBelowNew : iBelowOld;
    // The events run while the cursor still stands at the old distance.
    for (std::int64_t i = iFirst; i <= iLast && i < std::int64_t(m_vFlagEvents.size()); ++i)
        FlaggedPathRaise(m_vFlagEvents[std::size_t(i)]);
    SetDistance(a_rPoint, a_fDistance, a_pTangent);
}

KV3d CKFlaggedPath::MoveToPoint(KV3d& a_rPoint, float a_fDistance)
{
    MoveTo(a_rPoint, a_fDistance, nullptr);
    return a_rPoint;
}

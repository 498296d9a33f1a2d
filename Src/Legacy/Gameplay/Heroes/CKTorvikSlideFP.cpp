/*
 * Follows a body along a path by its parameter and raises an event as the body passes each mark
 * going forward. The marks sit in two vectors of equal length, parameters and event codes, joined
 * by index. FireMarks compares them with the parameter of the call before, which is saved too, so
 * a loaded slide goes on from where it stood. A load that fails leaves neither path nor marks.
 */
#include "Legacy/Gameplay/Heroes/CKTorvikSlideFP.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Services/Event/CKSrvEvent.h"
#include "Legacy/Services/PathFinding/IKPath.h"

namespace
{
const CKTClassRegistration<CKTorvikSlideFP> s_oSlidePathRegistration(CKTorvikSlideFP::Category,
                                                                     CKTorvikSlideFP::ClassId);
}

void CKTorvikSlideFP::Clear()
{
    m_vfMarkParams.clear();
    m_vMarkEvents.clear();
    m_u32MarkCount = 0;
}

int CKTorvikSlideFP::OnMessage(int a_iMessage, void* a_pParameter)
{
    (void)a_pParameter;
    return m_pMessageTarget ? m_pMessageTarget->OnMessage(a_iMessage, this) : 1;
}

int CKTorvikSlideFP::DeclareSave(int a_iKind)
{
    (void)a_iKind;
    return 1;
}

int CKTorvikSlideFP::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    a_pFile->WriteInt(m_pPath);
    // The count comes from the parameter vector but indexes both, so the two must stay the same
    // length.
    const std::uint32_t uCount = std::uint32_t(m_vfMarkParams.size());
    a_pFile->WriteValues(&uCount, 4, 1);
    a_pFile->WriteValues(&m_fLastParam, 4, 1);
    a_pFile->WriteInt(m_pMessageTarget);
    for (std::uint32_t i = 0; i < uCount; ++i)
    {
        a_pFile->WriteValues(&m_vfMarkParams[i], 4, 1);
        a_pFile->WriteValues(&m_vMarkEvents[i], 2, 1);
    }
    return 1;
}

int CKTorvikSlideFP::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    if (LoadRecord(a_pFile))
        return 1;
    // A failure can come after the path or some marks were taken, so both are dropped here.
    Clear();
    m_pPath = nullptr;
    return 0;
}

bool CKTorvikSlideFP::LoadRecord(IKFile* a_pFile)
{
    Clear();
    IKBaseClass* pPath = nullptr;
    // The kind is checked before the cast below. A null reference is accepted as a slide without a
    // path.
    if (a_pFile->ReadInt(&pPath) != 4 || (pPath && !pPath->IsKindOf(IKPath::ClassWord)))
        return false;
    m_pPath = static_cast<IKPath*>(pPath);
    std::uint32_t uCount = 0;
    if (a_pFile->ReadValues(&uCount, 4, 1) != 4 || a_pFile->ReadValues(&m_fLastParam, 4, 1) != 4 ||
        a_pFile->ReadInt(&m_pMessageTarget) != 4)
        return false;
    // The count is checked against what the record still holds before any
    // mark is claimed.
    if (!KPathCountFits(a_pFile, uCount, MarkRecordSize))
        return false;
    m_vfMarkParams.resize(uCount);
    m_vMarkEvents.resize(uCount);
    for (std::uint32_t i = 0; i < uCount; ++i)
        if (a_pFile->ReadValues(&m_vfMarkParams[i], 4, 1) != 4 ||
            a_pFile->ReadValues(&m_vMarkEvents[i], 2, 1) != 2)
            return false;
    // Set last, so a record that fails part way leaves the 0 that Clear gave.
    m_u32MarkCount = uCount;
    m_bLastParamFired = false;
    return true;
}

void CKTorvikSlideFP::FireMarks(KV3d& a_rPosition, float a_fParam)
{
    auto* pEvents = KFindInPages<CKSrvEvent>(&CKYellowPages::GetEventService);
    // Half-open (last, new] once the marks at the last parameter have fired,
    // closed [last, new] at the start of a pass.
    const bool bForward = a_fParam >= m_fLastParam;
    // Marks need not be sorted; they fire in stored order. With 2.0 as the last parameter, already
    // fired, and 3.0 as the new one, marks at 2.5 and 3.0 fire and one at 2.0 does not.
    for (std::size_t i = 0; bForward && pEvents && i < m_vfMarkParams.size(); ++i)
    {
        const float fMark = m_vfMarkParams[i];
        const bool bAhead = fMark > m_fLastParam || (fMark == m_fLastParam && !m_bLastParamFired);
        if (bAhead && fMark <= a_fParam)
            pEvents->Raise(m_vMarkEvents[i]);
    }
    // Going back puts the marks at the new parameter ahead of the body again.
    m_bLastParamFired = bForward;
    // Updated after the loop, which needs the old value. It moves on without an event service too,
    // so marks passed then are not raised later.
    m_fLastParam = a_fParam;
    if (m_pPath)
        m_pPath->ComputePoint(a_rPosition, a_fParam, nullptr);
}

/*
 * Holds what concrete blocs share: the level record, the binding to a dialogue line, and common
 * start and stop steps. Load and Save handle the common fields and leave the rest to ReadOwn and
 * WriteOwn. Stop marks the bloc done and leaves the remaining work to its End. Links fired on the
 * way may destroy the bloc, so callers check the result of StartActivation or CheckZadudeCut
 * before touching it again.
 */
#include "Legacy/Cinematics/IKCinematicBloc.h"

#include "Legacy/Cinematics/CKCinematicScene.h"
#include "Legacy/Cinematics/CKCinematicSceneData.h"
#include "Legacy/Cinematics/CKSrvDovizivo.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/Sound/CKZadude.h"

#include <limits>

int IKCinematicBloc::OnMessage(int a_iMessage, void* a_pParameter)
{
    if ((a_iMessage >> 8) != 0xF)
        return IKCinematicElement::OnMessage(a_iMessage, a_pParameter);
    const auto* pEdit = static_cast<const KSequenceEdit*>(a_pParameter);
    const CKSrvDovizivo* pService = KGetSequenceService();
    if (!pEdit || !pService || m_i32ZadudeIndex == -1 || pService->GetSequence(m_i32ZadudeIndex) != pEdit->m_pSequence)
        return 0;
    const std::int32_t iA = pEdit->m_i32LineA, iB = pEdit->m_i32LineB;
    switch (a_iMessage)
    {
    case MessageLineInserted:
        // A line past every count a sequence can hold (a value read from
        // a level) has no room to move down: it stays.
        if (m_i32ZadudeLine != -1 && m_i32ZadudeLine >= iA && m_i32ZadudeLine < std::numeric_limits<std::int32_t>::max())
            ++m_i32ZadudeLine;
        break;
    case MessageLineRemoved:
        if (m_i32ZadudeLine == iA)
            m_i32ZadudeLine = -1;
        else if (m_i32ZadudeLine > iA)
            --m_i32ZadudeLine;
        break;
    case MessageLinesExchanged:
        if (m_i32ZadudeLine != -1 && m_i32ZadudeLine == iA)
            m_i32ZadudeLine = iB;
        else if (m_i32ZadudeLine != -1 && m_i32ZadudeLine == iB)
            m_i32ZadudeLine = iA;
        break;
    default: break;
    }
    return 0;
}

int IKCinematicBloc::DeclareSave(int a_iKind)
{
    if (a_iKind < KSaveCheckpoint || a_iKind > KSaveOptions)
    {
        KRegisterForSave(this);
        KRegisterForSave(this);
    }
    if (m_pActor)
        m_pActor->DeclareSave(a_iKind);
    return 1;
}

int IKCinematicBloc::Load(IKFile* a_pFile, int a_iKind)
{
    m_u32Flags &= ~FlagDone;
    if (a_iKind != KSaveLevel)
        return 1;
    // The base record is 3 x 2 + 7 x 4 = 34 bytes, so a kind with 16 bytes of its own needs 50. A
    // list whose length is read from the record is checked later, in ReadOwn.
    if (!KRecordHolds(a_pFile, BaseRecordSize + OwnRecordSize()))
        return 0;
    std::uint16_t au16Links[3] = {};
    const bool bOk = a_pFile->ReadValues(au16Links, 2, 3) == 6
                     && KReadKindRef(a_pFile, m_pActor, CKCinematicSceneData::ClassWord)
                     && KReadObjectRef(a_pFile, m_pSecondObject) && KReadValue(a_pFile, m_u32Flags)
                     && KReadValue(a_pFile, m_i32ZadudeIndex) && KReadValue(a_pFile, m_i32ZadudeLine)
                     && KReadValue(a_pFile, m_fBlendTime)
                     && KReadKindRef(a_pFile, m_pScene, CKCinematicScene::ClassWord) && ReadOwn(a_pFile);
    m_u16FirstOutput = au16Links[0];
    m_u16FirstStop = au16Links[1];
    m_u16LinkCount = au16Links[2];
    // Needed a second time, as the flags just read replaced the ones cleared at the top.
    m_u32Flags &= ~FlagDone;
    if (!bOk)
        return 0;
    OnLoaded();
    return 1;
}

int IKCinematicBloc::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    const std::uint16_t au16Links[3] = {m_u16FirstOutput, m_u16FirstStop, m_u16LinkCount};
    a_pFile->WriteValues(au16Links, 2, 3);
    KWriteObjectRef(a_pFile, m_pActor);
    KWriteObjectRef(a_pFile, m_pSecondObject);
    // The running state is not part of the level record (a load would
    // read a bloc marked running outside its scene's list).
    const std::uint32_t uFlags = m_u32Flags & ~(FlagRunning | FlagDone);
    a_pFile->WriteValues(&uFlags, 4, 1);
    a_pFile->WriteValues(&m_i32ZadudeIndex, 4, 1);
    a_pFile->WriteValues(&m_i32ZadudeLine, 4, 1);
    a_pFile->WriteValues(&m_fBlendTime, 4, 1);
    KWriteObjectRef(a_pFile, m_pScene);
    WriteOwn(a_pFile);
    return 1;
}

void IKCinematicBloc::Stop()
{
    // The flags alone do not take the bloc off its scene's running list; FinishElement does, so a
    // concrete End has to call Finish.
    m_u32Flags = (m_u32Flags & ~FlagRunning) | FlagDone;
    End();
}

bool IKCinematicBloc::StartActivation()
{
    if (JoinRunningList())
        return true;
    // The links of that end may destroy the bloc.
    const oCLifeGuard oSelf(m_oLife);
    End();
    // True also covers a played-once bloc that has just ended again, so its Start carries on
    // although the bloc did not join the list.
    return oSelf.IsAlive();
}

bool IKCinematicBloc::CheckZadudeCut()
{
    if (m_i32ZadudeIndex == -1 || m_i32ZadudeLine == -1)
        return true;
    const CKSrvDovizivo* pService = KGetSequenceService();
    const CKZadude* pSequence = pService ? pService->GetCurrent() : nullptr;
    if (!pSequence || pService->GetCurrentSequence() != m_i32ZadudeIndex
        || pSequence->m_i32CurrentLine != m_i32ZadudeLine)
        return true;
    Stop();
    return false;
}

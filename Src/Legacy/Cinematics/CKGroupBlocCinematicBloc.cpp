#include "Legacy/Cinematics/CKGroupBlocCinematicBloc.h"

#include "Legacy/Cinematics/CKCinematicScene.h"
#include "Legacy/Cinematics/KCinematicBlocPass.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Services/KServiceRecord.h"

namespace
{
const CKTClassRegistration<CKGroupBlocCinematicBloc> s_oCKGroupBlocCinematicBlocRegistration(8, CKGroupBlocCinematicBloc::ClassId);
} // namespace

void CKGroupBlocCinematicBloc::Clear()
{
    m_vMembers.clear();
    m_vMembers.shrink_to_fit();
    m_pEntry = nullptr;
    m_pExit = nullptr;
    IKCinematicBloc::Clear();
}

bool CKGroupBlocCinematicBloc::ReadOwn(IKFile* a_pFile)
{
    m_vMembers.clear();
    std::uint32_t uCount = 0;
    if (!KReadValue(a_pFile, uCount) || !KRecordHolds(a_pFile, std::int64_t(uCount) * 4 + 8))
        return false;
    m_vMembers.reserve(uCount);
    for (std::uint32_t i = 0; i < uCount; ++i)
    {
        IKCinematicElement* pMember = nullptr;
        if (!KReadKindRef(a_pFile, pMember, IKCinematicElement::ClassWord))
            return false;
        m_vMembers.push_back(pMember);
    }
    return KReadKindRef(a_pFile, m_pEntry, IKCinematicElement::ClassWord)
           && KReadKindRef(a_pFile, m_pExit, IKCinematicElement::ClassWord);
}

int CKGroupBlocCinematicBloc::DeclareSave(int a_iKind)
{
    IKCinematicBloc::DeclareSave(a_iKind);
    const KCinematicBlocPass oPass(m_bPassing, m_oLife);
    if (oPass.Entered())
        for (IKCinematicElement* pMember : m_vMembers)
            if (pMember)
                pMember->DeclareSave(a_iKind);
    return 1;
}

void CKGroupBlocCinematicBloc::Preload()
{
    const KCinematicBlocPass oPass(m_bPassing, m_oLife);
    if (oPass.Entered() && m_pEntry)
        m_pEntry->Preload();
}

void CKGroupBlocCinematicBloc::Start()
{
    const KCinematicBlocPass oPass(m_bPassing, m_oLife);
    if (!oPass.Entered())
        return;
    if (!StartActivation())
        return;
    if (m_pExit)
        m_pExit->m_u32Flags &= ~FlagDone;
    if (m_pEntry)
        m_pEntry->Start();
    for (IKCinematicElement* pMember : m_vMembers)
        if (pMember)
            pMember->m_u32Flags |= FlagTriggersLinks;
}

void CKGroupBlocCinematicBloc::Update(IKTime* a_pTime)
{
    (void)a_pTime;
    if (!CheckZadudeCut())
        return;
    if (m_pExit && m_pExit->HasFlag(FlagDone) && m_pExit->m_u16FirstOutput == NoLink && m_pExit->m_u16FirstStop == NoLink)
        End();
}

void CKGroupBlocCinematicBloc::End()
{
    if (!Finish())
        return;
    if (m_pScene && m_pExit)
        m_pScene->RemoveCinematicBloc(m_pExit);
}

void CKGroupBlocCinematicBloc::Stop()
{
    m_u32Flags = (m_u32Flags & ~FlagRunning) | FlagDone;
    {
        const KCinematicBlocPass oPass(m_bPassing, m_oLife);
        if (oPass.Entered())
            for (IKCinematicElement* pMember : m_vMembers)
                if (pMember && pMember->HasFlag(FlagRunning))
                {
                    pMember->m_u32Flags &= ~FlagTriggersLinks;
                    pMember->Stop();
                }
    }
    End();
}

void CKGroupBlocCinematicBloc::Rewind()
{
    const KCinematicBlocPass oPass(m_bPassing, m_oLife);
    if (!oPass.Entered())
        return;
    for (IKCinematicElement* pMember : m_vMembers)
        if (pMember)
        {
            if (pMember->HasFlag(FlagRunning))
                pMember->Rewind();
            pMember->m_u32Flags |= FlagTriggersLinks;
        }
}

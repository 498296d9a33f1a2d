/*
 * Drives a set of scene elements through one entry and watches one exit. Start clears the exit's
 * done flag, starts the entry and then lets the members trigger their links; Update polls the
 * exit, and End takes it out of the scene. Calls passed on to members or the entry run under a
 * pass on m_oPassing, which stops groups that contain each other from recursing without end. Since
 * such a call can destroy the group or its members, life guards decide whether anything may be
 * touched afterwards.
 */
#include "Legacy/Cinematics/CKGroupBlocCinematicBloc.h"

#include "Kernel/Memory/oLifeGuardedWalk.h"
#include "Legacy/Cinematics/CKCinematicScene.h"
#include "Legacy/Cinematics/KCinematicBlocPass.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Services/KServiceRecord.h"

namespace
{
const CKTClassRegistration<CKGroupBlocCinematicBloc> s_oCKGroupBlocCinematicBlocRegistration(8, CKGroupBlocCinematicBloc::ClassId);

const oCLifeAnchor& GroupMemberLife(IKCinematicElement& a_rMember)
{
    return a_rMember.m_oLife;
}
} // namespace

void CKGroupBlocCinematicBloc::Clear()
{
    m_vMembers.clear();
    // Clearing alone would keep the vector's capacity.
    m_vMembers.shrink_to_fit();
    m_pEntry = nullptr;
    m_pExit = nullptr;
    IKCinematicBloc::Clear();
}

bool CKGroupBlocCinematicBloc::ReadOwn(IKFile* a_pFile)
{
    m_vMembers.clear();
    std::uint32_t uCount = 0;
    // The count is checked before the reserve, so a damaged one cannot cause a huge allocation.
    // The product is taken in 64 bits: 0x40000000 members times 4 would wrap to 0 in 32 bits. The
    // extra 8 bytes are the entry and exit references.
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
    const KCinematicBlocPass oPass(m_oPassing, m_oLife);
    // A group reached again through its own members still declares its base part, but does not
    // walk the members a second time.
    if (oPass.Entered())
        for (IKCinematicElement* pMember : m_vMembers)
            if (pMember)
                pMember->DeclareSave(a_iKind);
    return 1;
}

void CKGroupBlocCinematicBloc::Preload()
{
    const KCinematicBlocPass oPass(m_oPassing, m_oLife);
    if (oPass.Entered() && m_pEntry)
        m_pEntry->Preload();
}

void CKGroupBlocCinematicBloc::Start()
{
    // Taken before StartActivation, so that a start coming back through the entry returns without
    // activating the group again.
    const KCinematicBlocPass oPass(m_oPassing, m_oLife);
    if (!oPass.Entered())
        return;
    if (!StartActivation())
        return;
    // A done flag left from an earlier run would let Update end the group at once. It is cleared
    // before the entry starts, because that start may itself finish the exit.
    if (m_pExit)
        m_pExit->m_u32Flags &= ~FlagDone;
    if (m_pEntry)
    {
        // The entry's start may stop, restart or destroy this group.
        const oCLifeGuard oAlive(m_oLife);
        m_pEntry->Start();
        if (!oAlive.IsAlive())
            return;
    }
    for (IKCinematicElement* pMember : m_vMembers)
        if (pMember)
            pMember->m_u32Flags |= FlagTriggersLinks;
}

void CKGroupBlocCinematicBloc::Update(IKTime* a_pTime)
{
    (void)a_pTime;
    if (!CheckZadudeCut())
        return;
    // Without an exit this never holds, so such a group runs until something else ends it.
    if (m_pExit && m_pExit->HasFlag(FlagDone) && m_pExit->m_u16FirstOutput == NoLink && m_pExit->m_u16FirstStop == NoLink)
        End();
}

void CKGroupBlocCinematicBloc::End()
{
    // The exit is removed from the scene only when Finish reports that it ended the group.
    if (!Finish())
        return;
    if (m_pScene && m_pExit)
        m_pScene->RemoveCinematicBloc(m_pExit);
}

void CKGroupBlocCinematicBloc::Stop()
{
    // Cleared before the members are walked, so a group that lists itself is no longer running and
    // is skipped by the test below.
    m_u32Flags = (m_u32Flags & ~FlagRunning) | FlagDone;
    {
        // A member's stop may stop, destroy or add members, or destroy the
        // group: a member destroyed (or one built in its storage) is passed
        // over, one added waits, and the group gone ends the stop.
        const KCinematicBlocPass oPass(m_oPassing, m_oLife);
        // A pass that was not entered skips the walk and goes on to End, while a walk that reports
        // the group gone returns without touching it. The inner block also closes the pass before
        // End runs.
        if (oPass.Entered() &&
            !oWalkLifeGuarded(m_vMembers.data(), std::uint32_t(m_vMembers.size()), m_oLife, GroupMemberLife,
                              [](IKCinematicElement& a_rMember)
                              {
                                  if (!a_rMember.HasFlag(FlagRunning))
                                      return;
                                  // The flag must go before the call, so that the member's stop
                                  // does not fire its links.
                                  a_rMember.m_u32Flags &= ~FlagTriggersLinks;
                                  a_rMember.Stop();
                              }))
            return;
    }
    End();
}

void CKGroupBlocCinematicBloc::Rewind()
{
    const KCinematicBlocPass oPass(m_oPassing, m_oLife);
    if (!oPass.Entered())
        return;
    // A member's rewind may destroy members or the group (as for Stop).
    (void)oWalkLifeGuarded(m_vMembers.data(), std::uint32_t(m_vMembers.size()), m_oLife, GroupMemberLife,
                           [](IKCinematicElement& a_rMember)
                           {
                               if (a_rMember.HasFlag(FlagRunning))
                               {
                                   // The member may be destroyed by its own rewind, and its flags
                                   // are written only if it survived. Members that are not running
                                   // skip the rewind but still get the flag.
                                   const oCLifeGuard oMember(a_rMember.m_oLife);
                                   a_rMember.Rewind();
                                   if (!oMember.IsAlive())
                                       return;
                               }
                               a_rMember.m_u32Flags |= FlagTriggersLinks;
                           });
}

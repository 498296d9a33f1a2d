/*
 * Plays music as a chain in which a bloc near the end of its stream starts a follow-up and fades
 * itself out. Preload opens the first channel; Start then draws the follow-up and opens its
 * channel ahead, so End can start it without a preload. End names itself in the follow-up's
 * m_pPrevious, which lets that Start fade the old channel. A follow-up can lead back to its caller
 * or destroy it, so the picked index is cleared before the hand-over and the bloc's life is
 * checked after it.
 */
#include "Legacy/Cinematics/CKStreamCinematicBloc.h"

#include "Kernel/Math/oRandom.h"
#include "Kernel/Memory/oLifeGuardedWalk.h"
#include "Legacy/Cinematics/CKStreamGroupBlocCinematicBloc.h"
#include "Legacy/Cinematics/KCinematicBlocPass.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/Sound/CKSoundManager.h"
#include "Legacy/Services/Sound/CSStreamPlayer.h"

namespace
{
const CKTClassRegistration<CKStreamCinematicBloc> s_oCKStreamCinematicBlocRegistration(8, CKStreamCinematicBloc::ClassId);
} // namespace

CSStreamPlayer* CKStreamCinematicBloc::GetPlayer()
{
    auto* pSound = KFindInPages<CKSoundManager>(&CKYellowPages::GetSoundModule);
    return pSound ? pSound->m_pStreamPlayer : nullptr;
}

void CKStreamCinematicBloc::Clear()
{
    // The follow-ups are only pointed at, so emptying the list destroys none of them.
    m_vFollowUps.clear();
    m_vFollowUps.shrink_to_fit();
    m_pPrevious = nullptr;
    IKCinematicBloc::Clear();
}

bool CKStreamCinematicBloc::ReadOwn(IKFile* a_pFile)
{
    m_vFollowUps.clear();
    std::uint32_t uCount = 0;
    // The count is checked against the record before memory is reserved for it. The 64-bit product
    // matters: a count of 0x40000000 times 4 would wrap to 0 in 32 bits and pass.
    if (!KReadValue(a_pFile, uCount) || !KReadValue(a_pFile, m_fFadeInTime) || !KReadValue(a_pFile, m_fVolume)
        || !KReadValue(a_pFile, m_fCrossFadeTime) || !KReadValue(a_pFile, m_fEndVolume)
        || !KReadValue(a_pFile, m_u32Stream) || !KRecordHolds(a_pFile, std::int64_t(uCount) * 4))
        return false;
    m_vFollowUps.reserve(uCount);
    for (std::uint32_t i = 0; i < uCount; ++i)
    {
        CKStreamCinematicBloc* pFollowUp = nullptr;
        if (!KReadKindRef(a_pFile, pFollowUp, ClassWord))
            return false;
        m_vFollowUps.push_back(pFollowUp);
    }
    return true;
}

void CKStreamCinematicBloc::WriteOwn(IKFile* a_pFile) const
{
    const std::uint32_t uCount = std::uint32_t(m_vFollowUps.size());
    a_pFile->WriteValues(&uCount, 4, 1);
    const float afValues[4] = {m_fFadeInTime, m_fVolume, m_fCrossFadeTime, m_fEndVolume};
    a_pFile->WriteValues(afValues, 4, 4);
    a_pFile->WriteValues(&m_u32Stream, 4, 1);
    for (CKStreamCinematicBloc* pFollowUp : m_vFollowUps)
        KWriteObjectRef(a_pFile, pFollowUp);
}

void CKStreamCinematicBloc::OnLoaded()
{
    m_pPrevious = nullptr;
    m_u8FollowUp = NoFollowUp;
    m_u8Channel = NoChannel;
    m_fEndVolume = 0.0f;
}

float CKStreamCinematicBloc::GroupVolumeFactor() const
{
    const auto* pGroup = dynamic_cast<const CKStreamGroupBlocCinematicBloc*>(m_pSecondObject);
    return pGroup ? pGroup->m_fVolumeFactor : 1.0f;
}

float CKStreamCinematicBloc::StopFadeTime() const
{
    const auto* pGroup = dynamic_cast<const CKStreamGroupBlocCinematicBloc*>(m_pSecondObject);
    return pGroup ? pGroup->m_fStopFadeTime : m_fCrossFadeTime;
}

void CKStreamCinematicBloc::OpenChannel(CSStreamPlayer& a_rPlayer)
{
    // The start request of the channel only keeps a start value; the stream
    // itself starts with the channel's first fade-in. A stream the stream
    // table does not list takes no channel: it has no length, and nothing
    // is played for it.
    m_u8Channel = m_u32Stream < a_rPlayer.GetNames().size() ? std::uint8_t(a_rPlayer.AllocateSlot(m_u32Stream, 0))
                                                            : NoChannel;
}

// Scales the low 15 bits of the number to an index: with 3 follow-ups, 20000 gives 60000 >> 15 = 1
// and 32767 gives 98301 >> 15 = 2. The factor stays below 32768, so the result never reaches the
// count.
std::uint8_t CKStreamCinematicBloc::PickFollowUp(std::uint32_t a_uRandom) const
{
    const std::size_t uCount = m_vFollowUps.size();
    if (uCount == 0)
        return NoFollowUp;
    if (uCount == 1)
        return 0;
    // Counts above 255 cannot be told apart from NoFollowUp.
    const std::uint64_t uPick = (std::uint64_t(a_uRandom & 0x7FFF) * uCount) >> 15;
    return uPick < NoFollowUp ? std::uint8_t(uPick) : NoFollowUp;
}

void CKStreamCinematicBloc::Preload()
{
    const KCinematicBlocPass oPass(m_oPassing, m_oLife);
    if (!oPass.Entered())
        return;
    // A bloc that has had its single play opens no channel, since its Start goes straight to End;
    // the preload is passed to its follow-ups instead.
    if ((m_u32Flags & (FlagPlaysOnce | FlagDone)) == (FlagPlaysOnce | FlagDone))
    {
        // A follow-up's preload may destroy follow-ups or this bloc.
        (void)oWalkLifeGuarded(
            m_vFollowUps.data(), std::uint32_t(m_vFollowUps.size()), m_oLife,
            [](CKStreamCinematicBloc& a_rFollowUp) -> const oCLifeAnchor& { return a_rFollowUp.m_oLife; },
            [](CKStreamCinematicBloc& a_rFollowUp) { a_rFollowUp.Preload(); });
        return;
    }
    CSStreamPlayer* pPlayer = GetPlayer();
    if (!pPlayer)
        return;
    pPlayer->ReleaseIdle();
    OpenChannel(*pPlayer);
}

void CKStreamCinematicBloc::Start()
{
    // The bloc that handed over sets itself just before this start; kept no
    // longer, it would name a bloc released since at a later start.
    const CKStreamCinematicBloc* pPrevious = m_pPrevious;
    m_pPrevious = nullptr;
    if ((m_u32Flags & (FlagPlaysOnce | FlagDone)) == (FlagPlaysOnce | FlagDone))
    {
        End();
        return;
    }
    JoinRunningList();
    // FinishElement fires links only while this flag is set, so the later End fires none.
    m_u32Flags &= ~FlagTriggersLinks;
    CSStreamPlayer* pPlayer = GetPlayer();
    if (!pPlayer)
        return;
    if (pPrevious)
        pPlayer->FadeOut(pPrevious->m_u8Channel, pPrevious->m_fEndVolume, pPrevious->m_fCrossFadeTime);
    pPlayer->FadeTo(m_fVolume * GroupVolumeFactor(), m_fFadeInTime, m_u8Channel);
    m_u8FollowUp = PickFollowUp(std::uint32_t(oRand()));
    if (m_u8FollowUp < m_vFollowUps.size())
        if (CKStreamCinematicBloc* pFollowUp = m_vFollowUps[m_u8FollowUp])
            pFollowUp->OpenChannel(*pPlayer);
}

void CKStreamCinematicBloc::Update(IKTime* a_pTime)
{
    (void)a_pTime;
    if (!CheckZadudeCut())
        return;
    const CSStreamPlayer* pPlayer = GetPlayer();
    // With a length of 60 and a cross-fade time of 4, the bloc ends once the position is 56 or
    // more. For an unlisted stream, length and position are 0, so 0 >= -4 holds and it ends at its
    // first update.
    if (pPlayer && pPlayer->Position(m_u8Channel) >= pPlayer->StreamLength(m_u32Stream) - m_fCrossFadeTime)
        End();
}

void CKStreamCinematicBloc::End()
{
    if (!Finish())
        return;
    // Copied and cleared first, so an End reached again through the follow-up's start cannot start
    // it a second time.
    const std::uint8_t uPicked = m_u8FollowUp;
    m_u8FollowUp = NoFollowUp;
    if (uPicked < m_vFollowUps.size())
        if (CKStreamCinematicBloc* pFollowUp = m_vFollowUps[uPicked])
        {
            // The follow-up's start may stop, restart or destroy this bloc:
            // gone, it has no channel left to fade.
            const oCLifeGuard oAlive(m_oLife);
            pFollowUp->m_pPrevious = this;
            pFollowUp->Start();
            if (!oAlive.IsAlive())
                return;
        }
    // A follow-up's Start has normally asked for this same fade already. The call is needed when
    // there is no follow-up, or when that Start returned early because the follow-up had had its
    // single play.
    if (CSStreamPlayer* pPlayer = GetPlayer())
        pPlayer->FadeOut(m_u8Channel, m_fEndVolume, m_fCrossFadeTime);
}

void CKStreamCinematicBloc::Stop()
{
    const KCinematicBlocPass oPass(m_oPassing, m_oLife);
    m_u32Flags = (m_u32Flags & ~(FlagRunning | FlagTriggersLinks)) | FlagDone;
    if (CSStreamPlayer* pPlayer = GetPlayer())
        pPlayer->FadeOut(m_u8Channel, 0.0f, StopFadeTime());
    const std::uint8_t uPicked = m_u8FollowUp;
    m_u8FollowUp = NoFollowUp;
    // When a loop of follow-ups leads back here, the bloc still fades and finishes but does not
    // pass the stop on again. After a hand-over the index is NoFollowUp, so a late stop leaves the
    // bloc now playing alone.
    if (oPass.Entered() && uPicked < m_vFollowUps.size())
        if (CKStreamCinematicBloc* pFollowUp = m_vFollowUps[uPicked])
        {
            // The follow-up's stop may destroy this bloc.
            const oCLifeGuard oAlive(m_oLife);
            pFollowUp->Stop();
            if (!oAlive.IsAlive())
                return;
        }
    (void)Finish();
}

void CKStreamCinematicBloc::Rewind()
{
    if (CSStreamPlayer* pPlayer = GetPlayer())
    {
        pPlayer->ReleaseIdle();
        // Takes the bloc's own cross-fade time even within a group, and leaves the flags and the
        // picked follow-up as they are.
        pPlayer->FadeOut(m_u8Channel, 0.0f, m_fCrossFadeTime);
    }
}

/*
 * Switches a list of particle effects on at Start and off at Stop or Rewind. End alone leaves the
 * effects as they are, which is how the burst and leave-running modes finish the bloc while the
 * particles play on. Update keeps the clock for timed blocs, with a negative start time meaning
 * that no update has come yet.
 */
#include "Legacy/Cinematics/CKParticleCinematicBloc.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Scene/Effects/CParticlesNodeFx.h"
#include "Legacy/Services/KServiceRecord.h"

namespace
{
const CKTClassRegistration<CKParticleCinematicBloc>
    s_oCKParticleCinematicBlocRegistration(8, CKParticleCinematicBloc::ClassId);
} // namespace

void CKParticleCinematicBloc::Clear()
{
    m_vEffects.clear();
    m_vEffects.shrink_to_fit();
    IKCinematicBloc::Clear();
}

bool CKParticleCinematicBloc::ReadOwn(IKFile* a_pFile)
{
    m_vEffects.clear();
    std::uint32_t uCount = 0;
    // The record must still hold 4 bytes per reference plus 4 for the duration: 3 effects need 16
    // bytes. The 64-bit product keeps a huge count such as 0x40000000 from wrapping to a small
    // size.
    if (!KReadValue(a_pFile, uCount) || !KRecordHolds(a_pFile, std::int64_t(uCount) * 4 + 4))
        return false;
    // The list grows as references are read: a count beyond what the file
    // holds ends at the file's end, never with a claim of its own.
    for (std::uint32_t i = 0; i < uCount; ++i)
    {
        CParticlesNodeFx* pEffect = nullptr;
        if (!KReadKindRef(a_pFile, pEffect, CParticlesNodeFx::ClassWord))
            return false;
        m_vEffects.push_back(pEffect);
    }
    return KReadValue(a_pFile, m_fDuration);
}

void CKParticleCinematicBloc::WriteOwn(IKFile* a_pFile) const
{
    const std::uint32_t uCount = std::uint32_t(m_vEffects.size());
    a_pFile->WriteValues(&uCount, 4, 1);
    for (CParticlesNodeFx* pEffect : m_vEffects)
        KWriteObjectRef(a_pFile, pEffect);
    a_pFile->WriteValues(&m_fDuration, 4, 1);
}

void CKParticleCinematicBloc::Start()
{
    if (!StartActivation())
        return;
    m_fStartTime = -1.0f;
    if (m_vEffects.empty())
    {
        End();
        return;
    }
    // Marked in a pass of its own before any effect is activated, since the start bit decides
    // which matrix the effect starts from.
    if (HasFlag(FlagBurst))
        for (CParticlesNodeFx* pEffect : m_vEffects)
            if (pEffect)
                pEffect->m_uFlags |= CParticlesNodeFx::FlagStartLocal;
    // The effect's own start, its active bit and its emitter's bits.
    for (CParticlesNodeFx* pEffect : m_vEffects)
        if (pEffect && pEffect->m_uDetached == 0)
            pEffect->SetActive(true);
    if (HasFlag(FlagBurst) || HasFlag(FlagLeaveRunning))
        End();
}

void CKParticleCinematicBloc::End()
{
    if (!Finish())
        return;
    m_fStartTime = -1.0f;
}

void CKParticleCinematicBloc::Update(IKTime* a_pTime)
{
    if (!CheckZadudeCut())
        return;
    const float fNow = KCinematicClockTime(a_pTime);
    if (m_fStartTime < 0.0f)
        m_fStartTime = fNow;
    // Stop, unlike End, also switches the effects off. With a first update at 10.0 and a duration
    // of 2.5, an update at 12.5 still runs and the next later one stops.
    if (HasFlag(FlagTimed) && fNow > m_fStartTime + m_fDuration)
        Stop();
}

void CKParticleCinematicBloc::StopEffects()
{
    if (HasFlag(FlagLeaveRunning))
        return;
    // Their engine effects restarted in mode 0, the active bit and the
    // emitter's emission bit cleared.
    for (CParticlesNodeFx* pEffect : m_vEffects)
        if (pEffect && pEffect->m_uDetached == 0)
            pEffect->SetActive(false);
}

void CKParticleCinematicBloc::Stop()
{
    // The effects go off before the base class marks the bloc stopped.
    StopEffects();
    IKCinematicBloc::Stop();
}

void CKParticleCinematicBloc::Rewind()
{
    StopEffects();
    m_fStartTime = -1.0f;
}

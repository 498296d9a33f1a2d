/*
 * Overrides the sky's pair of cinematic values and later puts its defaults back. Start writes
 * targets, blend weights and speeds straight into the sky's shared record, and Restore undoes this
 * from the defaults kept in that same record. Update, Stop and Rewind all go through Restore.
 */
#include "Legacy/Cinematics/CKSkyCinematicBloc.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/Effects/CSkyNodeFx.h"
#include "Legacy/Services/KServiceRecord.h"

namespace
{
const CKTClassRegistration<CKSkyCinematicBloc> s_oCKSkyCinematicBlocRegistration(8, CKSkyCinematicBloc::ClassId);
} // namespace

bool CKSkyCinematicBloc::ReadOwn(IKFile* a_pFile)
{
    return KReadKindRef(a_pFile, m_pSky, CSkyNodeFx::ClassWord) && KReadValue(a_pFile, m_fBlendSpeed) &&
           KReadValue(a_pFile, m_afValues[0]) && KReadValue(a_pFile, m_afValues[1]) &&
           KReadValue(a_pFile, m_fDuration);
}

void CKSkyCinematicBloc::Start()
{
    if (!StartActivation())
        return;
    if (!m_pSky)
    {
        End();
        return;
    }
    CSSkyCinematicValues& r = m_pSky->m_oCinematic;
    r.m_uFlags |= CSSkyCinematicValues::FlagActive;
    m_pSky->m_uFlags &= ~CSGLeaf::FlagHidden;
    const std::uint32_t auBlend[2] = {FlagBlendFirst, FlagBlendSecond};
    for (int i = 0; i < 2; ++i)
    {
        r.m_afTarget[i] = m_afValues[i];
        // A blended value gets weight 1 and keeps its current value as the starting point; an
        // unblended one jumps to the target.
        if (HasFlag(auBlend[i]))
            r.m_afBlend[i] = 1.0f;
        else
            r.m_afCurrent[i] = m_afValues[i];
    }
    r.m_fBlendSpeed = m_fBlendSpeed;
    r.m_fSecondSpeed = 10.0f;
    if (HasFlag(FlagTimed))
        m_fCountdown = m_fDuration;
}

void CKSkyCinematicBloc::Update(IKTime* a_pTime)
{
    if (!CheckZadudeCut() || !HasFlag(FlagTimed))
        return;
    // Tested before the decrease: a duration of 1.0 with steps of 0.5 counts down on two updates
    // and restores on the third.
    if (m_fCountdown > 0.0f)
    {
        m_fCountdown -= KCinematicFrameStep(a_pTime);
        return;
    }
    Restore();
    End();
}

void CKSkyCinematicBloc::Restore()
{
    // Stop and Rewind can come here on a bloc without a sky. Whether the bloc is running is not
    // tested, so the defaults are written in either case.
    if (!m_pSky)
        return;
    CSSkyCinematicValues& r = m_pSky->m_oCinematic;
    r.m_afTarget[0] = r.m_afDefault[0];
    if (HasFlag(FlagBlendBack))
        r.m_afBlend[0] = r.m_afBlend[1] = 1.0f;
    else
    {
        r.m_afCurrent[0] = r.m_afDefault[0];
        r.m_afCurrent[1] = r.m_afDefault[1];
    }
    r.m_afTarget[1] = r.m_afDefault[1];
    r.m_fBlendSpeed = 1.0f;
    r.m_fThirdSpeed = 1.0f;
    r.m_u16Steps = 0;
    if (HasFlag(FlagHideOnRestore))
    {
        r.m_uFlags &= ~CSSkyCinematicValues::FlagActive;
        m_pSky->m_uFlags |= CSGLeaf::FlagHidden;
    }
}

void CKSkyCinematicBloc::Stop()
{
    Restore();
    IKCinematicBloc::Stop();
}

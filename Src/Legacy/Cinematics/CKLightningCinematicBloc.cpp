/*
 * Keeps a borrowed lightning effect running on the bloc's own description and ends when the
 * strike, or the repeat time, is over. Start kills any earlier strike and launches one; Update
 * either waits for it to finish or launches the next until the countdown runs out. The effect's
 * calls may destroy the bloc, so KillStrike reports whether it survived, and callers go on to End
 * or the base Stop only if it did.
 */
#include "Legacy/Cinematics/CKLightningCinematicBloc.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Scene/Effects/IKNodeFx.h"
#include "Legacy/Services/Effect/CKSrvFx.h"
#include "Legacy/Services/KServiceRecord.h"

#include <cstring>

namespace
{
const CKTClassRegistration<CKLightningCinematicBloc>
    s_oCKLightningCinematicBlocRegistration(8, CKLightningCinematicBloc::ClassId);

CKSrvFx* LightningFxService()
{
    IKBaseClass* pObject = nullptr;
    const CKYellowPages* pPages = oGetLegacyYellowPages();
    // A missing directory, a failed search and an object of another type all give null, which
    // Strike treats like having no free effect.
    return pPages && pPages->FindObject(1, CKSrvFx::ClassId, 1, &pObject) ? dynamic_cast<CKSrvFx*>(pObject)
                                                                          : nullptr;
}
} // namespace

CKLightningCinematicBloc::CKLightningCinematicBloc()
{
    // The description starts zeroed; the record fills what it gives.
    m_oRecord.m_fAnimationSpeed = 0.0f;
    m_oRecord.m_fWidthScale = 0.0f;
    m_oRecord.m_oColour = GfxRGBA{0, 0, 0, 0};
}

CKLightningCinematicBloc::~CKLightningCinematicBloc()
{
    (void)KillStrike();
}

bool CKLightningCinematicBloc::ReadOwn(IKFile* a_pFile)
{
    CKLightningRecord& r = m_oRecord;
    std::uint8_t uRandomStart = 0;
    std::uint32_t uColour = 0;
    if (a_pFile->ReadValues(r.m_afPointA, 4, 3) != 12 || a_pFile->ReadValues(r.m_afPointB, 4, 3) != 12 ||
        !KReadValue(a_pFile, r.m_fDuration) || !KReadValue(a_pFile, r.m_fWidthScale) ||
        !KReadValue(a_pFile, r.m_fLength) || !KReadValue(a_pFile, uRandomStart) ||
        !KReadValue(a_pFile, r.m_fAnimationSpeed) || !KReadValue(a_pFile, uColour) ||
        !KReadValue(a_pFile, m_fDuration))
        return false;
    // Only bit 0 of the byte is taken, so a stored 3 counts as 1, and the description's other
    // flags are kept.
    r.m_uFlags = std::uint8_t((r.m_uFlags & ~CKLightningRecord::FlagRandomStart) | (uRandomStart & 1));
    // The lowest byte comes first: 0x80FF4020 gives red 0x20, green 0x40, blue 0xFF and alpha
    // 0x80.
    r.m_oColour = GfxRGBA{std::uint8_t(uColour), std::uint8_t(uColour >> 8), std::uint8_t(uColour >> 16),
                          std::uint8_t(uColour >> 24)};
    return true;
}

bool CKLightningCinematicBloc::IsStriking() const
{
    // The effect's parameters are compared by address with this bloc's description, which tells
    // whether the effect is still bound to it.
    return m_pStrike && m_pStrike->GetParams() == &m_oRecord && !m_pStrike->IsIdle();
}

bool CKLightningCinematicBloc::Strike()
{
    // The effect clears the description's flags 0x2-0x8 when it stops:
    // they are set again before every strike.
    m_oRecord.m_uFlags = std::uint8_t(
        (m_oRecord.m_uFlags | CKLightningRecord::FlagRandomStart | CKLightningRecord::FlagGivenPoints) &
        ~CKLightningRecord::FlagRandomOffsets);
    CKSrvFx* pService = LightningFxService();
    m_pStrike = pService ? pService->AcquireFx(CKLightningObjectNodeFx::ClassWord, &m_oRecord) : nullptr;
    if (!m_pStrike)
        return false;
    m_pStrike->Start();
    return true;
}

bool CKLightningCinematicBloc::KillStrike()
{
    if (IsStriking())
    {
        // The guard is made before the stop, because m_oLife cannot be read once the bloc is gone.
        const oCLifeGuard oAlive(m_oLife);
        m_pStrike->Stop();
        if (!oAlive.IsAlive())
            return false;
    }
    // An effect that has finished or belongs to another owner is only forgotten, not stopped.
    m_pStrike = nullptr;
    return true;
}

void CKLightningCinematicBloc::Start()
{
    if (!StartActivation())
        return;
    m_fCountdown = m_fDuration;
    if (!KillStrike())
        return;
    if (!Strike())
        End();
}

void CKLightningCinematicBloc::Update(IKTime* a_pTime)
{
    if (!CheckZadudeCut())
        return;
    if (!HasFlag(FlagRepeat))
    {
        if (!IsStriking())
        {
            m_pStrike = nullptr;
            End();
        }
        return;
    }
    if (m_fCountdown > 0.0f)
    {
        m_fCountdown -= KCinematicFrameStep(a_pTime);
        // Strike returns false only before it has started an effect, so the bloc still exists when
        // End is called.
        if (!IsStriking() && !Strike())
            End();
        return;
    }
    // Reached at the update after the countdown falls to 0 or below: a duration of 0.25 with steps
    // of 0.1 goes 0.15, 0.05, -0.05, and the fourth update kills the strike and ends.
    if (KillStrike())
        End();
}

void CKLightningCinematicBloc::Stop()
{
    if (KillStrike())
        IKCinematicBloc::Stop();
}

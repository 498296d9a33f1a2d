/*
 * Runs a picture through two separate tracks, an alpha fade and a straight move, and ends the bloc
 * once both are over. Start sets up the colour, fader, velocity and position and puts the picture
 * in the main 2D scene; Update then advances both tracks by the frame step. The fade's phase lives
 * in FlagHolding and FlagFadingDown, with neither set on the way to the peak. The fader owns the
 * moving alpha, which is copied into the top byte of the bloc's colour and sent to both the
 * billboard and the game layer.
 */
#include "Legacy/Cinematics/CKDisplayPictureCinematicBloc.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Scene/Ui2d/CBillboard2d.h"
#include "Legacy/Scene/Ui2d/CManager2d.h"
#include "Legacy/Services/KServiceRecord.h"

#include <cmath>

namespace
{
const CKTClassRegistration<CKDisplayPictureCinematicBloc> s_oCKDisplayPictureCinematicBlocRegistration(
    8, CKDisplayPictureCinematicBloc::ClassId);

std::uint32_t AlphaWord(std::uint8_t a_u8Alpha)
{
    return std::uint32_t(a_u8Alpha) << 24;
}
} // namespace

bool CKDisplayPictureCinematicBloc::ReadOwn(IKFile* a_pFile)
{
    // The order is the record's layout, and the first failed read stops the rest. After the
    // picture reference come 43 bytes: the colour, nine floats and three alphas.
    return KReadKindRef(a_pFile, m_pPicture, CBillboard2d::ClassWord) && KReadValue(a_pFile, m_u32Colour)
           && KReadValue(a_pFile, m_fSizeA) && KReadValue(a_pFile, m_fSizeB) && KReadValue(a_pFile, m_fFadeTime)
           && KReadValue(a_pFile, m_fHoldTime) && KReadValue(a_pFile, m_fMoveTime) && KReadValue(a_pFile, m_afStart[0])
           && KReadValue(a_pFile, m_afStart[1]) && KReadValue(a_pFile, m_afEnd[0]) && KReadValue(a_pFile, m_afEnd[1])
           && KReadValue(a_pFile, m_u8StartAlpha) && KReadValue(a_pFile, m_u8PeakAlpha)
           && KReadValue(a_pFile, m_u8EndAlpha);
}

int CKDisplayPictureCinematicBloc::DeclareSave(int a_iKind)
{
    IKCinematicBloc::DeclareSave(a_iKind);
    if (m_pPicture)
        m_pPicture->DeclareSave(a_iKind);
    return 1;
}

// The speed is a fraction of the full alpha range per second: with a fade time of 2 seconds, going
// from 0 to 255 gives 1.0 and from 0 to 51 gives 0.2.
void CKDisplayPictureCinematicBloc::SetFaderTarget(std::uint8_t a_u8From, std::uint8_t a_u8To)
{
    m_oFader.m_uTarget = AlphaWord(a_u8To);
    // Half the fade time for the way, whichever way the alpha goes: a signed
    // rate would step away from the target and never reach it.
    m_oFader.m_fSpeed = std::fabs(float(int(a_u8To) - int(a_u8From))) / (m_fFadeTime * 0.5f) / 255.0f;
}

// The billboard takes the channels as bytes and the game layer as 0 to 1, and the layer is told
// even when there is no picture.
void CKDisplayPictureCinematicBloc::ApplyColour() const
{
    const float fRed = float(m_u32Colour & 0xFF) / 255.0f;
    const float fGreen = float((m_u32Colour >> 8) & 0xFF) / 255.0f;
    const float fBlue = float((m_u32Colour >> 16) & 0xFF) / 255.0f;
    const float fAlpha = float(m_u32Colour >> 24) / 255.0f;
    if (m_pPicture)
        m_pPicture->SetColour(GfxRGBA{std::uint8_t(m_u32Colour), std::uint8_t(m_u32Colour >> 8),
                                      std::uint8_t(m_u32Colour >> 16), std::uint8_t(m_u32Colour >> 24)});
    const KLegacyGameLayer& rLayer = KGetLegacyGameLayer();
    if (rLayer.m_pfnCinematicPictureColour)
        rLayer.m_pfnCinematicPictureColour(fRed, fGreen, fBlue, fAlpha);
}

void CKDisplayPictureCinematicBloc::PlacePicture() const
{
    if (m_pPicture)
        m_pPicture->SetPosition(m_afPosition);
}

void CKDisplayPictureCinematicBloc::RemovePicture() const
{
    const CManager2d* pManager = KGetManager2d();
    if (CScene2d* pScreen = pManager ? pManager->GetMainScene() : nullptr; pScreen && m_pPicture)
        pScreen->RemoveNode2d(m_pPicture);
    const KLegacyGameLayer& rLayer = KGetLegacyGameLayer();
    if (rLayer.m_pfnCinematicPictureShown)
        rLayer.m_pfnCinematicPictureShown(false);
}

void CKDisplayPictureCinematicBloc::Start()
{
    // A refused activation leaves the picture, the colour and the fader as they were.
    if (!StartActivation())
        return;
    m_u32Flags &= ~FlagFadingDown;
    if (m_pPicture)
        m_pPicture->SetSize(m_fSizeB, m_fSizeA);
    // Only the top byte changes, so the red, green and blue read from the file survive every fade.
    m_u32Colour = (m_u32Colour & 0x00FFFFFFu) | AlphaWord(m_u8StartAlpha);
    m_oFader.m_uCurrent = AlphaWord(m_u8StartAlpha);
    m_oFader.m_fRemainder = 0.0f;
    SetFaderTarget(m_u8StartAlpha, m_u8PeakAlpha);
    m_fHoldElapsed = 0.0f;
    ApplyColour();
    for (int i = 0; i < 2; ++i)
    {
        m_afPosition[i] = m_afStart[i];
        // Going from 0.2 to 0.8 in 3 seconds gives 0.2 per second. A move time of 0 gives an
        // infinite or not-a-number velocity, which MoveStep resolves by landing on the end.
        m_afVelocity[i] = (m_afEnd[i] - m_afStart[i]) / m_fMoveTime;
    }
    PlacePicture();
    const CManager2d* pManager = KGetManager2d();
    // The picture joins the scene only after its size, colour and position are set, so it does not
    // appear with old values.
    if (CScene2d* pScreen = pManager ? pManager->GetMainScene() : nullptr; pScreen && m_pPicture)
        pScreen->AppendNode2d(m_pPicture);
    const KLegacyGameLayer& rLayer = KGetLegacyGameLayer();
    if (rLayer.m_pfnCinematicPictureShown)
        rLayer.m_pfnCinematicPictureShown(true);
    m_u32Flags &= ~FlagHolding;
}

bool CKDisplayPictureCinematicBloc::FadeStep(float a_fStep)
{
    if (HasFlag(FlagHolding))
    {
        // A hold time of 0 still uses this one update before the fade down begins.
        if (m_fHoldTime == 0.0f)
            m_u32Flags = (m_u32Flags | FlagFadingDown) & ~FlagHolding;
        else
        {
            m_fHoldElapsed += a_fStep;
            if (m_fHoldElapsed > m_fHoldTime)
                m_u32Flags = (m_u32Flags | FlagFadingDown) & ~FlagHolding;
        }
    }
    else
    {
        MoveColorTowards(m_oFader, a_fStep);
        const bool bArrived = (m_oFader.m_uCurrent >> 24) == (m_oFader.m_uTarget >> 24);
        // Arrival means the end of the fade only on the way down; the final alpha is applied
        // before reporting it. Later calls, while the move is still going, arrive here again and
        // also return false.
        if (HasFlag(FlagFadingDown) && bArrived)
        {
            m_u32Colour = (m_u32Colour & 0x00FFFFFFu) | (m_oFader.m_uCurrent & 0xFF000000u);
            ApplyColour();
            return false;
        }
        if (!HasFlag(FlagFadingDown) && bArrived)
        {
            m_u32Flags |= FlagHolding;
            // The new target is set now, but the fader does not move until the hold is over,
            // because the holding branch does not step it.
            SetFaderTarget(m_u8PeakAlpha, m_u8EndAlpha);
        }
    }
    m_u32Colour = (m_u32Colour & 0x00FFFFFFu) | (m_oFader.m_uCurrent & 0xFF000000u);
    ApplyColour();
    return true;
}

bool CKDisplayPictureCinematicBloc::MoveStep(float a_fStep)
{
    const float fDx = m_afEnd[0] - m_afPosition[0];
    const float fDy = m_afEnd[1] - m_afPosition[1];
    const float fDistance = std::sqrt(fDx * fDx + fDy * fDy);
    // Not a number (positions from the file) counts as arrived.
    if (!(fDistance >= MoveArrival))
        return false;
    const float fStepX = m_afVelocity[0] * a_fStep;
    const float fStepY = m_afVelocity[1] * a_fStep;
    // A step that reaches or passes the end (or is not a number: a move time
    // of 0) lands on it; the next step finishes.
    if (!(std::sqrt(fStepX * fStepX + fStepY * fStepY) < fDistance))
    {
        m_afPosition[0] = m_afEnd[0];
        m_afPosition[1] = m_afEnd[1];
    }
    else
    {
        m_afPosition[0] += fStepX;
        m_afPosition[1] += fStepY;
    }
    PlacePicture();
    return true;
}

void CKDisplayPictureCinematicBloc::Update(IKTime* a_pTime)
{
    if (!CheckZadudeCut())
        return;
    const float fStep = KCinematicFrameStep(a_pTime);
    // Both results are stored before the test so that each track advances every frame; joining the
    // calls with a logical or would stop the move while the fade goes on.
    const bool bFading = FadeStep(fStep);
    const bool bMoving = HasFlag(FlagMove) && MoveStep(fStep);
    if (bFading || bMoving)
        return;
    if (HasFlag(FlagRemove))
        RemovePicture();
    End();
}

void CKDisplayPictureCinematicBloc::Stop()
{
    m_u32Flags = (m_u32Flags & ~FlagRunning) | FlagDone;
    if (HasFlag(FlagRemove))
        RemovePicture();
    End();
}

// Takes the picture off the screen without ending the bloc, unlike Stop.
void CKDisplayPictureCinematicBloc::Rewind()
{
    if (HasFlag(FlagRemove))
        RemovePicture();
}

// The transition half of CKCinematicScene: the letterbox bars, the
// full-screen fade quad, the end fade of a skipped scene, and the engine bar
// windows that mirror the bars.
#include "Legacy/Cinematics/CKCinematicScene.h"

#include "Legacy/Cinematics/CKCinematicSceneData.h"
#include "Legacy/Cinematics/CKSrvCinematic.h"
#include "Legacy/Cinematics/IKCinematicElement.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Scene/Ui2d/CManager2d.h"
#include "Legacy/Scene/Ui2d/IKBillboard2d.h"
#include "Legacy/Scene/Ui2d/IKNode2d.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"

#include <cfloat>

namespace
{
// The bars reach past both sides: a width of 1.5 centred on 0.5 runs from -0.25 to 1.25.
constexpr float BarWidth = 1.5f;
constexpr float BarCentreX = 0.5f;

// Units per second of a phase that lasts a_fTime seconds; a time at or
// below 0 (or not a number) ends the phase at the next update.
float PhaseSpeed(float a_fAmount, float a_fTime)
{
    // 255 units over 2 seconds give 127.5 per second. FLT_MAX times a frame step of 0 is still 0,
    // where infinity would give not a number.
    return a_fTime > 0.0f ? a_fAmount / a_fTime : FLT_MAX;
}

void PlaceNode(IKNode2d* a_pNode, float a_fX, float a_fY)
{
    if (!a_pNode)
        return;
    const float afPoint[2] = {a_fX, a_fY};
    a_pNode->SetPosition(afPoint);
}

void SizeNode(IKNode2d* a_pNode, float a_fWidth, float a_fHeight)
{
    // The cast gives null for a null node and for a node that is not a billboard, so both are
    // skipped without a separate test.
    if (auto* pBillboard = dynamic_cast<IKBillboard2d*>(a_pNode))
        pBillboard->SetSize(a_fWidth, a_fHeight);
}

void ColourNode(IKNode2d* a_pNode, const std::uint8_t* a_pColour)
{
    if (auto* pBillboard = dynamic_cast<IKBillboard2d*>(a_pNode))
        pBillboard->SetColour(GfxRGBA{a_pColour[0], a_pColour[1], a_pColour[2], a_pColour[3]});
}

bool BarWindowsExist()
{
    // The layer's function pointers may be unset, so the pointer is tested before the call;
    // without it the windows count as absent and the Mirror methods do nothing.
    const KLegacyGameLayer& rLayer = KGetLegacyGameLayer();
    return rLayer.m_pfnCinematicBarsExist && rLayer.m_pfnCinematicBarsExist();
}
} // namespace

void KAttachTo2dRoot(IKNode2d* a_pNode)
{
    CManager2d* pManager = KGetManager2d();
    CScene2d* pRoot = pManager ? pManager->GetMainScene() : nullptr;
    // A node that already has a parent is left where it is, so attaching twice does not append it
    // twice.
    if (a_pNode && pRoot && !a_pNode->GetParent())
        pRoot->AppendNode2d(a_pNode);
}

void KDetachFrom2dRoot(IKNode2d* a_pNode)
{
    // The node leaves whichever parent it has, and one without a parent is ignored, so callers
    // need not know whether it was attached.
    if (a_pNode && a_pNode->GetParent())
        a_pNode->GetParent()->RemoveNode2d(a_pNode);
}

namespace
{
CKSrvCinematic* CineService()
{
    return KGetCinematicService();
}
} // namespace

std::uint8_t CKCinematicScene::FadeStep(IKTime* a_pTime) const
{
    // The step is in alpha units with its fraction dropped: 127.5 per second over 0.02 seconds is
    // 2.55, which gives 2. The negated test also turns not a number into 0, and the cap at 255
    // comes before the cast because converting a float too large for the byte is undefined.
    const float fStep = m_fTransitionSpeed * KCinematicFrameStep(a_pTime);
    if (!(fStep > 0.0f))
        return 0;
    return fStep >= 255.0f ? 255 : std::uint8_t(fStep);
}

void CKCinematicScene::PlaceBarsNear()
{
    if (CKSrvCinematic* pService = CineService())
    {
        // Each centre lies half a bar in from its edge: a size of 0.2 gives 0.1 and 0.9, so the
        // bars cover 0 to 0.2 and 0.8 to 1.
        PlaceNode(pService->m_pTopBar, BarCentreX, m_fBarSize * 0.5f);
        PlaceNode(pService->m_pBottomBar, BarCentreX, 1.0f - m_fBarSize * 0.5f);
        SizeNode(pService->m_pTopBar, BarWidth, m_fBarSize);
        SizeNode(pService->m_pBottomBar, BarWidth, m_fBarSize);
    }
}

void CKCinematicScene::PlaceBarsFar(float a_fOffset)
{
    if (CKSrvCinematic* pService = CineService())
    {
        // Here the top bar takes the edge at 1 and the bottom bar the edge at 0, the reverse of
        // PlaceBarsNear. With a size of 0.2, offset 0 gives centres 0.9 and 0.1, and offset 0.2
        // gives 1.1 and -0.1, just out of the 0 to 1 range.
        PlaceNode(pService->m_pTopBar, BarCentreX, 1.0f - m_fBarSize * 0.5f + a_fOffset);
        PlaceNode(pService->m_pBottomBar, BarCentreX, m_fBarSize * 0.5f - a_fOffset);
        SizeNode(pService->m_pTopBar, BarWidth, m_fBarSize);
        SizeNode(pService->m_pBottomBar, BarWidth, m_fBarSize);
    }
}

void CKCinematicScene::ColourBars()
{
    if (CKSrvCinematic* pService = CineService())
    {
        // The bars and the fade quad share m_au8FadeColour, but each keeps the alpha it was last
        // given until its own colour method runs again.
        ColourNode(pService->m_pTopBar, m_au8FadeColour);
        ColourNode(pService->m_pBottomBar, m_au8FadeColour);
    }
}

void CKCinematicScene::ColourFadeQuad()
{
    if (CKSrvCinematic* pService = CineService())
        ColourNode(pService->m_pFadeQuad, m_au8FadeColour);
}

void CKCinematicScene::MirrorColour() const
{
    const KLegacyGameLayer& rLayer = KGetLegacyGameLayer();
    // The layer takes each channel as 0 to 1, hence the division by 255.
    if (BarWindowsExist() && rLayer.m_pfnCinematicBarsColour)
        rLayer.m_pfnCinematicBarsColour(m_au8FadeColour[0] / 255.0f, m_au8FadeColour[1] / 255.0f,
                                        m_au8FadeColour[2] / 255.0f, m_au8FadeColour[3] / 255.0f);
}

void CKCinematicScene::MirrorSize() const
{
    const KLegacyGameLayer& rLayer = KGetLegacyGameLayer();
    if (BarWindowsExist() && rLayer.m_pfnCinematicBarsSize)
        rLayer.m_pfnCinematicBarsSize(BarWidth, m_fBarSize);
}

void CKCinematicScene::MirrorPosition(float a_fCentre) const
{
    const KLegacyGameLayer& rLayer = KGetLegacyGameLayer();
    if (BarWindowsExist() && rLayer.m_pfnCinematicBarsPlace)
        rLayer.m_pfnCinematicBarsPlace(BarCentreX, a_fCentre);
}

void CKCinematicScene::AttachFadeQuad() const
{
    if (const CKSrvCinematic* pService = CineService())
        KAttachTo2dRoot(pService->m_pFadeQuad);
}

void CKCinematicScene::DetachFadeQuad() const
{
    if (const CKSrvCinematic* pService = CineService())
        KDetachFrom2dRoot(pService->m_pFadeQuad);
}

// Sets only the first state of the opening, by kind: 0 shows the bars at once, 1 fades them in, 2
// slides them in, and the rest fade the full-screen quad away. StepTransition does the movement on
// later updates while the opening bit is set.
void CKCinematicScene::BeginOpening()
{
    CKSrvCinematic* pService = CineService();
    switch (OpeningKind())
    {
    case 0:
        PlaceBarsNear();
        m_au8FadeColour[3] = 255;
        ColourBars();
        if (pService)
            pService->ShowOverlay();
        MirrorColour();
        MirrorSize();
        MirrorPosition(m_fBarSize * 0.5f);
        break;
    case 1:
        // The alpha is zeroed before the bars are coloured and the overlay is shown, so they start
        // out transparent.
        m_au8FadeColour[3] = 0;
        m_u8FadeLevel = 0;
        PlaceBarsNear();
        ColourBars();
        m_fTransitionSpeed = PhaseSpeed(255.0f, m_fOpeningFadeTime);
        if (pService)
            pService->ShowOverlay();
        MirrorColour();
        MirrorSize();
        MirrorPosition(m_fBarSize * 0.5f);
        break;
    case 2:
        m_au8FadeColour[3] = 255;
        // The offset starts at one whole bar size, which puts the bars just outside, and
        // StepTransition brings it down to 0.
        m_fBarOffset = m_fBarSize;
        PlaceBarsFar(m_fBarOffset);
        ColourBars();
        MirrorColour();
        MirrorSize();
        MirrorPosition(m_fBarSize * 0.5f + m_fBarOffset);
        m_fTransitionSpeed = PhaseSpeed(m_fBarSize, m_fOpeningBarTime);
        if (pService)
            pService->ShowOverlay();
        break;
    default:
        PlaceBarsNear();
        m_au8FadeColour[3] = 255;
        m_u8FadeLevel = 255;
        // The bars get alpha 255 here and keep it, because the later steps of this kind send the
        // falling alpha to the quad alone.
        ColourBars();
        ColourFadeQuad();
        MirrorColour();
        MirrorSize();
        MirrorPosition(m_fBarSize * 0.5f);
        // 510 is twice the alpha range, so this fade takes half of m_fEndFadeTime: a time of 1
        // second gives 510 per second and 255 is used up in 0.5 seconds.
        m_fTransitionSpeed = PhaseSpeed(510.0f, m_fEndFadeTime);
        AttachFadeQuad();
        if (pService)
            pService->ShowOverlay();
        break;
    }
    m_u8Transition |= TransitionOpening;
}

// Mirrors BeginOpening: it sets the start of the closing and its speed, and StepTransition runs it
// and ends the scene through EndAfterClosing. Kind 0 sets no speed because its first step ends it.
void CKCinematicScene::BeginClosing()
{
    switch (ClosingKind())
    {
    case 0:
        PlaceBarsNear();
        ColourBars();
        MirrorColour();
        MirrorSize();
        MirrorPosition(m_fBarSize * 0.5f);
        break;
    case 1:
        m_u8FadeLevel = 255;
        m_au8FadeColour[3] = 255;
        PlaceBarsNear();
        ColourBars();
        MirrorColour();
        MirrorSize();
        MirrorPosition(m_fBarSize * 0.5f);
        m_fTransitionSpeed = PhaseSpeed(255.0f, m_fClosingFadeTime);
        break;
    case 2:
        m_au8FadeColour[3] = 255;
        // The slide out starts with the bars fully in view and grows the offset to one bar size.
        m_fBarOffset = 0.0f;
        PlaceBarsFar(0.0f);
        ColourBars();
        MirrorColour();
        MirrorSize();
        MirrorPosition(m_fBarSize * 0.5f);
        m_fTransitionSpeed = PhaseSpeed(m_fBarSize, m_fClosingBarTime);
        break;
    default:
        // The quad starts transparent and rises to full colour over half of m_fEndFadeTime; the
        // bars are not touched.
        m_au8FadeColour[3] = 0;
        m_u8FadeLevel = 0;
        ColourFadeQuad();
        MirrorColour();
        m_fTransitionSpeed = PhaseSpeed(510.0f, m_fEndFadeTime);
        AttachFadeQuad();
        break;
    }
    m_u8Transition |= TransitionClosing;
}

void CKCinematicScene::StepTransition(IKTime* a_pTime)
{
    const float fDt = KCinematicFrameStep(a_pTime);
    // The opening is handled first and returns, so a closing that is already flagged waits until
    // the opening bit is cleared.
    if (m_u8Transition & TransitionOpening)
    {
        const std::uint8_t uStep = FadeStep(a_pTime);
        switch (OpeningKind())
        {
        case 0: m_u8Transition &= std::uint8_t(~TransitionOpening); break;
        case 1:
            // The sum is compared as an int: 250 plus 10 is 260 and ends at 255, where a byte
            // would wrap to 4.
            if (int(m_u8FadeLevel) + uStep >= 255)
            {
                m_u8FadeLevel = 255;
                m_u8Transition &= std::uint8_t(~TransitionOpening);
            }
            else
                m_u8FadeLevel = std::uint8_t(m_u8FadeLevel + uStep);
            m_au8FadeColour[3] = m_u8FadeLevel;
            ColourBars();
            MirrorColour();
            MirrorPosition(m_fBarSize * 0.5f);
            break;
        case 2:
            m_fBarOffset -= m_fTransitionSpeed * fDt;
            // The negated test also ends the slide when the offset is not a number, so the opening
            // cannot hang on it.
            if (!(m_fBarOffset > 0.0f))
            {
                m_fBarOffset = 0.0f;
                m_u8Transition &= std::uint8_t(~TransitionOpening);
            }
            PlaceBarsFar(m_fBarOffset);
            MirrorPosition(m_fBarSize * 0.5f + m_fBarOffset);
            break;
        default:
            if (int(m_u8FadeLevel) - uStep <= 0)
            {
                m_u8FadeLevel = 0;
                m_u8Transition &= std::uint8_t(~TransitionOpening);
            }
            else
                m_u8FadeLevel = std::uint8_t(m_u8FadeLevel - uStep);
            m_au8FadeColour[3] = m_u8FadeLevel;
            ColourFadeQuad();
            break;
        }
        return;
    }
    if (!(m_u8Transition & TransitionClosing))
        return;
    const std::uint8_t uStep = FadeStep(a_pTime);
    switch (ClosingKind())
    {
    case 0: EndAfterClosing(0); break;
    case 1:
        if (int(m_u8FadeLevel) - uStep <= 0)
        {
            // The bars are sent alpha 0 before the level is reset, so the reset does not bring
            // them back into view.
            m_au8FadeColour[3] = 0;
            ColourBars();
            MirrorColour();
            // Ready for the next play.
            m_u8FadeLevel = 255;
            EndAfterClosing(1);
            return;
        }
        m_u8FadeLevel = std::uint8_t(m_u8FadeLevel - uStep);
        m_au8FadeColour[3] = m_u8FadeLevel;
        ColourBars();
        MirrorColour();
        break;
    case 2:
        m_fBarOffset += m_fTransitionSpeed * fDt;
        // With a size of 0.2 and a time of 0.5 seconds the speed is 0.4 per second, so a 0.02
        // second frame adds 0.008. On arrival the offset is reset without placing the bars again.
        if (!(m_fBarOffset < m_fBarSize))
        {
            m_fBarOffset = 0.0f;
            EndAfterClosing(2);
            return;
        }
        PlaceBarsFar(m_fBarOffset);
        MirrorPosition(m_fBarSize * 0.5f + m_fBarOffset);
        break;
    default:
        if (int(m_u8FadeLevel) + uStep >= 255)
        {
            m_u8FadeLevel = 255;
            m_au8FadeColour[3] = 255;
            ColourFadeQuad();
            MirrorColour();
            EndAfterClosing(3);
            return;
        }
        m_u8FadeLevel = std::uint8_t(m_u8FadeLevel + uStep);
        m_au8FadeColour[3] = m_u8FadeLevel;
        ColourFadeQuad();
        MirrorColour();
        break;
    }
}

// The running flags are cleared before the end event, so whatever reacts to it finds the scene no
// longer running. Whether to hide the overlay is also decided beforehand, so the event cannot
// change that. Kind 0 hides it before the event, the other kinds after it.
void CKCinematicScene::EndAfterClosing(int a_iKind)
{
    m_u16Flags &= std::uint16_t(~(FlagEmptied | FlagRunning));
    CKSrvCinematic* pService = CineService();
    const bool bHide = !(m_u16Flags & FlagKeepBars) && pService;
    if (bHide && a_iKind == 0)
        pService->HideOverlay();
    RaiseEndEvent();
    if (bHide && a_iKind != 0)
        pService->HideOverlay();
}

void CKCinematicScene::BeginEndFade()
{
    m_au8FadeColour[3] = 0;
    m_u8FadeLevel = 0;
    ColourFadeQuad();
    MirrorColour();
    // True for a time of 0 or not a number: the scene then ends at once with no fade. A negative
    // time passes on to PhaseSpeed, which gives FLT_MAX, so each half takes a single step.
    if (!(m_fEndFadeTime > 0.0f) && !(m_fEndFadeTime < 0.0f))
    {
        CompleteEnd();
        m_u8Transition &= std::uint8_t(~TransitionEndFade);
        return;
    }
    // The whole fade covers 255 up and 255 back: a time of 2 seconds gives 255 per second, one
    // second each way.
    m_fTransitionSpeed = PhaseSpeed(510.0f, m_fEndFadeTime);
    m_u16Flags &= std::uint16_t(~FlagFadingBack);
    AttachFadeQuad();
    m_u8Transition |= TransitionEndFade;
}

// Two halves told apart by FlagFadingBack: the level climbs to 255, the scene's end is carried out
// in that one step, then the level falls to 0. The running flags stay set until the fall is over,
// well after the end event.
void CKCinematicScene::StepEndFade(IKTime* a_pTime)
{
    const std::uint8_t uStep = FadeStep(a_pTime);
    if (!(m_u16Flags & FlagFadingBack))
    {
        if (int(m_u8FadeLevel) + uStep > 254)
        {
            m_u8FadeLevel = 255;
            m_u16Flags |= FlagFadingBack;
            // At full colour: the scene's end happens behind it.
            if (CKSrvCinematic* pService = CineService())
                pService->HideOverlay();
            // Taken actors go to their markers before the end event and before TakeActors(false),
            // the same order as in CompleteEnd.
            for (CKCinematicSceneData* pActor : m_vActors)
                if (pActor && (pActor->m_u8ActorFlags & CKCinematicSceneData::ActorTaken))
                    pActor->PlaceOnMarker();
            RaiseEndEvent();
            TakeActors(false);
            TakeGroups(false);
            // The camera is given back only when the scene asks for it, is not light and has a
            // saved context or camera to return to.
            if ((m_u16Flags & FlagGiveCameraBack) && !IsLight() && (m_pSavedContext || m_pSavedCamera))
                GiveCameraBack(true);
            if (CKSrvCamera* pCamera = KGetCameraService())
                pCamera->SetFlag(CKSrvCamera::FlagSectors, true);
        }
        else
            m_u8FadeLevel = std::uint8_t(m_u8FadeLevel + uStep);
    }
    else if (uStep < m_u8FadeLevel)
        m_u8FadeLevel = std::uint8_t(m_u8FadeLevel - uStep);
    else
    {
        m_u8FadeLevel = 0;
        m_u8Transition &= std::uint8_t(~TransitionsRunning);
        m_u16Flags &= std::uint16_t(~(FlagEmptied | FlagRunning));
        DetachFadeQuad();
    }
    // Shared by both halves, so the turning point sends 255 and the last step sends 0.
    m_au8FadeColour[3] = m_u8FadeLevel;
    ColourFadeQuad();
    MirrorColour();
}

// The end without a fade: the same work as the turning point of StepEndFade, followed at once by
// the clean-up that StepEndFade leaves to its last step. Unlike EndAfterClosing, it clears the
// running flags after the end event.
void CKCinematicScene::CompleteEnd()
{
    for (CKCinematicSceneData* pActor : m_vActors)
        if (pActor && (pActor->m_u8ActorFlags & CKCinematicSceneData::ActorTaken))
            pActor->PlaceOnMarker();
    RaiseEndEvent();
    TakeActors(false);
    TakeGroups(false);
    m_u8Transition &= std::uint8_t(~TransitionsRunning);
    m_u16Flags &= std::uint16_t(~(FlagEmptied | FlagRunning));
    if ((m_u16Flags & FlagGiveCameraBack) && !IsLight() && (m_pSavedContext || m_pSavedCamera))
        GiveCameraBack(true);
    if (CKSrvCamera* pCamera = KGetCameraService())
        pCamera->SetFlag(CKSrvCamera::FlagSectors, true);
    // An opening or closing may have attached the quad; without a parent this does nothing.
    DetachFadeQuad();
}

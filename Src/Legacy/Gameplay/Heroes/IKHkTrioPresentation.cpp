/*
 * Turns the state of one trio hero into what is seen, heard and felt: prop parenting, effects,
 * trail strips, sounds and pad vibration. The functions read the clip index, fight phase, air
 * state and flag words, while a KLook supplies the props, anchors and effects to work on.
 * PlacePropsOf writes the shown flags from which UpdateEffectsOf picks a prop, and UpdateEffectsOf
 * in turn drives the trail strips and, except for hero index 2, the pad. UpdateSoundsOf consumes
 * one-shot flags, one of which the pad code also reads, so effects have to be updated before
 * sounds in a frame.
 */
#include "Legacy/Gameplay/Heroes/IKHkTrio.h"

#include "Kernel/Math/oRandom.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Gameplay/Enemies/KEnemySupport.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/KTrioFx.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/Effects/CTrailNodeFx.h"
#include "Legacy/Scene/KNodeHelpers.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"
#include "Legacy/Services/Sound/CKSoundManager.h"
#include "Legacy/Services/Sound/CSSoundObject.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr std::uint32_t Bit(int a_iBit)
{
    return 1u << a_iBit;
}

CKSoundManager* LookSounds()
{
    return KFindInPages<CKSoundManager>(&CKYellowPages::GetSoundModule);
}

// The bridge pointer is part of the test, so callers may dereference m_pInputBridge once this has
// returned true.
bool LookPadOn()
{
    const auto* pManager = dynamic_cast<const CKTorvikGameManager*>(KMecaGameManager());
    return pManager && pManager->GetGameFlag(CKTorvikGameManager::FlagVibration)
           && KGetLegacyGameLayer().m_pInputBridge;
}

bool InList(std::uint32_t a_uValue, std::initializer_list<std::uint32_t> a_oList)
{
    return std::find(a_oList.begin(), a_oList.end(), a_uValue) != a_oList.end();
}

// The local matrix of a leaf back to identity at the origin.
void LookIdentity(CSGLeaf* a_pLeaf)
{
    GfxMatrix m{};
    m.m_vRight = {1.0f, 0.0f, 0.0f};
    m.m_vUp = {0.0f, 1.0f, 0.0f};
    m.m_vAt = {0.0f, 0.0f, 1.0f};
    m.m_uFlags = GfxMatrixNormal | GfxMatrixOrthogonal;
    SetNodeMatrix(a_pLeaf, m);
}

// A leaf hung under another parent: out of its own first.
void LookReparent(CSGLeaf* a_pProp, CSGBranch* a_pParent)
{
    if (a_pProp->m_pParent)
        a_pProp->m_pParent->RemoveChild(a_pProp);
    if (a_pParent)
        a_pParent->AddChild(a_pProp);
}

// The low two bits of a prop's flag word; PlacePropsOf clears them as a pair before it writes 2 or
// 3.
constexpr std::uint16_t PropModeBits = 0x3;
} // namespace

// ------------------------------------------------------------------ sounds

void IKHkTrio::PlayHeroSound(int a_iEntry, float a_fLevel)
{
    // No dictionary or a negative entry gives a null sound, and the call then does nothing, so
    // callers need not check first.
    CSSoundObject* pSound = m_pSoundDict && a_iEntry >= 0 ? m_pSoundDict->GetObject(std::uint32_t(a_iEntry)) : nullptr;
    CKSoundManager* pManager = LookSounds();
    if (pSound && pManager)
        pManager->PlaySound(pSound, false, 0.0f, false, a_fLevel);
}

// The fight bit is raised even when no sound or manager was found. It records that the loop was
// requested, so callers that test it do not ask again every frame. They clear it themselves after
// StopHeroSound.
void IKHkTrio::LoopHeroSound(int a_iEntry, float a_fLevel, std::uint32_t a_uFightBit)
{
    CSSoundObject* pSound = m_pSoundDict && a_iEntry >= 0 ? m_pSoundDict->GetObject(std::uint32_t(a_iEntry)) : nullptr;
    CKSoundManager* pManager = LookSounds();
    if (pSound && pManager)
        pManager->PlaySound(pSound, true, 0.0f, false, a_fLevel);
    m_u32Fight |= a_uFightBit;
}

void IKHkTrio::StopHeroSound(int a_iEntry)
{
    CSSoundObject* pSound = m_pSoundDict && a_iEntry >= 0 ? m_pSoundDict->GetObject(std::uint32_t(a_iEntry)) : nullptr;
    CKSoundManager* pManager = LookSounds();
    if (pSound && pManager)
        pManager->StopSound(pSound);
}

void IKHkTrio::SetHeroSoundLevel(int a_iEntry, float a_fLevel)
{
    CSSoundObject* pSound = m_pSoundDict && a_iEntry >= 0 ? m_pSoundDict->GetObject(std::uint32_t(a_iEntry)) : nullptr;
    CKSoundManager* pManager = LookSounds();
    if (pSound && pManager)
        pManager->SetVolume(pSound, a_fLevel);
}

bool IKHkTrio::IsHeroSoundPlaying(int a_iEntry) const
{
    const CSSoundObject* pSound =
        m_pSoundDict && a_iEntry >= 0 ? m_pSoundDict->GetObject(std::uint32_t(a_iEntry)) : nullptr;
    // A suspended sound counts as playing, so a caller that waits for silence does not start it a
    // second time during a pause.
    return pSound && (pSound->m_uFlags & (CSSoundObject::FlagPlaying | CSSoundObject::FlagSuspended));
}

// --------------------------------------------------------------------- pad

void IKHkTrio::PulsePad(int a_iMotor, int a_iStrength, float a_fSeconds)
{
    // Strengths run from 0 to 255 and are scaled to 0..1: 255 gives 1.0, 168 about 0.66, and
    // values outside the range are clamped first.
    if (LookPadOn())
        KGetLegacyGameLayer().m_pInputBridge->QueueVibration(a_iMotor, a_fSeconds,
                                                             float(std::clamp(a_iStrength, 0, 255)) / 255.0f);
}

// Passes -1 in place of a duration, unlike the timed PulsePad. UpdatePadVibration pairs it with
// StopPad when the phase moves on.
void IKHkTrio::HoldPad(int a_iMotor, int a_iStrength)
{
    if (LookPadOn())
        KGetLegacyGameLayer().m_pInputBridge->QueueVibration(a_iMotor, -1.0f,
                                                             float(std::clamp(a_iStrength, 0, 255)) / 255.0f);
}

void IKHkTrio::StopPad()
{
    if (LookPadOn())
        KGetLegacyGameLayer().m_pInputBridge->DropVibration();
}

// -------------------------------------------------------------------- clip

bool IKHkTrio::ClipPassesHalf() const
{
    const float fLength = CurrentLength();
    // A clip without length has no middle; this also keeps a zero divisor out of fmod.
    if (!(fLength > 0.0f))
        return false;
    const float t = std::fmod(CurrentTime(), fLength), dt = FrameDelta();
    // True in the frame whose step crosses the middle. With length 1.0, time 0.48 and delta 0.03,
    // 0.48 lies below 0.5 and 0.51 above it; the next frame starts at 0.51 and answers false.
    return t < fLength * 0.5f && t + dt > fLength * 0.5f;
}

bool IKHkTrio::ClipEnds() const
{
    const float fLength = CurrentLength();
    const float t = fLength > 0.0f ? std::fmod(CurrentTime(), fLength) : CurrentTime();
    return fLength <= t + FrameDelta();
}

// ------------------------------------------------------------------- props

void IKHkTrio::PlacePropsOf(const KLook& a_rLook)
{
    // Both shown flags are dereferenced below, so a look that lacks either one is left alone.
    if (!a_rLook.m_apShown[0] || !a_rLook.m_apShown[1])
        return;
    const int q = GetFightPhase();
    const std::uint32_t c = m_u32AnimIndex;
    const bool bFirst = GetHeroIndex() == 0;
    // Clearing the flag before the loop makes uWas read 0 there. A prop that is shown again in
    // this pass then counts as newly shown, and its volume and mode bits are written once more. In
    // the air this concerns the first prop, on the ground the second.
    if (q == 1 && ((m_u32Fight >> 22) & 0x3Fu) == 0)
        *a_rLook.m_apShown[GetAirState() != 0 ? 0 : 1] = 0;
    for (int i = 0; i < 2; ++i)
    {
        auto* pProp = dynamic_cast<CSGLeaf*>(a_rLook.m_apProp[i]);
        std::uint8_t& rShown = *a_rLook.m_apShown[i];
        // The old value has to be saved before the reset, since the change test at the end of the
        // loop compares against it.
        const std::uint8_t uWas = rShown;
        rShown = 0;
        // The parent: a node of the hero (its own anchors count as such),
        // or the point the held target answers.
        IKBaseClass* pParent = a_rLook.m_apAnchor[i];
        // Stays true for a hidden prop too, which therefore returns to the hero's anchor.
        bool bOwnAnchor = true;
        bool bAsk = false;
        if (i == 0)
        {
            // The clip is tested before the flag and the phases, so a listed clip keeps the prop
            // on the hero's anchor even while bit 14 is set. Clip 48 is in the lists of both props
            // and shows them together.
            if (InList(c, {43, 46, 48, 55}) || (bFirst && c == 53))
                rShown = 1;
            else if (m_u32Fight & Bit(14))
            {
                pParent = a_rLook.m_pHoldAnchorA;
                bOwnAnchor = false;
                rShown = 1;
            }
            else if (q == 12)
                bAsk = true;
            else if (q == 35 || q == 38)
            {
                // The whirl: the prop stands at the whirl point under the
                // sector root.
                if (pProp)
                    SetNodeMatrixPosition(pProp, {m_oWhirl.m_vPoint.x, m_oWhirl.m_vPoint.y, m_oWhirl.m_vPoint.z});
                pParent = KMecaSceneRoot();
                bOwnAnchor = false;
                rShown = 1;
            }
        }
        else if (InList(c, {42, 44, 47, 48}))
            rShown = 1;
        else if (c == 53)
        {
            pParent = a_rLook.m_pClipAnchorB;
            rShown = 1;
        }
        else if (q == 12)
            bAsk = true;
        if (bAsk)
        {
            // The prop counts as shown even if the target gives no answer below; it then stays
            // under its present parent.
            bOwnAnchor = false;
            rShown = 1;
        }
        if (!pProp)
            continue;
        if (bAsk)
        {
            CSAttachPoint oAnswer;
            // The message id depends on the prop, and a return of 0 is taken as an answer. A node
            // that is already the parent is skipped, so the prop is not detached and attached
            // again every frame while held.
            if (m_pTarget && m_pTarget->OnMessage(i == 0 ? 0x4C09 : 0x4C19, &oAnswer) == 0 && oAnswer.m_pNode &&
                oAnswer.m_pNode != pProp->m_pParent)
            {
                if (pProp->m_pParent)
                    pProp->m_pParent->RemoveChild(pProp);
                oAnswer.Attach(pProp);
            }
        }
        else if (auto* pBranch = dynamic_cast<CSGBranch*>(pParent); pBranch && pBranch != pProp->m_pParent)
        {
            // The local matrix was relative to the former parent; without the reset the prop would
            // carry that offset over to the new one.
            LookReparent(pProp, pBranch);
            LookIdentity(pProp);
        }
        if (rShown != uWas)
        {
            // Volume and mode bits are written only when visibility changes. Mode 3 goes with the
            // hero's own anchor, mode 2 with any other parent.
            KMecaSwitchVolume(KMecaPieceVolume(pProp), rShown != 0);
            pProp->m_uFlags = std::uint16_t((pProp->m_uFlags & ~PropModeBits) | (bOwnAnchor ? 3u : 2u));
        }
        // Runs on every pass and after the change test, so while this input bit is set it
        // overrides the mode just written.
        if (m_u32Input & Bit(21))
            pProp->m_uFlags &= std::uint16_t(~PropModeBits);
    }
}

// ----------------------------------------------------------------- effects

void IKHkTrio::UpdateEffectsOf(const KLook& a_rLook)
{
    const int iHero = GetHeroIndex();
    const bool bDog = iHero == 2;
    const int q = GetFightPhase();
    const int iMode = GetControlMode();
    const bool bDeep = (m_u32Fight & Bit(2)) != 0;
    const std::uint32_t c = m_u32AnimIndex;
    const auto Fx = [&](int a_i) { return LookFx(a_rLook, a_i); };
    IKBaseClass* pProp = nullptr;
    // The second prop wins when it is shown; otherwise the first is taken, whether shown or not.
    // Without a shown flag pProp stays null.
    if (a_rLook.m_apShown[1])
        pProp = *a_rLook.m_apShown[1] ? a_rLook.m_apProp[1] : a_rLook.m_apProp[0];
    const bool bActionRing = (m_u32Action & (Bit(28) | Bit(29))) != 0;
    IKBaseClass* pRing = m_pGroup ? m_pGroup->m_pRingSphere : nullptr;

    // 1-2: the hero's own effect node.
    const bool bFast = GetSpeedClass() == 4 || (bDog && q == 40);
    const bool bModeOk = bDog ? iMode == 1 : (iMode == 0 || iMode == 1);
    KTrioShowFx(m_pFxNode, bFast && GetAirState() == 0 && bModeOk && !bDeep);
    // The check for a running effect keeps this from starting again the node that the line above
    // may just have shown.
    if ((m_u32Air & Bit(20)) && !KTrioIsFxOn(m_pFxNode) && !bDeep)
        KTrioStartFx(m_pFxNode);
    // 3: a strike.
    if (m_u32Move & Bit(11))
    {
        // Hero 2 starts its strike effects where they are; for the others both are moved to the
        // active prop first.
        if (bDog)
            for (int i = 0; i < 2; ++i)
                KTrioStartFx(Fx(i));
        else
            for (int i = 0; i < 2; ++i)
            {
                KTrioPlaceFxAtNode(Fx(i), pProp);
                KTrioStartFx(Fx(i));
            }
    }
    if (bDog)
    {
        UpdateTrailStrips();
        return;
    }
    // 4: the shock ring of an action.
    if (bActionRing)
    {
        KTrioPlaceFxAtNode(Fx(1), pRing);
        KTrioStartFx(Fx(1));
    }
    // 5.
    if (m_u32Input & Bit(21))
    {
        if (iHero == 0)
        {
            // The effect goes to the first prop if it is shown, else to the second. This is the
            // reverse of the preference used for pProp.
            const bool bA = a_rLook.m_apShown[0] && *a_rLook.m_apShown[0];
            KTrioPlaceFxAtNode(Fx(7), bA ? a_rLook.m_apProp[0] : a_rLook.m_apProp[1]);
            KTrioStartFx(Fx(7));
        }
        else
        {
            KTrioPlaceFxAtNode(Fx(10), a_rLook.m_apProp[1]);
            KTrioStartFx(Fx(10));
        }
    }
    // 6.
    if (q >= 21 && q <= 27 && q != 24)
        KTrioRestartFx(Fx(2));
    else
        KTrioStopFx(Fx(2));
    // 7.
    if (m_oFightStates.m_uCurrent == 8 && (m_u32Air & Bit(20)))
    {
        // Only effect 3 is moved to the hero's position; 4 and 5 are started without being placed
        // here.
        KTrioPlaceFxAt(Fx(3), m_vPosition);
        for (int i = 3; i <= 5; ++i)
            KTrioStartFx(Fx(i));
    }
    // 8.
    if (bActionRing)
    {
        KTrioPlaceFxAtNode(Fx(3), pRing);
        KTrioStartFx(Fx(3));
    }
    // 9: the second hero's slide sides; the first hero's phase 30.
    if (iHero == 1)
    {
        const bool bShown = (iMode == 6 || iMode == 7) && GetAirState() == 0 && !m_bNoImpactEffect;
        KTrioShowFx(Fx(6), bShown);
        bool b7 = false, b8 = false;
        if (bShown)
        {
            // Bits 23 and 24 each select one side. With neither set, a value of 2 in bits 25-26
            // turns on both: b7 and b8 each see the other's bit clear and bBraking true. With only
            // bit 23 set, b7 is true and b8 false, braking or not.
            const bool b23 = (m_u32Move & Bit(23)) != 0, b24 = (m_u32Move & Bit(24)) != 0;
            const bool bBraking = ((m_u32Move >> 25) & 3u) == 2;
            b7 = b23 || (!b24 && bBraking);
            b8 = b24 || (!b23 && bBraking);
        }
        b7 ? KTrioRestartFx(Fx(7)) : KTrioStopFx(Fx(7));
        b8 ? KTrioRestartFx(Fx(8)) : KTrioStopFx(Fx(8));
    }
    else
        q == 30 ? KTrioRestartFx(Fx(8)) : KTrioStopFx(Fx(8));
    // 10.
    if (m_u32Misc & Bit(3))
    {
        const int i = iHero == 0 ? 9 : 11;
        KTrioPlaceFxAtNode(Fx(i), pProp);
        KTrioStartFx(Fx(i));
    }
    // 11: the steps.
    const bool bStepping = std::find(a_rLook.m_puStepClips, a_rLook.m_puStepClips + a_rLook.m_iStepClipCount, c) !=
                           a_rLook.m_puStepClips + a_rLook.m_iStepClipCount;
    if (!bDeep && GetAirState() == 0 && bStepping)
    {
        if (ClipPassesHalf())
        {
            // One step falls at the middle of the clip and the other at its end, each at its own
            // anchor. Bit 6 passes the step on to UpdateSoundsOf, which plays entry 24 for it
            // unless the hero is a follower.
            KTrioPlaceFxAtNode(a_rLook.m_pStepFx, a_rLook.m_apStepAnchor[0]);
            KTrioStartFx(a_rLook.m_pStepFx);
            m_u32Misc |= Bit(6);
        }
        // The same look-ahead as ClipEnds but with a strict comparison, so landing exactly on the
        // clip length does not count: 0.78 + 0.03 passes a length of 0.8.
        const float fLength = CurrentLength();
        const float t = fLength > 0.0f ? std::fmod(CurrentTime(), fLength) : CurrentTime();
        if (t + FrameDelta() > fLength)
        {
            KTrioPlaceFxAtNode(a_rLook.m_pStepFx, a_rLook.m_apStepAnchor[1]);
            KTrioStartFx(a_rLook.m_pStepFx);
            m_u32Misc |= Bit(6);
        }
    }
    // 12.
    if (c == 54)
        KTrioStartFx(Fx(iHero == 0 ? 6 : 9));
    // 13-14.
    UpdateTrailStrips();
    UpdatePadVibration(a_rLook);
}

// Derives the strips afresh from clip, phase and flags on each call. While misc bit 5 is clear it
// returns early and the strips keep their last state.
void IKHkTrio::UpdateTrailStrips()
{
    auto* pTrail = dynamic_cast<CTrailNodeFx*>(m_pFxSet);
    if (!pTrail || !(m_u32Misc & Bit(5)))
        return;
    const std::uint32_t c = m_u32AnimIndex;
    const int q = GetFightPhase();
    // Five slots cover the largest strip count set below; a hero given more strips needs a larger
    // array.
    bool abOn[5] = {};
    int iStrips = 0;
    switch (GetHeroIndex())
    {
    case 0:
        iStrips = 5;
        abOn[0] = InList(c, {43, 46, 48});
        // The same clips that show the second prop in PlacePropsOf; the two lists have to be
        // changed together if strip and prop are to stay in step.
        abOn[1] = InList(c, {42, 44, 47, 48});
        abOn[2] = c == 53;
        abOn[3] = InList(c, {55, 57, 58, 63, 64, 65, 67, 68, 69, 97, 98}) || (!IsFollower() && (m_u32Move & Bit(2)));
        abOn[4] = InList(c, {51, 60});
        break;
    case 1:
        iStrips = 4;
        abOn[0] = InList(c, {43, 46, 48});
        abOn[1] = InList(c, {42, 44, 47, 48});
        abOn[2] = InList(c, {4, 55, 57, 58, 63, 64, 65});
        abOn[3] = InList(c, {51, 60});
        break;
    default:
        iStrips = 1;
        abOn[0] = c == 4 || q == 40 || q == 42;
        break;
    }
    for (int i = 0; i < iStrips; ++i)
        pTrail->SetStripEmitting(std::uint8_t(i), abOn[i], false);
}

void IKHkTrio::UpdatePadVibration(const KLook& a_rLook)
{
    const int iHero = GetHeroIndex();
    const int q = GetFightPhase();
    // Comes before the follower test, so this pulse is also sent for a hero that is not leading.
    if (m_u32Fight & Bit(10))
        PulsePad(0, 255, 0.1f);
    if (IsFollower())
    {
        // The phase is recorded even though nothing else is done. Otherwise a follower that takes
        // the lead would compare against an old phase and react to a change that happened long
        // before.
        m_u8LookPhase = std::uint8_t(q);
        return;
    }
    if (m_u32Action & (Bit(28) | Bit(29)))
        PulsePad(1, 168, 0.1f);
    if (m_oFightStates.m_uCurrent == 8 && (m_u32Air & Bit(20)))
        PulsePad(1, 255, 0.1f);
    // Holding and stopping happen only on a phase change, whereas the ramp further down is renewed
    // on each call.
    if (q != m_u8LookPhase)
    {
        std::uint32_t& rHeld = *a_rLook.m_puHeldFlags;
        if (q == 35 || q == 38)
        {
            // The held bit remembers that this hero started a hold, so that leaving the whirl by
            // any other phase still ends it.
            HoldPad(0, 192);
            rHeld |= a_rLook.m_uHeldBit;
        }
        else if (q == 36 || q == 39)
            StopPad();
        else if (q != 34 && q != 37)
        {
            if (iHero == 0 && q == 30)
                PulsePad(1, 192, 0.1f);
            // Reached for phases outside 34 to 39. Without the held bit StopPad would be called on
            // every ordinary phase change and cut short unrelated pulses.
            if (rHeld & a_rLook.m_uHeldBit)
            {
                StopPad();
                rHeld &= ~a_rLook.m_uHeldBit;
            }
        }
    }
    m_u8LookPhase = std::uint8_t(q);
    if ((q == 34 || q == 37) && m_pGroup && m_pGroup->m_afFollowTuning[0] > 0.0f)
    {
        // Strength grows linearly to 192 over the tuning time. With a tuning of 2 seconds, one
        // second gives 96 and two give 192; from there it rises on to the clamp at 255. The finite
        // check protects the conversion to int, and the very short pulse relies on being renewed.
        const float f = (Now() - m_fPhaseStartTime) * 192.0f / m_pGroup->m_afFollowTuning[0];
        PulsePad(1, std::isfinite(f) ? int(std::clamp(f, 0.0f, 255.0f)) : 0, 0.01f);
    }
    if (iHero == 0 && (m_u32Action & Bit(21)))
        PulsePad(1, 192, 0.1f);
}

// Switches everything off whatever the clip or phase. The strips are turned off here even when
// misc bit 5 is clear, a case in which UpdateTrailStrips would leave them untouched.
void IKHkTrio::StopEffectsOf(const KLook& a_rLook, int a_iStrips)
{
    KTrioStopFx(m_pFxNode);
    for (int i = 0; i < a_rLook.m_iFxCount; ++i)
        KTrioStopFx(a_rLook.m_apFx[i]);
    if (auto* pTrail = dynamic_cast<CTrailNodeFx*>(m_pFxSet))
        for (int i = 0; i < a_iStrips; ++i)
            pTrail->SetStripEmitting(std::uint8_t(i), false, false);
    // Hero 2 leaves UpdateEffectsOf before the pad code, so it has no vibration of its own to end
    // and must not drop one queued for another hero.
    if (GetHeroIndex() != 2)
        StopPad();
}

// ------------------------------------------------------------------ sounds

void IKHkTrio::SwitchEngineFx(int a_iAirWas, int a_iAir, int a_iPhaseWas, int a_iPhase)
{
    if (!m_pEngineCpnt)
        return;
    // Phases 1 to 3 share engine effect 0. Going from 1 to 2 switches it on again, going from 2 to
    // 0 switches it off, and staying in 2 does nothing.
    const auto Blow = [](int a_i) { return a_i >= 1 && a_i <= 3; };
    if (a_iPhase != a_iPhaseWas && Blow(a_iPhase))
        KHeroFx(m_pEngineCpnt, 0, true);
    else if (Blow(a_iPhaseWas) && !Blow(a_iPhase))
        KHeroFx(m_pEngineCpnt, 0, false);
    // Compares ground against air only, so a change between two air states, such as 1 to 2, leaves
    // effect 1 as it is.
    if ((a_iAirWas == 0) != (a_iAir == 0))
        KHeroFx(m_pEngineCpnt, 1, a_iAir != 0);
    if (a_iAirWas != 0 && a_iAir == 0)
        KHeroFx(m_pEngineCpnt, 2, true);
}

void IKHkTrio::UpdateSoundsOf()
{
    const int iHero = GetHeroIndex();
    const bool bFirst = iHero == 0, bDog = iHero == 2;
    const int iAir = GetAirState();
    const int q = GetFightPhase();
    const std::uint32_t c = m_u32AnimIndex;
    const int iMode = GetControlMode();
    // Both changes have to be worked out, and the old values handed to SwitchEngineFx, before the
    // stored state is overwritten below; afterwards old and new would be equal.
    const bool bAirChanged = iAir != m_u8SoundAirState;
    const bool bPhaseChanged = q != m_u8SoundPhase;
    SwitchEngineFx(m_u8SoundAirState, iAir, m_u8SoundPhase, q);
    m_u8SoundAirState = std::uint8_t(iAir);
    m_u8SoundPhase = std::uint8_t(q);

    // 1-2: air changes.
    const bool bAirRule = bFirst ? iAir < 4 : bDog ? (m_u32Air & Bit(17)) != 0 : iMode != 6;
    if (bAirChanged && bAirRule)
    {
        // Landing is silent while fight bit 2 is set. State 1 sounds only with upward speed, so
        // entering it while falling plays nothing. For the first hero, 32 + iAir gives entry 34 or
        // 35.
        if (iAir == 0)
        {
            if (!(m_u32Fight & Bit(2)))
                PlayHeroSound(bDog ? 5 : 25, m_fLandSoundLevel);
        }
        else if (iAir == 1 && m_fVerticalSpeed > 0.0f)
            PlayHeroSound(bFirst ? 33 : bDog ? 8 : 28);
        else if (iAir == 2 || (bFirst && iAir == 3))
            PlayHeroSound(bFirst ? 32 + iAir : bDog ? 9 : 29);
    }
    // Not subject to bAirRule, so it can play on top of the sound chosen above.
    if (bAirChanged && iAir == 1 && (m_u32Fight & Bit(5)) && !bDog)
        PlayHeroSound(27);
    // 3: fight phase changes.
    if (bPhaseChanged)
    {
        // Entry numbers index the hero's own dictionary, which is why hero 2 has separate phases
        // and entries. A phase sounds once on entry, not in every frame it lasts.
        if (bDog)
        {
            if (q == 40)
                PlayHeroSound(6);
            else if (q == 43)
                PlayHeroSound(7);
        }
        else if (q >= 1 && q <= 3)
            PlayHeroSound(q - 1);
        else if (q == 5)
            PlayHeroSound(10);
        else if (q == 6 || q == 11)
            PlayHeroSound(11);
        else if (q == 16)
            PlayHeroSound(13, bFirst ? 2.0f : 1.0f);
        else if (q == 21)
        {
            PlayHeroSound(12);
            if (bFirst)
                PlayHeroSound(28);
        }
        else if (q == 24)
            PlayHeroSound(17);
        else if (q == 35 || q == 38)
        {
            if (bFirst)
                SetHeroSoundLevel(19, 1.0f);
            PlayHeroSound(18);
        }
        else if (bFirst && q == 30)
            PlayHeroSound(31);
    }
    if (bDog)
    {
        // 11, 12, 15.
        if (m_u32Misc & Bit(4))
            PlayHeroSound(4);
        const IKHkTrio* pLeader = m_pGroup ? m_pGroup->GetHero(m_pGroup->m_u8Leader) : nullptr;
        if (IsFollower() && pLeader)
        {
            // The call is not repeated while it still plays, nor once track bit 7 is up. That bit
            // is the answer: it plays entry 0 once and is cleared.
            if ((pLeader->m_u32Input & Bit(8)) && !(m_uTrackFlags & Bit(7)) && !IsHeroSoundPlaying(1))
                PlayHeroSound(1);
            if (m_uTrackFlags & Bit(7))
            {
                PlayHeroSound(0);
                m_uTrackFlags &= ~Bit(7);
            }
        }
        if (m_u32Move & Bit(7))
        {
            // Fight bit 6 marks the loop as running, so it starts on the first frame of the move
            // flag and stops on the first frame without it.
            if (!(m_u32Fight & Bit(6)))
                LoopHeroSound(2, 1.0f, Bit(6));
        }
        else if (m_u32Fight & Bit(6))
        {
            StopHeroSound(2);
            m_u32Fight &= ~Bit(6);
        }
        return;
    }
    // 4.
    if (const std::uint32_t v = (m_u32Action >> 28) & 3u)
        PlayHeroSound(13 + int(v));
    // 5.
    if ((q == 6 || q == 12) && ClipEnds())
        PlayHeroSound(11);
    // 6.
    if (m_u32Move & Bit(11))
    {
        // In phase 2 the first hero gets entry 29 while move bit 2 is clear, and entry 4
        // otherwise. Phases 12 and 15 draw at random from 3 to 5, the same entries that q + 2
        // yields.
        if (q >= 1 && q <= 3)
            PlayHeroSound(bFirst && !(m_u32Move & Bit(2)) ? q + 27 : q + 2);
        else if (q == 12 || q == 15)
            PlayHeroSound(3 + oRand() % 3);
    }
    // 7.
    if ((m_u32Misc & Bit(5)) && c == 54)
        PlayHeroSound(9);
    // 9 (first hero's part before 8).
    if (bFirst && (m_u32Action & Bit(21)))
    {
        // Clearing the bit makes the sound play once. UpdatePadVibration pulses on the same bit
        // and would miss it if it ran later than this.
        PlayHeroSound(32);
        m_u32Action &= ~Bit(21);
    }
    // 8: the whirl's spin loop and voices.
    const float fSpin = m_pGroup ? m_pGroup->m_afFollowTuning[0] : 0.0f;
    if (q == 34)
    {
        // The loop starts quietly at 0.25 and fight bit 9 marks it as running; later frames only
        // change its level.
        if (!(m_u32Fight & Bit(9)))
            LoopHeroSound(19, 0.25f, Bit(9));
        else
        {
            // With a spin time of 2 seconds, one second gives 1.875 and two give 3.75; the result
            // is kept within 0.25 and 4. A spin time of zero or less goes straight to 4 instead of
            // dividing.
            const float f = fSpin > 0.0f ? (Now() - m_fPhaseStartTime) * 3.75f / fSpin : 4.0f;
            SetHeroSoundLevel(19, std::isfinite(f) ? std::clamp(f, 0.25f, 4.0f) : 4.0f);
        }
    }
    else if (q == 35 || q == 37 || q == 38)
    {
        SetHeroSoundLevel(19, q == 35 ? 1.0f : 1.2f);
        if (Now() - m_fVoiceTime >= m_fVoiceInterval)
        {
            // The timer restarts whether or not the draw succeeds, so there is one draw per
            // interval. The chance is a percentage: 30 accepts draws 0 to 29.
            m_fVoiceTime = Now();
            if (oRand() % 100 < int(m_u8VoiceChance))
                PlayHeroSound(20);
        }
    }
    else if (m_u32Fight & Bit(9))
    {
        // Any phase outside 34, 35, 37 and 38 ends the spin, with entry 18 as its closing sound.
        // Clearing the bit keeps this from repeating and lets the next whirl start the loop anew.
        StopHeroSound(19);
        PlayHeroSound(18);
        m_u32Fight &= ~Bit(9);
    }
    // 9-11.
    if (m_u32Input & Bit(21))
        PlayHeroSound(6);
    if (m_u32Fight & Bit(10))
        PlayHeroSound(bFirst ? 36 : 30);
    if (m_u32Misc & Bit(4))
        PlayHeroSound(23);
    // 12: a follower's answers to the leader's calls.
    const IKHkTrio* pLeader = m_pGroup ? m_pGroup->GetHero(m_pGroup->m_u8Leader) : nullptr;
    if (IsFollower() && pLeader)
    {
        const bool bCall = (pLeader->m_u32Input & Bit(7)) != 0;
        if (bCall && !(m_uTrackFlags & Bit(7)) && q != 7 && !IsHeroSoundPlaying(8))
            PlayHeroSound(8);
        // Unlike hero 2, this answer also needs the leader's call to be active; until then track
        // bit 7 stays pending.
        if ((m_uTrackFlags & Bit(7)) && bCall)
        {
            PlayHeroSound(7);
            m_uTrackFlags &= ~Bit(7);
        }
    }
    // 13.
    if ((m_uTrackFlags & Bit(11)) && !(m_u32Misc & Bit(2)))
    {
        // Track bit 11 is held back while misc bit 2 is set and plays once when that clears.
        PlayHeroSound(26);
        m_uTrackFlags &= ~Bit(11);
    }
    // 14.
    if (!bFirst)
    {
        // Bits 0 and 1 are requests to stop entries 32 and 33. The first hero is left out because
        // it uses those numbers for an action and a take-off.
        if (m_u32Misc & Bit(0))
        {
            StopHeroSound(32);
            m_u32Misc &= ~Bit(0);
        }
        if (m_u32Misc & Bit(1))
        {
            StopHeroSound(33);
            m_u32Misc &= ~Bit(1);
        }
    }
    // 15-16: the loops.
    const auto Loop = [this](bool a_bOn, int a_iEntry, std::uint32_t a_uBit) {
        // Acts only when the wanted state and the running bit differ, so a loop is neither
        // restarted nor stopped every frame. Each loop needs a fight bit of its own.
        if (a_bOn)
        {
            if (!(m_u32Fight & a_uBit))
                LoopHeroSound(a_iEntry, 1.0f, a_uBit);
        }
        else if (m_u32Fight & a_uBit)
        {
            StopHeroSound(a_iEntry);
            m_u32Fight &= ~a_uBit;
        }
    };
    Loop((m_u32Move & Bit(7)) != 0, 21, Bit(6));
    if (!bFirst)
        Loop(iMode == 6 && iAir == 0, 31, Bit(8));
    // 17.
    if (iMode == 8 && c == 88)
    {
        // Entry 22 is not played as a loop: it sounds on entering the clip and again whenever the
        // clip is about to end. Fight bit 7 tells the first frame from the later ones.
        if (!(m_u32Fight & Bit(7)))
        {
            PlayHeroSound(22);
            m_u32Fight |= Bit(7);
        }
        else if (ClipEnds())
            PlayHeroSound(22);
    }
    else if (m_u32Fight & Bit(7))
    {
        // Leaving the clip or the mode cuts off the sound still playing, and the cleared bit lets
        // the next entry begin at once.
        StopHeroSound(22);
        m_u32Fight &= ~Bit(7);
    }
    // 18.
    if (!IsFollower() && (m_u32Misc & Bit(6)))
        PlayHeroSound(24, m_fVoicePitchMin + float(oRand()) / 32767.0f * m_fVoicePitchRange);
}

/*
 * Moves a slab between height 0 and minus the depth as a small state machine kept in the low bits
 * of the flag word. Update hands the frame's seconds to UpdateBy, which calls Sink or Rise by the
 * state and takes a true result as the moment to change it. Messages and loading change just flags
 * and state, so any movement waits for the next update. The slab's own height is the sole record
 * of how far it has moved; it is not saved, and Activate puts the slab back at a height that fits
 * the state.
 */
#include "Legacy/Gameplay/Mechanisms/CKHkPressionStone.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/Mechanisms/IKGrpLeader.h"
#include "Legacy/Gameplay/Mechanisms/KLevelEvents.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaSoundLoops.h"
#include "Legacy/Gameplay/Mechanisms/KMecaSwitchParts.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/KNodeHelpers.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"

namespace
{
const CKTClassRegistration<CKHkPressionStone> s_oPressionStoneRegistration(2, 21);

// The save image's byte: the two presser bits and the state.
constexpr std::uint8_t ImageHero = 0x1;
constexpr std::uint8_t ImageGroup = 0x2;
constexpr int ImageStateShift = 2;
} // namespace

CSGLeaf* CKHkPressionStone::GetSlab() const
{
    auto* pBranch = dynamic_cast<CSGBranch*>(m_pNode);
    return pBranch ? pBranch->m_pFirstChild : nullptr;
}

float CKHkPressionStone::GetHeight() const
{
    const GfxMatrix* pMatrix = KMecaNodeMatrix(GetSlab());
    return pMatrix ? pMatrix->m_vPos.y : 0.0f;
}

void CKHkPressionStone::SetHeight(float a_fHeight)
{
    CSGLeaf* pSlab = GetSlab();
    // The slab's own x and z are written back with the new height, so the plate moves straight up
    // and down; without a slab nothing happens.
    if (const GfxMatrix* pMatrix = KMecaNodeMatrix(pSlab))
        SetNodePosition(pSlab, pMatrix->m_vPos.x, a_fHeight, pMatrix->m_vPos.z);
}

bool CKHkPressionStone::IsPressed() const
{
    // A plate without a ground is stood on by nobody: a presser in the air
    // or busy has no ground either.
    if (!m_pGround)
        return false;
    // A hero who stands elsewhere does not settle the answer: the test falls through to the
    // presser group, whose ground then decides.
    if (m_u32Flags & FlagHeroPresses)
        if (IKGrpLeader* pHeroes = KMecaHeroesGroup(); pHeroes && pHeroes->GetLeaderGround() == m_pGround)
            return true;
    if ((m_u32Flags & FlagGroupPresses) && m_pPresserGroup && m_pPresserGroup->GetLeader())
        return m_pPresserGroup->GetLeaderGround() == m_pGround;
    return false;
}

void CKHkPressionStone::PlayOnce(std::uint32_t a_uSound)
{
    // Sink and Rise come here on each frame of movement, so a sound still playing must be left
    // alone or it would be asked for again every frame.
    if (KMecaSoundPlaying(m_pSounds, a_uSound))
        return;
    const KV3d vAt = KMecaNodePosition(m_pNode);
    KMecaPlaySound(m_pSounds, a_uSound, &vAt, 1.0f);
}

bool CKHkPressionStone::Sink(float a_fDt)
{
    const float fHeight = GetHeight();
    // A slab already at the bottom does not arrive again, which keeps the pressed event to one per
    // descent. The locked state calls Sink every frame and relies on this.
    if (fHeight <= -m_fDepth)
        return false;
    PlayOnce(0);
    // Depth counts downwards, the reverse of height. With depth 0.5, speed 1 and a step of 0.1 s,
    // a slab at -0.45 would reach 0.55, so it is set to -0.5 and arrives.
    const float fDepth = -fHeight + m_fSinkSpeed * a_fDt;
    if (fDepth < m_fDepth)
    {
        SetHeight(-fDepth);
        return false;
    }
    SetHeight(-m_fDepth);
    KSetEventFlag(m_u16PressedEvent);
    return true;
}

bool CKHkPressionStone::Rise(float a_fDt)
{
    const float fHeight = GetHeight();
    // Unlike Sink, a slab already at the end of its way reports true, without sound or event, so
    // that a state waiting for the top can settle to up.
    if (fHeight >= 0.0f)
        return true;
    PlayOnce(1);
    const float fDepth = -fHeight - m_fRiseSpeed * a_fDt;
    if (fDepth > 0.0f)
    {
        SetHeight(-fDepth);
        return false;
    }
    SetHeight(0.0f);
    KSetEventFlag(m_u16ReleasedEvent);
    return true;
}

void CKHkPressionStone::Update(IKTime* a_pTime)
{
    UpdateBy(KMecaFrameTime(a_pTime));
}

void CKHkPressionStone::UpdateBy(float a_fDt)
{
    // Selection counts as nobody standing there, so a selected plate that is down or in between
    // rises. The forced and locked states do not look at this value.
    const bool bPressed = !IsSelected() && IsPressed();
    switch (GetState())
    {
    case StateUp:
        if (bPressed)
        {
            if (Sink(a_fDt))
                Arrive();
            else
                SetState(StateBetween);
        }
        break;
    case StateDown:
        // A long frame can cover the whole way, so one step may lead straight from down to up
        // without passing through the state between.
        if (!bPressed)
            SetState(Rise(a_fDt) ? StateUp : StateBetween);
        break;
    case StateBetween:
        if (bPressed)
        {
            if (Sink(a_fDt))
                Arrive();
        }
        else if (Rise(a_fDt))
            SetState(StateUp);
        break;
    // Pressers are ignored until the slab is at the top; from the next frame the up state looks at
    // them again.
    case StateForcedUp:
        if (Rise(a_fDt))
            SetState(StateUp);
        break;
    case StateForcedDown:
        // Arriving ends the forcing: unless presses lock the plate, it is then plainly down and
        // rises again when nobody stands on it.
        if (Sink(a_fDt))
            Arrive();
        break;
    case StateLockedDown:
        // The result is dropped because the state must not change. A plate locked while still up
        // sinks here and raises the pressed event at the bottom.
        Sink(a_fDt);
        break;
    default:
        break;
    }
}

int CKHkPressionStone::OnMessage(int a_iMessage, void* a_pParameter)
{
    // The base sees every message first, and a 0 from it ends the handling here.
    if (IKHkMeca::OnMessage(a_iMessage, a_pParameter) == 0)
        return 0;
    switch (a_iMessage & 0xFFFF)
    {
    case 0x0996:
        // No test for the lock here: among these messages this is the one that frees a locked
        // plate.
        SetState(StateForcedUp);
        return 0;
    case 0x0997:
        if (GetState() != StateLockedDown)
            SetState(StateForcedDown);
        return 0;
    case 0x0998:
        m_u32Flags |= FlagHeroPresses;
        return 0;
    case 0x0999:
        m_u32Flags &= ~FlagHeroPresses;
        return 0;
    case 0x099A:
        m_u32Flags ^= FlagHeroPresses;
        return 0;
    case 0x099B:
        m_u32Flags |= FlagGroupPresses;
        return 0;
    case 0x099C:
        m_u32Flags &= ~FlagGroupPresses;
        return 0;
    case 0x099D:
        m_u32Flags ^= FlagGroupPresses;
        return 0;
    case 0x099E:
        SetState(StateLockedDown);
        return 0;
    default:
        return 1;
    }
}

int CKHkPressionStone::DeclareSave(int a_iKind)
{
    if (a_iKind == KSaveLevel)
    {
        KRegisterForSave(this);
        if (m_pPresserGroup)
            m_pPresserGroup->DeclareSave(KSaveLevel);
        if (m_pSounds)
            m_pSounds->DeclareSave(KSaveLevel);
    }
    else if (a_iKind == KSaveCheckpoint)
        KRegisterForSave(this);
    return 1;
}

int CKHkPressionStone::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind == KSaveCheckpoint)
    {
        // The state sits above the two presser bits: hero pressing in state 2 gives 1 | 2 << 2 =
        // 9, and Load gets 2 back from 9 >> 2.
        const std::uint8_t uImage = std::uint8_t(((m_u32Flags & FlagHeroPresses) ? ImageHero : 0)
                                                 | ((m_u32Flags & FlagGroupPresses) ? ImageGroup : 0)
                                                 | GetState() << ImageStateShift);
        a_pFile->Write(&uImage, 1);
        return 1;
    }
    if (a_iKind != KSaveLevel)
        return 1;
    // Load reads the fields in this same order, so a change here needs the same change there and
    // in RecordSize.
    KWriteObjectRef(a_pFile, m_pPresserGroup);
    KWriteObjectRef(a_pFile, m_pGround);
    KWriteObjectRef(a_pFile, m_pSounds);
    a_pFile->WriteValues(&m_u16PressedEvent, 2, 1);
    a_pFile->WriteValues(&m_u16ReleasedEvent, 2, 1);
    a_pFile->WriteValues(&m_fDepth, 4, 1);
    a_pFile->WriteValues(&m_fRiseSpeed, 4, 1);
    a_pFile->WriteValues(&m_fSinkSpeed, 4, 1);
    a_pFile->WriteValues(&m_fMarkerScale, 4, 1);
    return 1;
}

int CKHkPressionStone::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind == KSaveCheckpoint)
    {
        std::uint8_t uImage = 0;
        if (!KReadValue(a_pFile, uImage))
            return 0;
        // Three bits can hold 0 to 7 but the states end at 5, so 6 and 7 are refused before any
        // flag is touched.
        const int iState = (uImage >> ImageStateShift) & 0x7;
        // A state the plate does not have is a damaged save.
        if (iState >= StateCount)
            return KFrameworkReport(this, "saved state out of range"), 0;
        m_u32Flags &= ~(FlagHeroPresses | FlagGroupPresses);
        m_u32Flags |= ((uImage & ImageHero) ? FlagHeroPresses : 0) | ((uImage & ImageGroup) ? FlagGroupPresses : 0);
        SetState(iState);
        return 1;
    }
    if (!IKHkMeca::Load(a_pFile, a_iKind))
        return 0;
    if (a_iKind != KSaveLevel)
        return 1;
    if (!KRecordHolds(a_pFile, RecordSize) || !KReadKindRef(a_pFile, m_pPresserGroup, IKGrpLeader::ClassWord)
        || !KReadCollisionRef(a_pFile, m_pGround) || !KReadKindRef(a_pFile, m_pSounds, CKSoundDictionaryID::ClassWord)
        || !KReadValue(a_pFile, m_u16PressedEvent) || !KReadValue(a_pFile, m_u16ReleasedEvent)
        || !KReadValue(a_pFile, m_fDepth) || !KReadValue(a_pFile, m_fRiseSpeed) || !KReadValue(a_pFile, m_fSinkSpeed)
        || !KReadValue(a_pFile, m_fMarkerScale))
        return 0;
    // The starting pressers come from the stored bits, whatever bits 4 and 6 held, and the cleared
    // state means up. For example 0x62 is cut to 0x20, and its bit 5 then sets bit 4, giving 0x30.
    m_u32Flags &= ~(StateMask | FlagHeroPresses | FlagGroupPresses | FlagSelected);
    m_u32Flags |= ((m_u32Flags & FlagStoredHero) ? FlagHeroPresses : 0) | ((m_u32Flags & FlagStoredGroup) ? FlagGroupPresses : 0);
    return 1;
}

int CKHkPressionStone::Prepare(int a_iKind)
{
    if (!IKHkMeca::Prepare(a_iKind))
        return 0;
    return a_iKind != KSaveLevel || KRequireRef(this, GetSlab(), "slab") ? 1 : 0;
}

void CKHkPressionStone::OnSelected()
{
    KMecaPlaceMarker(m_pNode, m_fMarkerScale);
    m_u32Flags |= FlagSelected;
}

void CKHkPressionStone::Activate()
{
    // Heights are set directly, so no event or sound comes from this. A locked plate starts at the
    // full depth and Sink finds nothing left to do; the states on the move start from half the
    // depth, as their real progress is not saved.
    switch (GetState())
    {
    case StateUp:
        SetHeight(0.0f);
        break;
    case StateDown:
    case StateLockedDown:
        SetHeight(-m_fDepth);
        break;
    default:
        SetHeight(-m_fDepth * 0.5f);
        break;
    }
    m_u32Flags &= ~FlagSelected;
}

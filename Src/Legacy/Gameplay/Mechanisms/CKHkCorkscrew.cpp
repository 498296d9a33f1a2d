/*
 * Raises and lowers a part, the first child of the mechanism's branch node, between height 0 and a
 * maximum. Messages only set a target height; the corkscrew's Step moves the part towards it each
 * frame and acts once it is there. A finished rise sets the target back to 0, so the screw sinks
 * again unless new messages lift it. At the bottom an enabled screw arms itself when the leader
 * comes near, and an armed one can send the heroes to its marker from the top. The shared base
 * holds the movement, the sounds, the enabled state and the resets.
 */
#include "Legacy/Gameplay/Mechanisms/CKHkCorkscrew.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKLevelSectors.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/Mechanisms/IKGrpLeader.h"
#include "Legacy/Gameplay/Mechanisms/KLevelEvents.h"
#include "Legacy/Gameplay/Mechanisms/KLevelMarkers.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaSwitchParts.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/Effects/CKQuadNodeFx.h"
#include "Legacy/Scene/Klusters/CKMeshKluster.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"
#include "Legacy/Services/Sound/CKSoundManager.h"
#include "Legacy/Services/Sound/CSSoundObject.h"

#include <algorithm>

namespace
{
const CKTClassRegistration<CKHkCorkscrew> s_oCorkscrewRegistration(2, 44);
// 44 * 64 + 2 = 2818.
static_assert(CKHkCorkscrew::ClassWord == 2818u);

CKSoundManager* ScrewSoundManager()
{
    return KFindInPages<CKSoundManager>(&CKYellowPages::GetSoundModule);
}

// The game layer refreshes the sound's engine events.
void ScrewRefreshSound(CSSoundObject* a_pSound)
{
    if (a_pSound && KGetLegacyGameLayer().m_pfnUpdateSound)
        KGetLegacyGameLayer().m_pfnUpdateSound(a_pSound);
}

bool ScrewSoundPlays(const CSSoundObject* a_pSound)
{
    // A suspended sound counts as playing, so it is stopped by StartSound and not started a second
    // time by ArrivalSound.
    return a_pSound && (a_pSound->m_uFlags & (CSSoundObject::FlagPlaying | CSSoundObject::FlagSuspended)) != 0;
}

} // namespace

// --- The shared screw --------------------------------------------------------

CSGLeaf* KScrewMeca::GetPart() const
{
    // Null when the node is no branch or has no child; the callers below allow for that.
    auto* pBranch = dynamic_cast<CSGBranch*>(m_pNode);
    return pBranch ? pBranch->m_pFirstChild : nullptr;
}

float KScrewMeca::GetHeight() const
{
    // The height is the y of the part's own matrix, not a world height, and 0 without a matrix.
    const GfxMatrix* pMatrix = KMecaNodeMatrix(GetPart());
    return pMatrix ? pMatrix->m_vPos.y : 0.0f;
}

KV3d KScrewMeca::PartPosition() const
{
    CSGLeaf* pPart = GetPart();
    GfxFrame* pFrame = pPart ? pPart->GetFrame() : nullptr;
    const GfxMatrix* pWorld = pFrame ? GfxFrameGetWorldMatrix(pFrame) : nullptr;
    return pWorld ? KV3d{pWorld->m_vPos.x, pWorld->m_vPos.y, pWorld->m_vPos.z} : KMecaNodePosition(pPart);
}

void KScrewMeca::SetHeight(float a_fHeight)
{
    CSGLeaf* pPart = GetPart();
    if (GfxMatrix* pMatrix = KMecaNodeMatrix(pPart))
    {
        pMatrix->m_vPos.y = a_fHeight;
        // With a translation written the matrix may no longer be marked as identity, or code that
        // trusts the mark would ignore the height.
        pMatrix->m_uFlags &= ~GfxMatrixIdentity;
        KMecaNodeChanged(pPart);
    }
    TurnWithHeight(m_fTurnPerUnit);
    // The ground follows its node (while it is switched on); the level's
    // collision data changed.
    if (!m_pGround || !m_pGround->IsActive())
        return;
    GfxFrame* pFrame = m_pGround->m_pNode ? m_pGround->m_pNode->GetFrame() : nullptr;
    if (const GfxMatrix* pWorld = pFrame ? GfxFrameGetWorldMatrix(pFrame) : nullptr)
    {
        // The matrix, its inverse and the world box must change together, or collision tests would
        // mix the old and the new place. The box is built from the local one each time, so it
        // doesn't grow from move to move.
        m_pGround->m_oLocalToWorld = *pWorld;
        GfxMatrixInvert(&m_pGround->m_oWorldToLocal, pWorld);
        m_pGround->m_oBox = TransformBox(m_pGround->m_oLocalBox, *pWorld);
    }
    KMecaGroundsChanged();
}

bool KScrewMeca::MoveTowardsTarget(float a_fDt)
{
    const float h = GetHeight();
    const float T = m_fTargetHeight;
    // The exact comparison works because min and max below end on the target itself. The frame
    // that gets there still returns false; true comes with the next call.
    if (h == T)
        return true;
    float fNext;
    if (T > h)
    {
        // The rise slows down near the target but keeps its minimum speed. With 2 left to go, gain
        // 3, step 2 and minimum 1 the speed is 2 * 3 / 2 + 1 = 4, so 0.1 s lifts by 0.4. A step of
        // 0 leaves the minimum speed alone and avoids the division.
        const float fProportional = m_fStep != 0.0f ? (T - h) * m_fRiseGain / m_fStep : 0.0f;
        fNext = std::min(T, (fProportional + m_fRiseMinSpeed) * a_fDt + h);
    }
    else
        fNext = std::max(T, h - a_fDt * m_fLowerSpeed);
    SetHeight(fNext);
    return false;
}

void KScrewMeca::StartSound()
{
    const KV3d vAt = KMecaNodePosition(m_pNode);
    KMecaPlaySound(m_pSounds, 0, &vAt, 1.0f);
    CSSoundObject* pArrival = m_pSounds ? m_pSounds->GetObject(1) : nullptr;
    // Refreshed first, as the test that follows reads the sound's flags.
    ScrewRefreshSound(pArrival);
    if (ScrewSoundPlays(pArrival))
        if (CKSoundManager* pManager = ScrewSoundManager())
            pManager->StopSound(pArrival);
}

void KScrewMeca::ArrivalSound()
{
    CSSoundObject* pArrival = m_pSounds ? m_pSounds->GetObject(1) : nullptr;
    ScrewRefreshSound(pArrival);
    if (pArrival && !ScrewSoundPlays(pArrival))
    {
        const KV3d vAt = KMecaNodePosition(m_pNode);
        KMecaPlaySound(m_pSounds, 1, &vAt, 1.0f);
    }
}

bool KScrewMeca::TakeHeightMessage(int a_iMessage)
{
    switch (a_iMessage)
    {
    case 0x0996:
        // One step from the present height, not from the old target: at height 1.5 with step 2 the
        // target is 3.5, and a second message in the same frame changes nothing. At height 4 with
        // a maximum of 5 it stops at 5.
        m_fTargetHeight = std::min(m_fMaxHeight, GetHeight() + m_fStep);
        StartSound();
        return true;
    case 0x0997:
        // Lowering starts without a sound.
        m_fTargetHeight = 0.0f;
        return true;
    case 0x0998:
        m_fTargetHeight = m_fMaxHeight;
        StartSound();
        return true;
    default:
        return false;
    }
}

bool KScrewMeca::TakeEnableMessage(int a_iMessage)
{
    switch (a_iMessage)
    {
    case 0x0999:
        // The three messages set, clear and flip the flag. A movement under way goes on, since
        // MoveTowardsTarget doesn't look at it.
        m_u32Flags |= FlagEnabled;
        return true;
    case 0x099A:
        m_u32Flags &= ~FlagEnabled;
        return true;
    case 0x099B:
        m_u32Flags ^= FlagEnabled;
        return true;
    default:
        return false;
    }
}

int KScrewMeca::DeclareScrewSave(int a_iKind)
{
    if (a_iKind == KSaveLevel || a_iKind == KSaveCheckpoint)
        KRegisterForSave(this);
    // The sounds belong to the level record only; a checkpoint just needs the screw itself
    // registered.
    if (a_iKind == KSaveLevel && m_pSounds)
        m_pSounds->DeclareSave(KSaveLevel);
    return 1;
}

int KScrewMeca::LoadEnabledByte(IKFile* a_pFile)
{
    std::uint8_t u8Enabled = 0;
    if (!KRecordHolds(a_pFile, 1) || !KReadValue(a_pFile, u8Enabled))
        return 0;
    // Only bit 0 counts, and the other flags keep their values.
    m_u32Flags = (u8Enabled & 1) ? (m_u32Flags | FlagEnabled) : (m_u32Flags & ~FlagEnabled);
    return 1;
}

int KScrewMeca::SaveEnabledByte(IKFile* a_pFile)
{
    WriteScrewValue(a_pFile, std::uint8_t((m_u32Flags & FlagEnabled) ? 1 : 0));
    return 1;
}

void KScrewMeca::TakeEnabledAtStart()
{
    // Copies the level's starting choice over the current state, in both directions.
    m_u32Flags = (m_u32Flags & FlagEnabledAtStart) ? (m_u32Flags | FlagEnabled) : (m_u32Flags & ~FlagEnabled);
    m_fTargetHeight = 0.0f;
}

void KScrewMeca::OnRestart()
{
    // The part is not moved here: it sinks from where it stands at the lowering speed, while
    // Activate puts it at the bottom at once. Neither changes the enabled flag.
    m_fTargetHeight = 0.0f;
    m_u32Flags &= ~FlagArmed;
}

void KScrewMeca::Activate()
{
    m_fTargetHeight = 0.0f;
    SetHeight(0.0f);
    m_u32Flags &= ~FlagArmed;
}

// --- The corkscrew -----------------------------------------------------------

int CKHkCorkscrew::OnMessage(int a_iMessage, void* a_pParameter)
{
    (void)a_pParameter;
    const int iMessage = a_iMessage & 0xFFFF;
    if (TakeHeightMessage(iMessage) || TakeEnableMessage(iMessage))
        return 0;
    if (iMessage == 0x099C)
    {
        // Disarmed, the screw can raise its approach event again, even for a leader who never left
        // its radius.
        m_u32Flags &= ~FlagArmed;
        return 0;
    }
    return 1;
}

int CKHkCorkscrew::Load(IKFile* a_pFile, int a_iKind)
{
    if (!IKHkMeca::Load(a_pFile, a_iKind))
        return 0;
    // The checkpoint adds only the enabled byte after the hook's part; height, target and the
    // armed flag are not in it.
    if (a_iKind == KSaveCheckpoint)
        return LoadEnabledByte(a_pFile);
    if (a_iKind != KSaveLevel)
        return 1;
    std::int32_t iMarker = -1;
    // The reads are chained, so the first failure stops the rest. Their order is the record's
    // layout and must match Save.
    bool bRead = KRecordHolds(a_pFile, RecordSize) && KReadKindRef(a_pFile, m_pGround, CDynamicGround::ClassWord)
                 && KReadKindRef(a_pFile, m_pSounds, CKSoundDictionaryID::ClassWord) && KReadValue(a_pFile, iMarker)
                 && KReadValue(a_pFile, m_u16ApproachEvent) && KReadValue(a_pFile, m_u16TopEvent);
    for (float* p : {&m_fMaxHeight, &m_fStep, &m_fRiseMinSpeed, &m_fLowerSpeed, &m_fTurnPerUnit, &m_fDetectRadius,
                     &m_fRiseGain})
        bRead = bRead && KReadValue(a_pFile, *p);
    if (!bRead)
        return 0;
    m_pMarker = KLevelMarkerAt(iMarker);
    // Needs the flags that are already loaded, so it comes last.
    TakeEnabledAtStart();
    return 1;
}

int CKHkCorkscrew::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind == KSaveCheckpoint)
        return SaveEnabledByte(a_pFile);
    if (a_iKind != KSaveLevel)
        return 1;
    KWriteObjectRef(a_pFile, m_pGround);
    KWriteObjectRef(a_pFile, m_pSounds);
    WriteScrewValue(a_pFile, KLevelMarkerIndex(m_pMarker));
    WriteScrewValue(a_pFile, m_u16ApproachEvent);
    WriteScrewValue(a_pFile, m_u16TopEvent);
    for (float f : {m_fMaxHeight, m_fStep, m_fRiseMinSpeed, m_fLowerSpeed, m_fTurnPerUnit, m_fDetectRadius, m_fRiseGain})
        WriteScrewValue(a_pFile, f);
    return 1;
}

void CKHkCorkscrew::Update(IKTime* a_pTime)
{
    Step(KFxTimeStep(a_pTime));
}

void CKHkCorkscrew::Step(float a_fDt)
{
    // Nothing else happens while the part moves; arming and arrival wait until it stands at its
    // target.
    if (!MoveTowardsTarget(a_fDt))
        return;
    IKGrpLeader* pHeroes = KMecaHeroesGroup();
    // A target other than 0 means that a rise has just ended.
    if (m_fTargetHeight != 0.0f)
    {
        // Arrived: from the full height the armed screw sends the heroes on
        // when the companion stands on it.
        if (m_fTargetHeight == m_fMaxHeight && m_pMarker && (m_u32Flags & FlagArmed) && pHeroes && m_pGround)
        {
            // Starts as null, so a query that isn't answered can't match the screw's ground.
            IKBaseClass* pGround = nullptr;
            pHeroes->OnMessage(0x0B01, &pGround);
            if (pGround == m_pGround)
            {
                KSendHeroesToMarker(0x0C09, m_pMarker);
                KSetEventFlag(m_u16TopEvent);
                // One trip for each arming. If the companion isn't on the ground the flag stays,
                // and the next rise to the top tries again.
                m_u32Flags &= ~FlagArmed;
            }
        }
        ArrivalSound();
        // Makes the arrival run once and starts the descent with the next step.
        m_fTargetHeight = 0.0f;
        return;
    }
    // Reached only at the bottom. The armed test keeps the event from being raised every frame
    // while the leader stays within the radius.
    if ((m_u32Flags & FlagEnabled) && !(m_u32Flags & FlagArmed) && pHeroes && pHeroes->GetLeader()
        && KWithinReach(PartPosition(), pHeroes->GetLeaderPosition(), m_fDetectRadius))
    {
        KSetEventFlag(m_u16ApproachEvent);
        m_u32Flags |= FlagArmed;
    }
}

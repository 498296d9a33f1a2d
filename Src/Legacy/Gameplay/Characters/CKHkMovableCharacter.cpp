/*
 * Moves a character about the ground by chance: a walking frame steps it along its direction,
 * probes the ground at the new spot and turns it towards a target heading, which a timer or a wall
 * replaces. The life's Start calls BeginRoaming, which puts the node at home and resets the state;
 * its Update calls UpdateRoaming, which picks standing or walking and then runs the animation. Two
 * timers, the flags, the headings and one reused ground probe carry the state between frames. The
 * walk flag and the speeds come from the tuning that Load reads.
 */
#include "Legacy/Gameplay/Characters/CKHkMovableCharacter.h"

#include "Kernel/Math/oRandom.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Characters/KCharacterHelpers.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Clones/CAnimationManager.h"
#include "Legacy/Services/Collision/CKCollisionQueries.h"
#include "Legacy/Services/KServiceRecord.h"

#include <cmath>


namespace
{
const CKTClassRegistration<CKHkMovableCharacter> s_oMovableCharacter(2, CKHkMovableCharacter::ClassId);
const CKTClassRegistration<CKHkMovableCharacterLife> s_oMovableCharacterLife(3, CKHkMovableCharacterLife::ClassId);

constexpr float MovablePi = 3.14159265f;
constexpr float MovableTwoPi = 2.0f * MovablePi;
} // namespace

// In these words the id is multiplied by 64 and the category added: 208 * 64 + 2 = 13314 and 131 *
// 64 + 3 = 8387. IsKindOf compares them, so an id changed by mistake stops the build here.
static_assert(CKHkMovableCharacter::ClassWord == 13314u && CKHkMovableCharacterLife::ClassWord == 8387u);

CKHkMovableCharacter::CKHkMovableCharacter()
{
    m_oProbeParameters.m_uAllGrounds = 0;
}

int CKHkMovableCharacter::DeclareSave(int a_iKind)
{
    KRegisterForSave(this);
    if (m_pAnimations)
        m_pAnimations->DeclareSave(a_iKind);
    return 1;
}

int CKHkMovableCharacter::Load(IKFile* a_pFile, int a_iKind)
{
    if (!IKHook::Load(a_pFile, a_iKind))
        return 0;
    // Cleared first, so that an object loaded again from a record without tuning goes back to
    // taking its home from the node in BeginRoaming.
    m_bTuned = false;
    // The tuning is read only when the record tells it holds it.
    const std::int64_t iLeft = a_iKind == KSaveLevel ? a_pFile->RecordBytesLeft() : 0;
    if (iLeft > 0)
    {
        // One byte of flags, four of reference and 44 of floats make 49. A record with 1 to 48
        // bytes left is refused, one with none left is accepted.
        if (iLeft < TuningSize)
            return 0;
        float afTuning[11] = {};
        if (a_pFile->ReadValues(&m_u8Flags, 1, 1) != 1 || !KReadKindRef(a_pFile, m_pAnimations, CAnimationDictionary::ClassWord)
            || a_pFile->ReadValues(afTuning, 4, 11) != 44)
            return 0;
        // FlagStopped is run-time state: masking it keeps a record from starting the character in
        // the middle of a stop.
        m_u8Flags &= FlagWalks | FlagMayStop;
        m_v3Home = {afTuning[0], afTuning[1], afTuning[2]};
        m_fSpeed = afTuning[3];
        m_fTurnSpeed = afTuning[4];
        m_fWalkMin = afTuning[5];
        m_fWalkMax = afTuning[6];
        m_fHeadingSpread = afTuning[7];
        m_fStopChance = afTuning[8];
        m_fStopMin = afTuning[9];
        m_fStopMax = afTuning[10];
        m_bTuned = true;
    }
    // Has to follow the tuning, because it copies m_fTurnSpeed into m_fTurnRate.
    InitRoaming();
    return 1;
}

float CKHkMovableCharacter::Draw(float a_fMin, float a_fMax)
{
    return a_fMin + (a_fMax - a_fMin) * float(oRand()) / 32767.0f;
}

// The inverse of the direction WalkStep builds, (-sin h, 0, cos h). acos covers only 0 to pi, so a
// positive x selects the other half: (1, 0, 0) gives 2 pi - pi / 2 = 3 pi / 2, whose -sin is 1
// again. The clamp keeps a z rounded just past 1 from turning into a NaN.
float CKHkMovableCharacter::HeadingOf(const KV3d& a_rDirection)
{
    const float z = a_rDirection.z < -1.0f ? -1.0f : a_rDirection.z > 1.0f ? 1.0f : a_rDirection.z;
    const float fHeading = std::acos(z);
    return a_rDirection.x > 0.0f ? MovableTwoPi - fHeading : fHeading;
}

// Leaves NoGround behind, so that a WalkStep without the collision service keeps the character in
// place rather than use an old contact.
void CKHkMovableCharacter::EmptyProbe()
{
    m_oProbeParameters.m_fTolerance1 = 0.5f;
    m_oProbeParameters.m_fTolerance2 = 1.0f;
    m_oProbeParameters.m_uAllGrounds = 0;
    m_oProbe = CSGroundContact();
    m_oProbe.m_iState = CSGroundContact::NoGround;
}

void CKHkMovableCharacter::InitRoaming()
{
    m_u8Flags &= std::uint8_t(~FlagStopped);
    // Two draws are consumed.
    (void)oRand();
    (void)oRand();
    m_u8PlayingAnim = m_u8WantedAnim = AnimWalk;
    // With no walk time left, the first WalkStep draws a heading and a walk time at once, and may
    // begin a stop.
    m_fWalkLeft = m_fStopLeft = 0.0f;
    m_v3Direction = {0.0f, 0.0f, 1.0f};
    // Heading 0 has to match the direction set above: (-sin 0, 0, cos 0) is +z.
    m_fTargetHeading = m_fHeading = 0.0f;
    m_fTurnRate = m_fTurnSpeed;
    EmptyProbe();
}

void CKHkMovableCharacter::SetAnimation(int a_iEntry, float a_fBlend)
{
    auto* pNode = dynamic_cast<CAnimatedNode*>(m_pNode);
    if (!pNode || !m_pAnimations)
        return;
    if (a_fBlend > 0.0f)
        pNode->SetAnimationBlended(m_pAnimations->GetPair(a_iEntry), 1, 0.0f, a_fBlend);
    else
        pNode->SetAnimation(m_pAnimations->GetPair(a_iEntry), 0.0f);
}

void CKHkMovableCharacter::BeginRoaming()
{
    SetAnimation(m_u8PlayingAnim, 0.0f);
    GfxMatrix* pModel = KCharacterModel(m_pNode);
    // Without the tuning, home is where the node stands.
    if (!m_bTuned && pModel)
        m_v3Home = KCharacterKV(pModel->m_vPos);
    if (pModel)
    {
        pModel->m_vPos = KCharacterGfx(m_v3Home);
        GfxFrameMarkDirty(m_pNode->GetFrame());
        m_v3Direction = KCharacterKV(pModel->m_vAt);
    }
    InitRoaming();
    // Comes after InitRoaming, whose EmptyProbe would wipe the contact found here.
    if (m_u8Flags & FlagWalks)
        PlaceOnGround();
}

// Searches with thresholds of 49 and 50, so that a home set well off the ground can still find it,
// then restores 0.5 and 1 because WalkStep probes with the same record. If no ground is found, the
// node stays at home.
void CKHkMovableCharacter::PlaceOnGround()
{
    m_oProbeParameters.m_fTolerance1 = 49.0f;
    m_oProbeParameters.m_fTolerance2 = 50.0f;
    if (CKCollisionQueries* pQueries = KCharacterQueries())
        pQueries->ProbeGround(m_oProbeParameters, m_oProbe, m_v3Home);
    if (m_oProbe.m_iState == CSGroundContact::OnSurface || m_oProbe.m_iState == CSGroundContact::Below)
        if (GfxMatrix* pModel = KCharacterModel(m_pNode))
        {
            pModel->m_vPos = KCharacterGfx(m_oProbe.m_vPoint);
            pModel->m_uFlags &= ~GfxMatrixIdentity;
            GfxFrameMarkDirty(m_pNode->GetFrame());
        }
    m_oProbeParameters.m_fTolerance1 = 0.5f;
    m_oProbeParameters.m_fTolerance2 = 1.0f;
}

// Draws both times whichever way the flag goes: a stop needs its length, and the walk after it
// needs a time, or WalkStep would choose again at once.
void CKHkMovableCharacter::SetStopped(std::uint8_t a_uStopped)
{
    m_u8Flags = a_uStopped ? (m_u8Flags | FlagStopped) : (m_u8Flags & std::uint8_t(~FlagStopped));
    m_fStopLeft = Draw(m_fStopMin, m_fStopMax);
    m_fWalkLeft = Draw(m_fWalkMin, m_fWalkMax);
}

void CKHkMovableCharacter::NewWalkTime()
{
    m_fWalkLeft = Draw(m_fWalkMin, m_fWalkMax);
}

// Moves along the direction left by the previous frame and turns only afterwards, so a new target
// heading shows in the position one frame later.
void CKHkMovableCharacter::WalkStep(IKTime* a_pTime)
{
    const float fDt = KCharacterFrameTime(a_pTime);
    if (m_fWalkLeft > 0.0f)
        m_fWalkLeft -= fDt;
    else
    {
        // The stop takes hold at the next UpdateRoaming; this frame still picks a heading and
        // steps. Without FlagMayStop the flag is set but UpdateRoaming walks on.
        if (m_fStopChance >= float(oRand()) / 32767.0f)
            SetStopped(1);
        NewWalkTime();
        // The factor runs from 1 for a draw of 0 down to -1 for 32767. Heading 0.2, spread 0.5 and
        // draw 32767 give -0.3, wrapped to about 5.98.
        float fTarget = HeadingOf(m_v3Direction) + (1.0f - 2.0f * float(oRand()) / 32767.0f) * m_fHeadingSpread;
        // Wrapped into [0, 2 pi); a spread that is not a number gives 0.
        fTarget = std::fmod(fTarget, MovableTwoPi);
        if (fTarget < 0.0f)
            fTarget += MovableTwoPi;
        // Adding 2 pi to a tiny negative value can round to 2 pi itself, hence the upper test.
        m_fTargetHeading = fTarget == fTarget && fTarget < MovableTwoPi ? fTarget : 0.0f;
    }
    GfxMatrix* pModel = KCharacterModel(m_pNode);
    const KV3d vFrom = pModel ? KCharacterKV(pModel->m_vPos) : KV3d{};
    const float e = m_fSpeed * fDt;
    const KV3d vNext{vFrom.x + m_v3Direction.x * e, vFrom.y + m_v3Direction.y * e, vFrom.z + m_v3Direction.z * e};
    CKCollisionQueries* pQueries = KCharacterQueries();
    if (pQueries)
        pQueries->ProbeGround(m_oProbeParameters, m_oProbe, vNext);
    KV3d vPosition = vNext;
    switch (m_oProbe.m_iState)
    {
    case CSGroundContact::OnSurface:
    case CSGroundContact::Below: vPosition = m_oProbe.m_vPoint; break;
    case CSGroundContact::FarBelow:
    case CSGroundContact::NoGround:
    {
        // With no ground to step on, the step is cancelled and swept for a wall. A wall's normal
        // becomes the target heading, so the character turns on the spot until a later probe finds
        // ground ahead.
        CSSphereSweep oSweep;
        oSweep.m_vOrigin = vFrom;
        oSweep.m_vMotion = {vNext.x - vFrom.x, vNext.y - vFrom.y, vNext.z - vFrom.z};
        oSweep.m_fRadius = 0.5f;
        CSWallContact oWall, oSecond;
        if (pQueries)
            pQueries->SweepSphereAgainstWalls(oSweep, oWall, oSecond);
        if (oWall.m_iState != CSWallContact::None)
            m_fTargetHeading = HeadingOf(oWall.m_vNormal);
        vPosition = vFrom;
        break;
    }
    default: break;
    }
    m_fHeading = KCharacterTurn(m_fHeading, m_fTargetHeading, m_fTurnRate * fDt);
    m_v3Direction = {-std::sin(m_fHeading), 0.0f, std::cos(m_fHeading)};
    if (pModel)
    {
        pModel->m_vPos = KCharacterGfx(vPosition);
        pModel->m_vAt = KCharacterGfx(m_v3Direction);
        // At right angles to the direction in the ground plane: facing (0, 0, 1) gives (1, 0, 0).
        pModel->m_vRight = {m_v3Direction.z, 0.0f, -m_v3Direction.x};
        KCharacterMarkDirty(m_pNode);
    }
}

void CKHkMovableCharacter::AnimationStep(IKTime* a_pTime)
{
    if (m_u8WantedAnim == m_u8PlayingAnim)
    {
        if (auto* pNode = dynamic_cast<CAnimatedNode*>(m_pNode))
            pNode->m_fAnimationTime += KCharacterFrameTime(a_pTime);
        return;
    }
    SetAnimation(m_u8WantedAnim, 0.2f);
    // Recorded at once, so the blend starts a single time and later frames advance the animation's
    // time instead.
    m_u8PlayingAnim = m_u8WantedAnim;
}

void CKHkMovableCharacter::UpdateRoaming(IKTime* a_pTime)
{
    if ((m_u8Flags & FlagMayStop) && (m_u8Flags & FlagStopped))
    {
        m_u8WantedAnim = AnimIdle;
        // Tested before the time is taken off: 0.05 left at 0.02 a frame falls below zero on the
        // third frame, the fourth clears the flag and the fifth walks.
        if (m_fStopLeft < 0.0f)
            SetStopped(0);
        else
            m_fStopLeft -= KCharacterFrameTime(a_pTime);
    }
    else if (m_u8Flags & FlagWalks)
    {
        m_u8WantedAnim = AnimWalk;
        WalkStep(a_pTime);
    }
    AnimationStep(a_pTime);
}

int CKHkMovableCharacterLife::DeclareSave(int a_iKind)
{
    KRegisterForSave(this);
    if (m_pHook)
        m_pHook->DeclareSave(a_iKind);
    return 1;
}

CKHkMovableCharacter* CKHkMovableCharacterLife::Character() const
{
    return KCastRef<CKHkMovableCharacter>(m_pHook);
}

void CKHkMovableCharacterLife::Start()
{
    if (CKHkMovableCharacter* pHook = Character())
        pHook->BeginRoaming();
}

void CKHkMovableCharacterLife::Update(IKTime* a_pTime)
{
    if (CKHkMovableCharacter* pHook = Character())
        pHook->UpdateRoaming(a_pTime);
}

#include "Legacy/Gameplay/Enemies/CKEnemyCpnt.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Enemies/KEnemySupport.h"

#include <cmath>
#include <new>

namespace
{
const CKTClassRegistration<CKEnemyCpnt> s_oEnemyCpnt(6, 6);
const CKTClassRegistration<CKSquadEnemyCpnt> s_oSquadEnemyCpnt(6, 7);
const CKTClassRegistration<CKSeizableEnemyCpnt> s_oSeizableEnemyCpnt(6, 8);
const CKTClassRegistration<CKSquadSeizableEnemyCpnt> s_oSquadSeizableEnemyCpnt(6, 9);
const CKTClassRegistration<CKBasicEnemyCpnt> s_oBasicEnemyCpnt(6, 10);
const CKTClassRegistration<CKBasicEnemyLeaderCpnt> s_oBasicEnemyLeaderCpnt(6, 11);
const CKTClassRegistration<CKRomanArcherCpnt> s_oRomanArcherCpnt(6, 17);
const CKTClassRegistration<CKTriangularTurtleCpnt> s_oTriangularTurtleCpnt(6, 28);
const CKTClassRegistration<CKSquareTurtleCpnt> s_oSquareTurtleCpnt(6, 29);
const CKTClassRegistration<CKDonutTurtleCpnt> s_oDonutTurtleCpnt(6, 30);
const CKTClassRegistration<CKPyramidalTurtleCpnt> s_oPyramidalTurtleCpnt(6, 31);

// Plain values read in order; Ok is false once one failed.
class KCpntReader
{
public:
    explicit KCpntReader(IKFile* a_pFile) : m_oFields(a_pFile) {}
    bool Holds(std::int64_t a_iBytes) { return m_bOk = m_bOk && m_oFields.Holds(int(a_iBytes)); }
    template <class T> KCpntReader& operator()(T& a_rValue)
    {
        m_bOk = m_bOk && m_oFields.Values(&a_rValue, int(sizeof(T)), 1);
        return *this;
    }
    KCpntReader& Vector(KV3d& a_rValue)
    {
        float af[3] = {};
        m_bOk = m_bOk && m_oFields.Values(af, 4, 3);
        a_rValue = {af[0], af[1], af[2]};
        return *this;
    }
    bool Ok() const { return m_bOk; }

private:
    KRecordFields m_oFields;
    bool m_bOk = true;
};
} // namespace

void CSEnemyMove::Steer(KV3d& a_rPosition, float& a_rYaw, const KV3d& a_rPlace, const KV3d& a_rFacing,
                        float a_fDt, KV3d& a_rVelocity, int a_iMode)
{
    (void)a_iMode;
    const float fRun = m_pTuning ? m_pTuning[RunSpeed] : 0.0f;
    const float fStop = m_pTuning ? std::fmax(m_pTuning[StopDistance], 0.001f) : 0.001f;
    const float fScale = m_pTuning ? m_pTuning[StraightSpeedScale] : 0.0f;
    KV3d d = {a_rPlace.x - a_rPosition.x, 0.0f, a_rPlace.z - a_rPosition.z};
    const float fDistance = std::sqrt(d.x * d.x + d.z * d.z);
    if (fDistance > fStop && fRun > 0.0f && a_fDt > 0.0f)
    {
        d = {d.x / fDistance, 0.0f, d.z / fDistance};
        const float fStep = std::fmin(fRun * a_fDt, fDistance);
        a_rPosition.x += d.x * fStep;
        a_rPosition.z += d.z * fStep;
        a_rVelocity = {d.x * fRun, 0.0f, d.z * fRun};
        a_rYaw = HeadingOfDirection(d);
        m_u32Mode = 3;
        m_fSpeed = fRun;
        m_fSpeedFactor = fScale > 0.0f ? fRun / fScale : 1.0f;
        return;
    }
    a_rVelocity = {};
    m_fSpeed = 0.0f;
    m_fSpeedFactor = 1.0f;
    const bool bFacing = a_rFacing.x != 0.0f || a_rFacing.z != 0.0f;
    if (bFacing)
        a_rYaw = HeadingOfDirection({a_rFacing.x, 0.0f, a_rFacing.z});
    m_u32Mode = bFacing ? 4u : 0u;
}

bool CKEnemyCpnt::LoadEnemyPart(IKFile* a_pFile)
{
    KCpntReader r(a_pFile);
    if (!r.Holds(RecordSize))
        return false;
    m_oMove = CSEnemyMove{};
    m_oMove.m_pTuning = m_afMoveTuning;
    m_afMoveTuning[16] = 3.0f;
    r(m_uKind)(m_u8MaxHitPoints)(m_u8HeroClass);
    for (float& f : m_afMoveTuning)
        r(f);
    m_afMoveTuning[17] = 2.0f;
    r(m_fFxSize)(m_u8Reward)(
        m_u8DefeatShake)(m_fShakeAmplitude)(m_fShakeValue2)(m_fShakeDuration)(m_fShakeValue5)(m_u8ShakeMode);
    return r.Ok();
}

int CKEnemyCpnt::Load(IKFile* a_pFile, int a_iKind)
{
    return a_iKind != KSaveLevel || LoadEnemyPart(a_pFile) ? 1 : 0;
}

bool CKSeizableEnemyCpnt::LoadSeizablePart(IKFile* a_pFile)
{
    if (!LoadEnemyPart(a_pFile))
        return false;
    KCpntReader r(a_pFile);
    if (!r.Holds(RecordSize))
        return false;
    for (CSEnemyShape& rShape : m_aoShape)
        r(rShape.m_fRadius)(rShape.m_u8Bone).Vector(rShape.m_v3Offset);
    r(m_oShapeBox.m_fSizeA)(m_oShapeBox.m_fSizeB)(m_oShapeBox.m_u8Bone).Vector(m_oShapeBox.m_v3Offset);
    r(m_fSeizeTuneB)(m_fLiftHeight)(
        m_fSlideSpeed2)(m_fTravelSpeed)(m_fTravelExtra)(m_fTravelHeight)(m_fTravelWarn)(m_fSeizeTuneA)(m_fSpinLoseHeight)(m_fFxNodeHeight)(m_fRecoverTime)(m_fPushSpeed)(m_fGravity);
    r(m_u8HitLimit)(m_u8HitExtra)(m_fStrikeWindow)(m_fSlideSpeed)(m_fSlideTime);
    return r.Ok();
}

int CKSeizableEnemyCpnt::Load(IKFile* a_pFile, int a_iKind)
{
    return a_iKind != KSaveLevel || LoadSeizablePart(a_pFile) ? 1 : 0;
}

bool CKSquadSeizableEnemyCpnt::LoadSquadSeizablePart(IKFile* a_pFile)
{
    KCpntReader r(a_pFile);
    return LoadSeizablePart(a_pFile) && r.Holds(4) && r(m_fAlertRadius).Ok();
}

int CKSquadSeizableEnemyCpnt::Load(IKFile* a_pFile, int a_iKind)
{
    return a_iKind != KSaveLevel || LoadSquadSeizablePart(a_pFile) ? 1 : 0;
}

int CKBasicEnemyCpnt::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    if (!LoadSquadSeizablePart(a_pFile))
        return 0;
    KCpntReader r(a_pFile);
    if (!r.Holds(RecordSize))
        return 0;
    r.Vector(m_v3HitBoxSize)(m_u8HitBoxBone)
        .Vector(m_v3HitBoxOffset)(m_fAttackRange)(m_fAttackPause)(m_fAttackTime);
    for (float& f : m_afHitTime)
        r(f);
    r(m_fAttackEnd)(m_fKeepAwayRadius)(m_fGuardRadius);
    return r.Ok() ? 1 : 0;
}

int CKRomanArcherCpnt::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    if (!LoadSquadSeizablePart(a_pFile))
        return 0;
    KCpntReader r(a_pFile);
    if (!r.Holds(RecordSize))
        return 0;
    r(m_fArcherA)(m_uArcherShot)(
        m_fArcherVolleyTime)(m_fArcherRange)(m_fArcherB)(m_fArcherInnerRange)(m_fArcherAimTime)(m_u8Archer)(m_fArcherVolleyStep);
    return r.Ok() ? 1 : 0;
}

int CKRomanTurtleCpnt::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    if (!LoadEnemyPart(a_pFile))
        return 0;
    std::uint16_t u16Count = 0;
    {
        KCpntReader r(a_pFile);
        if (!r.Holds(22))
            return 0;
        r(m_u8TurtleA)(m_uTurtleG)(
            m_u8TurtleB)(m_uTurtleH)(m_u8TurtleE)(m_u8TurtleD)(m_uTurtleI)(m_uTurtleJ)(u16Count);
        if (!r.Ok())
            return 0;
    }
    // The patterns and the tail must be in the record before the table is
    // made: a count read from the file claims memory only for bytes there.
    const std::int64_t iBytes = std::int64_t(u16Count) * PatternSize + 11;
    const std::int64_t iLeft = a_pFile->RecordBytesLeft();
    if (iLeft >= 0 && iLeft < iBytes)
        return 0;
    const std::uint32_t uEntries = u16Count ? u16Count : 1u;
    std::unique_ptr<CSTurtlePattern[]> pPatterns(new (std::nothrow) CSTurtlePattern[uEntries]);
    if (!pPatterns)
        return 0;
    KCpntReader r(a_pFile);
    for (std::uint32_t i = 0; i < u16Count; ++i)
        r(pPatterns[i].m_u32Word)(pPatterns[i].m_u16Mask);
    r(m_u16TurtleF)(m_uTurtleK)(m_uTurtleL)(m_u8TurtleC);
    if (!r.Ok())
        return 0;
    m_pPatterns = std::move(pPatterns);
    m_u32PatternCapacity = uEntries;
    m_u32PatternCount = u16Count;
    return 1;
}

/*
 * Steers enemies over the ground plane and loads their components' settings from level records. A
 * steering step blends obstacle, push and target vectors, picks speeds and a movement mode, then
 * updates yaw, velocity and position, using the tuning table that loading fills in. The loaders
 * are chained: a derived component has its base part read first, then checks that its own bytes
 * are there and reads them in file order. Values go straight into the members, so a failed load
 * can leave some of them changed.
 */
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
    // A failure sticks: after one, neither this nor the reads touch the file again, so a whole
    // chain of reads can be checked once at its end.
    bool Holds(std::int64_t a_iBytes) { return m_bOk = m_bOk && m_oFields.Holds(int(a_iBytes)); }
    template <class T> KCpntReader& operator()(T& a_rValue)
    {
        m_bOk = m_bOk && m_oFields.Values(&a_rValue, int(sizeof(T)), 1);
        return *this;
    }
    KCpntReader& Vector(KV3d& a_rValue)
    {
        // Unlike the plain read, this assigns its target even after a failure; a read that was
        // skipped leaves the vector at zero.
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

namespace
{
constexpr float SteerPi = 3.14159265f;
constexpr float SteerTwoPi = 6.28318531f;

float SteerLength(const KV3d& a_rV)
{
    return std::sqrt(a_rV.x * a_rV.x + a_rV.y * a_rV.y + a_rV.z * a_rV.z);
}

bool SteerIsZero(const KV3d& a_rV)
{
    return a_rV.x == 0.0f && a_rV.y == 0.0f && a_rV.z == 0.0f;
}

// Kept out of line: inlined at its four calls, the steering step measured
// about a fifth slower (more code on the step's hot path for a rare turn).
__attribute__((noinline)) KV3d SteerNormalised(const KV3d& a_rV)
{
    // A zero vector comes back as zero instead of NaN, which lets RotateToward test for a missing
    // direction after normalising.
    const float f = SteerLength(a_rV);
    return f > 0.0f ? KV3d{a_rV.x / f, a_rV.y / f, a_rV.z / f} : KV3d{};
}

// The heading of a direction (HeadingOfDirection's, inline); a zero
// direction keeps the given heading.
float SteerHeading(const KV3d& a_rDirection, float a_fKeep)
{
    const float fLength = SteerLength(a_rDirection);
    if (!(fLength > 0.0f))
        return a_fKeep;
    // Heading 0 lies along +z and grows towards +x: (1, 0, 0) gives pi/2, and (-1, 0, 0) gives 2
    // pi - pi/2. Rounding can push the ratio just past 1, where acos would return NaN, hence the
    // test before it.
    const float z = a_rDirection.z / fLength;
    if (std::fabs(z) > 1.0f)
        return z < 0.0f ? SteerPi : 0.0f;
    const float fAngle = std::acos(z);
    return a_rDirection.x < 0.0f ? SteerTwoPi - fAngle : fAngle;
}

// std::fmax and std::fmin as the C library answers them, inline: between
// two numbers the larger (smaller), the second one when they compare equal
// (so of two zeros the second one's sign); with a NaN the library decides.
float SteerMax(float a_fA, float a_fB)
{
    if (a_fA != a_fA || a_fB != a_fB)
        return std::fmax(a_fA, a_fB);
    return a_fA > a_fB ? a_fA : a_fB;
}

float SteerMin(float a_fA, float a_fB)
{
    if (a_fA != a_fA || a_fB != a_fB)
        return std::fmin(a_fA, a_fB);
    return a_fA < a_fB ? a_fA : a_fB;
}

// An angle into (-pi, pi].
float SteerWrapped(float a_fAngle)
{
    // fmod leaves a value strictly between -2 pi and 2 pi, so one correction is enough: 3.5
    // becomes -2.78, and -pi becomes pi.
    a_fAngle = std::fmod(a_fAngle, SteerTwoPi);
    if (a_fAngle > SteerPi)
        a_fAngle -= SteerTwoPi;
    else if (a_fAngle <= -SteerPi)
        a_fAngle += SteerTwoPi;
    return a_fAngle;
}

// The locomotion mode of a wanted heading against the current one: ahead
// forward, behind backward, the sides by which of the two is the larger.
std::uint32_t SteerSector(float a_fWanted, float a_fHeading)
{
    // The difference is not wrapped, so both headings must lie within one circle from 0 to 2 pi.
    // That is why the outer ranges mirror the inner ones: 6.2 against 0.1 differs by 6.1, above
    // 1.75 pi, and still counts as ahead.
    const float fDiff = std::fabs(a_fWanted - a_fHeading);
    const bool bLarger = a_fWanted > a_fHeading;
    if (fDiff < 0.25f * SteerPi || fDiff > 1.75f * SteerPi)
        return CSEnemyMove::ModeForward;
    if (fDiff < 0.75f * SteerPi)
        return bLarger ? CSEnemyMove::ModeSideA : CSEnemyMove::ModeSideB;
    if (fDiff <= 1.25f * SteerPi)
        return CSEnemyMove::ModeBackward;
    // Past half a circle the larger heading is reached by turning the negative way, so the sides
    // swap. Against heading 0, a wanted 1.6 is side A and a wanted 4.7 side B.
    return bLarger ? CSEnemyMove::ModeSideB : CSEnemyMove::ModeSideA;
}
} // namespace

// Position, yaw and velocity are both input and result. The velocity has to be the one left by the
// previous call, because step 11 takes the current speed from it and not from m_fSpeed. The
// vectors blended here have no vertical part, so the height stays as given.
void CSEnemyMove::Steer(KV3d& a_rPosition, float& a_rYaw, const KV3d& a_rPlace, const KV3d& a_rFacing,
                        float a_fDt, KV3d& a_rVelocity, int a_iMode, CSEnemyDetour* a_pDetour,
                        const KV3d* a_pPush)
{
    if (!m_pTuning)
        return;
    const float* t = m_pTuning;
    const float fStop = t[StopDistance];
    // 1-3: the blend of the obstacle vector, the push and the pull.
    const KV3d vAvoid = a_pDetour ? KV3d{a_pDetour->m_v3Avoid.x, 0.0f, a_pDetour->m_v3Avoid.z} : KV3d{};
    const KV3d vPush = a_pPush ? KV3d{a_pPush->x, 0.0f, a_pPush->z} : KV3d{};
    // Taken once at entry: a detour begun in step 4 changes the aim from the next call on, since
    // this call's pull is already built by then.
    const bool bDetouring = a_pDetour && a_pDetour->m_u8Detouring;
    const KV3d& rAim = bDetouring ? a_pDetour->m_v3Waypoint : a_rPlace;
    KV3d vPull = {rAim.x - a_rPosition.x, 0.0f, rAim.z - a_rPosition.z};
    const float fAim = SteerLength(vPull);
    if (fAim > 0.0f)
    {
        // Beyond the slow-down distance the pull has length 1; within it the length falls in
        // proportion. With a slow-down distance of 2, an aim 0.5 away pulls with 0.25, which lets
        // the walker ease in.
        const float fDivisor = SteerMax(fAim, t[SlowDownDistance]);
        vPull = {vPull.x / fDivisor, 0.0f, vPull.z / fDivisor};
    }
    else
        vPull = {};
    KV3d vSteer = {2.0f * vAvoid.x + t[PushWeight] * vPush.x + t[TargetWeight] * vPull.x, 0.0f,
                   2.0f * vAvoid.z + t[PushWeight] * vPush.z + t[TargetWeight] * vPull.z};
    float s = SteerLength(vSteer);
    if (s > 1.0f)
    {
        vSteer = {vSteer.x / s, 0.0f, vSteer.z / s};
        // Set to exactly 1 rather than measured again, because step 5 compares s with 1.0f and a
        // rounded length could miss it.
        s = 1.0f;
    }
    // 4: the detour advanced, started or forgotten. The waypoint lies the
    // detour distance along the obstacle vector; reaching it ends the detour.
    if (a_pDetour)
    {
        const float fToTarget = std::sqrt((a_rPlace.x - a_rPosition.x) * (a_rPlace.x - a_rPosition.x) +
                                          (a_rPlace.z - a_rPosition.z) * (a_rPlace.z - a_rPosition.z));
        if (bDetouring)
        {
            if (fAim <= fStop)
                a_pDetour->m_u8Detouring = 0;
        }
        else if (s < 2.0f * fStop && !SteerIsZero(vAvoid) && fToTarget > t[DetourDistance])
        {
            const KV3d vOut = SteerNormalised(vAvoid);
            a_pDetour->m_v3Waypoint = {a_rPosition.x + vOut.x * t[DetourDistance], a_rPosition.y,
                                       a_rPosition.z + vOut.z * t[DetourDistance]};
            a_pDetour->m_u8Detouring = 1;
        }
        if (SteerIsZero(vAvoid))
            a_pDetour->m_u8Pending = 0;
    }
    // 5: the effective distance.
    const float v = s < fStop || s == 1.0f ? s : SteerLength(vPush) + SteerLength(vPull);
    // 6: the kind's speeds; then steering, strafing or facing.
    float fTurn = t[WalkTurnSpeed];
    enum class EHow
    {
        Steer,
        Strafe,
        Face
    } eHow = EHow::Face;
    // Shared by the default mode and by mode 1 when v does not exceed the run distance. The target
    // speed set here is cleared again below if the outcome is facing.
    auto Walk = [&]()
    {
        m_fTargetSpeed = t[WalkSpeed];
        m_fAcceleration = t[WalkAcceleration];
        fTurn = t[WalkTurnSpeed];
        eHow = v > fStop ? EHow::Strafe : EHow::Face;
    };
    switch (a_iMode)
    {
    case 1:
        if (v > t[RunDistance])
        {
            m_fTargetSpeed = t[RunSpeed];
            m_fAcceleration = t[RunAcceleration];
            fTurn = t[RunTurnSpeed];
            eHow = EHow::Steer;
        }
        else
            Walk();
        break;
    case 2:
        m_fTargetSpeed = t[AltSpeed];
        m_fAcceleration = t[AltAcceleration];
        fTurn = t[AltTurnSpeed];
        eHow = v > fStop ? EHow::Steer : EHow::Face;
        break;
    // The turn speed is still the walking one it was initialised with. The speeds stay just while
    // the heading is nearly straight; a larger turn below sets the walking ones.
    case 3:
        // The current speeds stay; the walker steers.
        eHow = EHow::Steer;
        break;
    default:
        Walk();
        break;
    }
    // This brakes rather than halts when the blend is still longer than the stop distance: step 11
    // then lowers the speed by the acceleration.
    if (eHow == EHow::Face)
        m_fTargetSpeed = 0.0f;
    const float fHeading = a_rYaw;
    float fWanted = fHeading;
    KV3d vMotion{};
    if (eHow == EHow::Steer)
    {
        // 7.
        fWanted = SteerHeading(vSteer, fHeading);
        // Nearly aligned, the walker moves along its present heading, so its path bends as the yaw
        // turns. Otherwise it moves along the blend at once, at walking speed even if running was
        // chosen, with the mode telling which way that is relative to the body.
        if (std::fabs(SteerWrapped(fWanted - fHeading)) < t[StraightAngle])
        {
            // KDirectionOfHeading's, inline.
            vMotion = {std::sin(fHeading), 0.0f, std::cos(fHeading)};
            m_u32Mode = ModeStraight;
        }
        else
        {
            vMotion = SteerNormalised(vSteer);
            m_fTargetSpeed = t[WalkSpeed];
            m_fAcceleration = a_iMode == 2 ? t[AltAcceleration] : t[WalkAcceleration];
            fTurn = a_iMode == 2 ? t[AltTurnSpeed] : t[WalkTurnSpeed];
            m_u32Mode = SteerSector(fWanted, fHeading);
        }
    }
    else if (eHow == EHow::Strafe)
    {
        // 8.
        fWanted = SteerHeading(a_rFacing, fHeading);
        vMotion = SteerNormalised(vSteer);
        m_u32Mode = SteerSector(SteerHeading(vSteer, fHeading), fHeading);
    }
    else
    {
        // 9.
        fWanted = SteerHeading(a_rFacing, fHeading);
        m_u32Mode = ModeFacing;
        vMotion = SteerNormalised(vSteer);
    }
    // 10: the turn, the shorter way, landing on the wanted heading.
    const float fLeft = SteerWrapped(fWanted - fHeading);
    const float fStep = fTurn * a_fDt;
    float fYaw = fHeading;
    if (fStep >= std::fabs(fLeft))
    {
        fYaw = fWanted;
        if (v < fStop)
            m_u32Mode = ModeIdle;
    }
    else
        fYaw += fLeft < 0.0f ? -fStep : fStep;
    fYaw = std::fmod(fYaw, SteerTwoPi);
    if (fYaw < 0.0f)
        fYaw += SteerTwoPi;
    // Adding 2 pi to a tiny negative yaw can round to 2 pi itself, which is outside the range. The
    // negated test also turns a NaN yaw into 0.
    if (!(fYaw < SteerTwoPi))
        fYaw = 0.0f;
    a_rYaw = fYaw;
    // 11: the speed along the motion direction.
    if (s > fStop)
    {
        // Just the part of the old velocity along the new direction is kept: a speed of 4 turned
        // by 45 degrees starts from 2.83, and one turned by 90 degrees or more starts from 0.
        const float fAlong =
            a_rVelocity.x * vMotion.x + a_rVelocity.y * vMotion.y + a_rVelocity.z * vMotion.z;
        float fSpeed = SteerMax(fAlong, 0.0f);
        const float fChange = m_fAcceleration * a_fDt;
        // The change is clamped at the target, so the speed cannot swing around it. From 2 towards
        // 3 with acceleration 10 and a step of 0.05 s it becomes 2.5, then 3.
        if (fSpeed < m_fTargetSpeed)
            fSpeed = SteerMin(fSpeed + fChange, m_fTargetSpeed);
        else
            fSpeed = SteerMax(fSpeed - fChange, m_fTargetSpeed);
        m_fSpeed = fSpeed;
        a_rPosition.x += vMotion.x * fSpeed * a_fDt;
        a_rPosition.y += vMotion.y * fSpeed * a_fDt;
        a_rPosition.z += vMotion.z * fSpeed * a_fDt;
        a_rVelocity = {vMotion.x * fSpeed, vMotion.y * fSpeed, vMotion.z * fSpeed};
    }
    else
    {
        // Here the walker stops at once, without braking, and its position is left alone.
        m_fSpeed = 0.0f;
        a_rVelocity = {};
    }
    // 12: the animation's speed factor.
    if (m_u32Mode != ModeFacing && m_fSpeed < 0.3f)
        m_u32Mode = ModeIdle;
    const float fScale = m_u32Mode == ModeStraight ? t[StraightSpeedScale] : t[MovingSpeedScale];
    // A scale of zero, below zero or NaN gives factor 1 instead of a division. Otherwise a speed
    // of 3 with a scale of 2 plays the animation at 1.5.
    if (m_u32Mode == ModeIdle || m_u32Mode == ModeFacing || !(fScale > 0.0f))
        m_fSpeedFactor = 1.0f;
    else
        m_fSpeedFactor = SteerLength(a_rVelocity) / fScale;
}

// The direction is stored as given, so it has to be of unit length already for the three axes to
// match. For (0, 0, 1) the right axis is (1, 0, 0) and the up axis (0, 1, 0). The translation is
// not touched.
void CSEnemyMove::FrameFromDirection(GfxMatrix& a_rMatrix, const KV3d& a_rDirection)
{
    a_rMatrix.m_vAt = {a_rDirection.x, a_rDirection.y, a_rDirection.z};
    // right = world up x at = (at.z, 0, -at.x).
    KV3d vRight = {a_rDirection.z, 0.0f, -a_rDirection.x};
    // Zero when the direction has no horizontal part; dividing by it would fill the axes with NaN,
    // so fixed ones are used.
    const float fRight = SteerLength(vRight);
    if (fRight > 0.0f)
    {
        vRight = {vRight.x / fRight, 0.0f, vRight.z / fRight};
        const KV3d& a = a_rDirection;
        KV3d vUp = {a.y * vRight.z - a.z * vRight.y, a.z * vRight.x - a.x * vRight.z,
                    a.x * vRight.y - a.y * vRight.x};
        vUp = SteerNormalised(vUp);
        a_rMatrix.m_vRight = {vRight.x, vRight.y, vRight.z};
        a_rMatrix.m_vUp = {vUp.x, vUp.y, vUp.z};
    }
    else
    {
        a_rMatrix.m_vRight = {1.0f, 0.0f, 0.0f};
        a_rMatrix.m_vUp = {0.0f, 0.0f, 1.0f};
    }
    // The type bits described the former contents and may not hold for the new axes.
    a_rMatrix.m_uFlags &= ~GfxMatrixTypeMask;
}

// Works on the horizontal parts alone. It returns true once the wanted direction is within the
// maximum angle and has been taken over; after a partial turn it returns false, so a caller can
// repeat it frame by frame. In both cases the result has unit length and no height.
bool CSEnemyMove::RotateToward(KV3d& a_rDirection, const KV3d& a_rWanted, float a_fMaxAngle)
{
    KV3d d = SteerNormalised({a_rDirection.x, 0.0f, a_rDirection.z});
    const KV3d w = SteerNormalised({a_rWanted.x, 0.0f, a_rWanted.z});
    // The cross product's vertical part: d x w = (.., d.z w.x - d.x w.z, ..).
    const float fCross = d.z * w.x - d.x * w.z;
    // Rounding can carry the dot product of two unit vectors slightly past 1, for which acos gives
    // NaN.
    const float fDot = std::fmax(-1.0f, std::fmin(1.0f, d.x * w.x + d.z * w.z));
    const float fAngle = std::acos(fDot);
    if (!SteerIsZero(d) && !SteerIsZero(w) && fAngle <= a_fMaxAngle)
    {
        a_rDirection = w;
        return true;
    }
    // With one of the vectors zero, or the two exactly opposite, no side is the shorter one, and
    // the direction stays as it was.
    if (fCross == 0.0f)
        return false;
    // A turn about the vertical axis by the maximum angle, toward w.
    const float fTurn = fCross > 0.0f ? a_fMaxAngle : -a_fMaxAngle;
    const float c = std::cos(fTurn), sn = std::sin(fTurn);
    a_rDirection = {d.x * c + d.z * sn, 0.0f, -d.x * sn + d.z * c};
    return false;
}

float CSEnemyMove::HeadingOfDirection(const KV3d& a_rDirection)
{
    const float fLength = SteerLength(a_rDirection);
    if (!(fLength > 0.0f))
        return 0.0f;
    const float fAngle = std::acos(std::fmax(-1.0f, std::fmin(1.0f, a_rDirection.x / fLength)));
    return a_rDirection.z > 0.0f ? SteerTwoPi - fAngle : fAngle;
}

bool CKEnemyCpnt::LoadEnemyPart(IKFile* a_pFile)
{
    KCpntReader r(a_pFile);
    if (!r.Holds(RecordSize))
        return false;
    // The reset comes before the pointer is set, since it replaces the whole state. The pointer
    // leads into this component's own array, so a memberwise copy of the component would still
    // read the source's tuning.
    m_oMove = CSEnemyMove{};
    m_oMove.m_pTuning = m_afMoveTuning;
    r(m_uKind)(m_u8MaxHitPoints)(m_u8HeroClass);
    for (float& f : m_afMoveTuning)
        r(f);
    // Replaces the value just read for this entry, so it must stay after the loop, which would
    // overwrite it. The read itself is still needed to keep the file position in step.
    m_afMoveTuning[17] = 2.0f;
    r(m_fFxSize)(m_u8Reward)(
        m_u8DefeatShake)(m_fShakeAmplitude)(m_fShakeValue2)(m_fShakeDuration)(m_fShakeValue5)(m_u8ShakeMode);
    return r.Ok();
}

int CKEnemyCpnt::Load(IKFile* a_pFile, int a_iKind)
{
    // Kinds other than the level kind read nothing and count as success.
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
    // The order is the file's. Neighbours of the same size could be swapped without any read
    // failing, and would then hold each other's values.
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
    // The order of the operands matters: the base part must be consumed before the 4 bytes of the
    // radius are looked for.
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
    // A new reader starts out without an error, which is right here because a failed base part has
    // already returned.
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
    // The shot count is a single byte between floats; its member type sets the number of bytes
    // read, so widening it would shift the interval after it.
    r(m_fAimHeight)(m_fArrowSpeed)(m_fAimTime)(m_fShootingRange)(m_fTurnSpeed)(m_fMinimumRange)(m_fWaitTime)(
        m_u8ShotsPerSeries)(m_fShotInterval);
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
        // The fixed head, including the two bytes of the pattern count, is checked by itself
        // because the size of the rest depends on that count.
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
    // A count of 0 still makes one entry, so the table pointer is not null after a successful
    // load; the count kept below stays 0.
    const std::uint32_t uEntries = u16Count ? u16Count : 1u;
    // Failed memory is reported as a failed load, not an exception, and the local owner frees the
    // table on the early returns below.
    std::unique_ptr<CSTurtlePattern[]> pPatterns(new (std::nothrow) CSTurtlePattern[uEntries]);
    if (!pPatterns)
        return 0;
    KCpntReader r(a_pFile);
    for (std::uint32_t i = 0; i < u16Count; ++i)
        r(pPatterns[i].m_u32Word)(pPatterns[i].m_u16Mask);
    r(m_u16TurtleF)(m_uTurtleK)(m_uTurtleL)(m_u8TurtleC);
    // The masks drive at most 16 soldiers.
    if (!r.Ok() || m_u16TurtleF > MaxSoldiers)
        return 0;
    // The former table, capacity and count are replaced together and last, so a failed load keeps
    // them consistent, though the plain fields read above may already have changed.
    m_pPatterns = std::move(pPatterns);
    m_u32PatternCapacity = uEntries;
    m_u32PatternCount = u16Count;
    return 1;
}

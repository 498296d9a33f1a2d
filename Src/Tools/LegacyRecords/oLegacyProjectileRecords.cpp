/*
 * Writes the records of the projectile service, its scrap, ballistic and bomb kinds, the catapult
 * and the boss, as well as the catapult's two-byte life image. The kinds share one shape: a node
 * count and flags at the head, tuning values and references in the middle, and the nodes
 * themselves at the end. The catapult and the boss begin with their hook record instead and have
 * no such node list. Each function fills a builder of its own in the exact order of the format, so
 * the order of the calls must not change.
 */
#include "Tools/LegacyRecords/oLegacyProjectileRecords.h"

#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"

std::vector<std::uint8_t> oLegacyProjectileServiceData(const std::vector<std::uint32_t>& a_rKinds)
{
    oCLegacyRecordBuilder o;
    // The count is a single byte, so the list can hold at most 255 kinds; a longer one would wrap
    // the count while every word is still written.
    o.U8(std::uint8_t(a_rKinds.size()));
    for (std::uint32_t u : a_rKinds)
        o.U32(u);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyScrapKindData(const oSLegacyScrapKindRecord& a_rKind)
{
    const oSLegacyScrapKindRecord& r = a_rKind;
    oCLegacyRecordBuilder o;
    // The node count opens the record but the nodes close it, so a reader must keep the count
    // until after the life spread.
    o.U8(std::uint8_t(r.m_vNodes.size())).U32(r.m_uFlags);
    o.F32(r.m_fGravity).F32(r.m_fRestitution).F32(r.m_fLifeBase).F32(r.m_fSpinSpeed).F32(r.m_fGroundOffset);
    o.F32(r.m_fLifeSpread);
    for (std::uint32_t u : r.m_vNodes)
        o.U32(u);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyBallisticKindData(const oSLegacyBallisticKindRecord& a_rKind)
{
    const oSLegacyBallisticKindRecord& r = a_rKind;
    oCLegacyRecordBuilder o;
    o.U8(std::uint8_t(r.m_vNodes.size())).U32(r.m_uFlags);
    o.F32(r.m_fGravity).F32(r.m_fRestitution).F32(r.m_fDrag).F32(r.m_fMaxAge).F32(r.m_fRadius).F32(r.m_fFxSpeed);
    o.F32(r.m_fTrailHalfHeight).U32(r.m_uImpactParticles).U32(r.m_uFlightParticles).U32(r.m_uTrail);
    // A 16-bit and an 8-bit value stand before the nodes, so these words do not begin at a
    // multiple of four bytes.
    o.U16(r.m_uSphereFlags).U8(r.m_uSphereKind);
    for (std::uint32_t u : r.m_vNodes)
        o.U32(u);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyBombKindData(const oSLegacyBombKindRecord& a_rKind)
{
    const oSLegacyBombKindRecord& r = a_rKind;
    oCLegacyRecordBuilder o;
    o.U8(std::uint8_t(r.m_vNodes.size())).U32(r.m_uFlags);
    o.F32(r.m_fGravity).F32(r.m_fRestitution).F32(r.m_fDrag).F32(r.m_fRadius).F32(r.m_fDustSpeed).F32(r.m_fFuseTime);
    o.F32(r.m_fValueA).F32(r.m_fValueB);
    // Spark and explosion references have no count, unlike the nodes below, so the sizes of these
    // arrays are part of the format.
    for (std::uint32_t u : r.m_auSparks)
        o.U32(u);
    o.U32(r.m_uDust);
    for (std::uint32_t u : r.m_auExplosion)
        o.U32(u);
    o.U32(r.m_uExplosionObject).U32(r.m_uShadow);
    for (std::uint32_t u : r.m_vNodes)
        o.U32(u);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyCatapultData(const oSLegacyCatapultRecord& a_rCatapult)
{
    const oSLegacyCatapultRecord& r = a_rCatapult;
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyHookData(r.m_oHook)).U32(r.m_uAnimSet).U32(r.m_uSounds).U32(r.m_uCollision).U32(r.m_uArm);
    o.U32(r.m_uReadyBall);
    for (std::uint32_t u : r.m_auBalls)
        o.U32(u);
    // The flags byte stands between two references, so the cup and body words cannot be merged
    // into one run of words.
    o.U32(r.m_uCup).U8(r.m_uFlags).U32(r.m_uBody);
    for (float f : r.m_afBase)
        o.F32(f);
    o.F32(r.m_fTurnSpeed);
    // The target comes after the turn speed and before the start facing; all three groups are
    // plain floats, so a swap would leave the record's size unchanged and go unnoticed by a length
    // check.
    for (float f : r.m_afTarget)
        o.F32(f);
    for (float f : r.m_afStartFacing)
        o.F32(f);
    o.U8(r.m_uHitPoints).U8(r.m_uHeroClass).U8(r.m_uKind).F32(r.m_fMinRange).F32(r.m_fMaxRange);
    o.F32(r.m_fRiseHideHeight);
    for (float f : r.m_afThrowOffset)
        o.F32(f);
    o.F32(r.m_fThrowAngle).F32(r.m_fBallRadius).F32(r.m_fBallSpeed).F32(r.m_fRiseTime).F32(r.m_fFallTime);
    o.F32(r.m_fBlastGrowth).F32(r.m_fBlastRadius).U32(r.m_uBlastNode).F32(r.m_fReloadTime).U32(r.m_uBallParticles);
    o.U32(r.m_uBlastFx).U32(r.m_uWreckFxA).U32(r.m_uWreckFxB).U32(r.m_uHitFx).U32(r.m_uShadow);
    o.U8(r.m_uBonusCount).U8(r.m_uStrongHitDamage).U8(r.m_uSector).U32(r.m_uDebris).U32(r.m_uSplash);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyCatapultLifeImage(bool a_bDestroyed, bool a_bEnabled)
{
    oCLegacyRecordBuilder o;
    // One byte for each flag, destroyed first: a destroyed catapult that is still enabled gives 1,
    // 1 and an intact, disabled one 0, 0.
    o.U8(a_bDestroyed ? 1 : 0).U8(a_bEnabled ? 1 : 0);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyBossData(const oSLegacyBossRecord& a_rBoss)
{
    const oSLegacyBossRecord& r = a_rBoss;
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyHookData(r.m_oHook));
    for (float f : r.m_afAvoidanceVelocity)
        o.F32(f);
    o.F32(r.m_fAvoidanceRadius);
    for (float f : r.m_afTuning)
        o.F32(f);
    o.F32(r.m_fShakeDistance).F32(r.m_fShakeMinDistance).F32(r.m_fRumbleFactor);
    o.I32(r.m_iBonusA).I32(r.m_iBonusB).I32(r.m_iBonusC).U8(r.m_uWeakPointHits).U8(r.m_uHeroClass);
    // The phases follow one another whole, each with its floats, 12 zero bytes and then its shot
    // count, rather than as one column per field.
    for (const oSLegacyBossPhase& rPhase : r.m_aoPhases)
    {
        for (float f : rPhase.m_afFields)
            o.F32(f);
        // These bytes have no member in the phase struct; they hold the place between the floats
        // and the shot count, and without them every later field would move.
        const std::uint8_t auUnused[12] = {};
        o.Bytes(auUnused, sizeof(auUnused)).U8(rPhase.m_uShotsPerVolley);
    }
    for (const oSLegacyBossShake& rShake : r.m_aoShakes)
        o.F32(rShake.m_fAmplitude).F32(rShake.m_fMinAmplitude).U32(rShake.m_uPeriod).F32(rShake.m_fDuration).F32(rShake.m_fDecay);
    o.U32(r.m_uSounds);
    for (std::uint32_t u : r.m_auParticles)
        o.U32(u);
    for (const oSLegacyBossShot& rShot : r.m_aoShots)
        o.U32(rShot.m_uKind).F32(rShot.m_fValue).F32(rShot.m_fMinSpeed).F32(rShot.m_fMaxSpeed).F32(rShot.m_fSpread);
    for (std::uint32_t u : r.m_auVolumes)
        o.U32(u);
    o.U32(r.m_uTurret).U32(r.m_uHead).U32(r.m_uPath);
    for (std::uint32_t u : r.m_auCollision)
        o.U32(u);
    // Written side by side, with all the words of one side before the next; the weak points below
    // follow the same pattern.
    for (const auto& rSide : r.m_aauSides)
        for (std::uint32_t u : rSide)
            o.U32(u);
    for (const auto& rPoint : r.m_aauWeakPoints)
        for (std::uint32_t u : rPoint)
            o.U32(u);
    for (std::uint16_t u : r.m_auEvents)
        o.U16(u);
    o.F32(r.m_fFxA1).F32(r.m_fFxA2);
    // Eight zero bytes keep the place between the two floats and the name's length.
    const std::uint8_t auFxBytes[8] = {};
    o.Bytes(auFxBytes, sizeof(auFxBytes));
    // The name is the one part here whose own length varies. Its 16-bit length comes first and no
    // terminator is added, so a name of 5 characters takes 7 bytes and an empty one just the 2 of
    // the length. Everything after it shifts with the name, so the later fields have no fixed
    // offset.
    o.U16(std::uint16_t(r.m_oFxAName.size()));
    o.Bytes(r.m_oFxAName.data(), r.m_oFxAName.size());
    o.F32(r.m_fFxA3);
    for (std::uint32_t u : r.m_auFxB)
        o.U32(u);
    o.U32(r.m_uFxBObject).U32(r.m_uCameraPath);
    return o.Take();
}

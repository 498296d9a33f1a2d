/*
 * Builds the byte records of enemies, turtle formations, their tuning components, and squads with
 * their choreographies. Small helpers append one part each to a builder they are given, and the
 * public functions chain these parts or embed the finished bytes of a simpler record through
 * Bytes, so a change to a shared part moves the fields of every record built on it. The order and
 * width of the calls are the layout. Arrays of fixed size are written without a count, while the
 * vectors either get a count in front or, in the shield formations, are brought to a length set by
 * the kind.
 */
#include "Tools/LegacyRecords/oLegacyEnemyRecords.h"

#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"

namespace
{
// The pointer carries no length, so a_iCount must not exceed the array behind it. The callers pass
// literal counts equal to the sizes declared in the records; change both together.
void EnemyFloats(oCLegacyRecordBuilder& a_rOut, const float* a_pValues, int a_iCount)
{
    for (int i = 0; i < a_iCount; ++i)
        a_rOut.F32(a_pValues[i]);
}

// The enemy's fields after its hook's.
void EnemyFields(oCLegacyRecordBuilder& a_rOut, const oSLegacyEnemyRecord& e)
{
    a_rOut.U32(e.m_uEnemyFlags);
    EnemyFloats(a_rOut, e.m_afPosition.data(), 3);
    a_rOut.F32(e.m_fYaw).U8(e.m_uHitPoints).U8(e.m_uVariant).U32(e.m_uGroup);
    EnemyFloats(a_rOut, e.m_afVelocity.data(), 3);
    a_rOut.F32(e.m_fAvoidRadius).U32(e.m_uCpnt).U32(e.m_uNextMember).U32(e.m_uShadow).U32(e.m_uFxSource);
}

// Kept apart from EnemyFields because seizable enemies put their own fields between the two.
// Writes 6 floats, 3 words and the last word.
void SquadPart(oCLegacyRecordBuilder& a_rOut, const oSLegacyEnemyRecord& e)
{
    EnemyFloats(a_rOut, e.m_afSquadPlaceFace.data(), 6);
    for (std::uint32_t u : e.m_auSquadWords)
        a_rOut.U32(u);
    a_rOut.U32(e.m_uSquadWord);
}

// The hook's bytes and the enemy's fields, without the squad block: callers add that with
// SquadPart once their own fields are out.
void EnemyPart(oCLegacyRecordBuilder& a_rOut, const oSLegacyEnemyRecord& e)
{
    a_rOut.Bytes(oLegacyHookData(e.m_oHook));
    EnemyFields(a_rOut, e);
}

// Common start of the component records. Unlike the enemies' records it has no hook in front, so
// the kind word comes first.
void CpntEnemyPart(oCLegacyRecordBuilder& a_rOut, const oSLegacyEnemyCpntRecord& c)
{
    a_rOut.U32(c.m_uKind).U8(c.m_uMaxHitPoints).U8(c.m_uHeroClass);
    EnemyFloats(a_rOut, c.m_afMoveTuning.data(), 20);
    a_rOut.F32(c.m_fFxSize).U8(c.m_uReward).U8(c.m_uDefeatShake).F32(c.m_afShake[0]).F32(c.m_afShake[1]);
    a_rOut.F32(c.m_afShake[2]).F32(c.m_afShake[3]).U8(c.m_uShakeMode);
}
} // namespace

// The caller must already have written the hook's bytes and its own fields, as neither is added
// here.
void oLegacyWriteSquadEnemyFields(oCLegacyRecordBuilder& a_rOut, const oSLegacyEnemyRecord& a_rEnemy)
{
    EnemyFields(a_rOut, a_rEnemy);
    SquadPart(a_rOut, a_rEnemy);
}

// Appends 9 values in all: the node word, the bone byte, 3 offset floats and 4 rotation floats. A
// point left at its defaults still takes its full place.
void oLegacyWriteAttachPoint(oCLegacyRecordBuilder& a_rOut, const oSLegacyAttachPoint& a_rPoint)
{
    a_rOut.U32(a_rPoint.m_uNode).U8(a_rPoint.m_uBone);
    EnemyFloats(a_rOut, a_rPoint.m_afOffset.data(), 3);
    EnemyFloats(a_rOut, a_rPoint.m_afRotation.data(), 4);
}

std::vector<std::uint8_t> oLegacySquadSeizablePrefix(const oSLegacyEnemyRecord& a_rEnemy,
                                                      const oSLegacySeizableRecord& a_rSeizable)
{
    oCLegacyRecordBuilder o;
    EnemyPart(o, a_rEnemy);
    const oSLegacySeizableRecord& s = a_rSeizable;
    o.F32(s.m_fSeizeTimer2).U8(s.m_auAnims[0]).U8(s.m_auAnims[1]).U8(s.m_auAnims[2]);
    for (std::uint32_t u : s.m_auShapes)
        o.U32(u);
    for (std::uint32_t u : s.m_auFxNodes)
        o.U32(u);
    o.U32(s.m_uSlotPool).U32(s.m_uSlot).U32(s.m_uSlotOwner);
    oLegacyWriteAttachPoint(o, s.m_oGrabPoint);
    // The squad block closes the prefix, after the grab point, though its values come from the
    // enemy record written at the start.
    SquadPart(o, a_rEnemy);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyBasicEnemyData(const oSLegacyBasicEnemyRecord& a_rEnemy, bool a_bLeader)
{
    oCLegacyRecordBuilder o;
    const oSLegacyBasicEnemyRecord& b = a_rEnemy;
    o.Bytes(oLegacySquadSeizablePrefix(b.m_oEnemy, b.m_oSeizable));
    o.U32(b.m_uHeadPiece);
    for (std::uint32_t u : b.m_auBodyPieces)
        o.U32(u);
    for (std::uint32_t u : b.m_auChargeFx)
        o.U32(u);
    o.U32(b.m_uAnimDict).U32(b.m_uSoundList).U32(b.m_uAttackVolume);
    oLegacyWriteAttachPoint(o, b.m_oHeadAttach);
    oLegacyWriteAttachPoint(o, b.m_oBodyAttach);
    o.F32(b.m_fHeadScale).F32(b.m_fBodyScale);
    // The leader's references go last, so a basic enemy's record is the same as the leader's up to
    // this point. Without a_bLeader they are left out altogether, not written as oLegacyNoRef.
    if (a_bLeader)
        o.U32(b.m_uOrderAnims).U32(b.m_uOrderSounds);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyRocketRomanData(const oSLegacyRocketRomanRecord& a_rRoman)
{
    oCLegacyRecordBuilder o;
    // a_bLeader stays at its default of false, so order animations and sounds set in m_oBasic do
    // not reach this record and the ride animations follow the body scale directly.
    o.Bytes(oLegacyBasicEnemyData(a_rRoman.m_oBasic));
    o.U32(a_rRoman.m_uRideAnims).U32(a_rRoman.m_uTrailFx).U32(a_rRoman.m_uRocketVolume).U32(a_rRoman.m_uRocketSounds);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyRomanArcherData(const oSLegacyRomanArcherRecord& a_rArcher)
{
    oCLegacyRecordBuilder o;
    const oSLegacyRomanArcherRecord& a = a_rArcher;
    o.Bytes(oLegacySquadSeizablePrefix(a.m_oEnemy, a.m_oSeizable));
    o.U32(a.m_uArrowNode).U32(a.m_uBowPiece);
    oLegacyWriteAttachPoint(o, a.m_oBowAttach);
    oLegacyWriteAttachPoint(o, a.m_oSecondAttach);
    for (std::uint32_t u : a.m_auChargeFx)
        o.U32(u);
    // The two animation bytes sit between words, with no padding added here to align the arrow
    // kind after them.
    o.U32(a.m_uSoldierAnims).U32(a.m_uBowAnims).U8(a.m_uBowAnimCurrent).U8(a.m_uBowAnimRequest);
    o.U32(a.m_uArrowKind).U32(a.m_uSoundList);
    return o.Take();
}

namespace
{
// The enemy, squad and turtle parts every formation begins with.
template <class TRecord> void TurtlePart(oCLegacyRecordBuilder& a_rOut, const TRecord& t)
{
    // A template because the pyramidal and shield formation records are unrelated structs that
    // merely share these member names; a rename must be made in both. With no seizable part, the
    // squad block follows the enemy's fields at once.
    EnemyPart(a_rOut, t.m_oEnemy);
    SquadPart(a_rOut, t.m_oEnemy);
    for (std::uint32_t u : t.m_auTurtleRefs)
        a_rOut.U32(u);
    EnemyFloats(a_rOut, t.m_afFxPoints.data(), 27);
    a_rOut.U16(t.m_uRaisedMask).U16(t.m_uLoweredMask).U16(t.m_uApproachEvent).U16(t.m_uLeaveEvent);
    for (std::uint32_t u : t.m_auDebris)
        a_rOut.U32(u);
}

// Writes exactly a_uCount words, so the list's length never moves the fields behind it. With a
// count of 8, a list of 3 gives its 3 references and 5 times oLegacyNoRef, and a list of 10 loses
// its last 2.
void FormationRefs(oCLegacyRecordBuilder& a_rOut, const std::vector<std::uint32_t>& a_rRefs, std::size_t a_uCount)
{
    for (std::size_t i = 0; i < a_uCount; ++i)
        a_rOut.U32(i < a_rRefs.size() ? a_rRefs[i] : oLegacyNoRef);
}

// The same rule for triples, with (0, 0, 0) for each missing one: a count of 5 gives 15 floats
// even from an empty list.
void FormationTriples(oCLegacyRecordBuilder& a_rOut, const std::vector<std::array<float, 3>>& a_rTriples,
                      std::size_t a_uCount)
{
    for (std::size_t i = 0; i < a_uCount; ++i)
    {
        const std::array<float, 3> a = i < a_rTriples.size() ? a_rTriples[i] : std::array<float, 3>{};
        EnemyFloats(a_rOut, a.data(), 3);
    }
}

// The counts come from the kind, not from the lists. Positions and extents both use a_uVolumes, so
// entry i of each belongs to volume i; a list with a gap must hold a placeholder there, as the
// filling happens only at the end.
std::vector<std::uint8_t> FormationData(const oSLegacyShieldFormationRecord& t, std::size_t a_uSoldiers,
                                        std::size_t a_uShields, std::size_t a_uWalls, std::size_t a_uVolumes,
                                        bool a_bExtraList)
{
    oCLegacyRecordBuilder o;
    TurtlePart(o, t);
    FormationRefs(o, t.m_vShields, a_uShields);
    FormationRefs(o, t.m_vWalls, a_uWalls);
    FormationRefs(o, t.m_vSoldierVolumes, a_uVolumes);
    o.U32(t.m_uSphere);
    FormationTriples(o, t.m_vSoldierVolumePositions, a_uVolumes);
    FormationTriples(o, t.m_vSoldierVolumeExtents, a_uVolumes);
    FormationRefs(o, t.m_vSoldierClones, a_uSoldiers);
    if (a_bExtraList)
        o.U32(t.m_uExtraSoldierAnims);
    return o.Take();
}
} // namespace

// The soldier count is the first argument although the clones are written near the end. Here 8
// shields, 8 walls and 15 volumes give 31 references, then come the sphere, 30 triples, 12 clones
// and the extra list.
std::vector<std::uint8_t> oLegacyDonutTurtleData(const oSLegacyShieldFormationRecord& a_rTurtle)
{
    return FormationData(a_rTurtle, 12, 8, 8, 15, true);
}

// 5 shields, 3 walls and 7 volumes give 15 references before the sphere, then 14 triples and 4
// clones. An m_uExtraSoldierAnims set in the record is ignored.
std::vector<std::uint8_t> oLegacyTriangularTurtleData(const oSLegacyShieldFormationRecord& a_rTurtle)
{
    return FormationData(a_rTurtle, 4, 5, 3, 7, false);
}

std::vector<std::uint8_t> oLegacySquareTurtleData(const oSLegacyShieldFormationRecord& a_rTurtle)
{
    return FormationData(a_rTurtle, 5, 1, 1, 5, false);
}

// Its lists are fixed arrays, so nothing is filled or cut. All 27 centre floats come before the 27
// half-size floats; the two are not interleaved per soldier.
std::vector<std::uint8_t> oLegacyPyramidalTurtleData(const oSLegacyPyramidalTurtleRecord& a_rTurtle)
{
    oCLegacyRecordBuilder o;
    const oSLegacyPyramidalTurtleRecord& t = a_rTurtle;
    TurtlePart(o, t);
    for (std::uint32_t u : t.m_auVolumes)
        o.U32(u);
    EnemyFloats(o, t.m_afSoldierCentres.data(), 27);
    EnemyFloats(o, t.m_afSoldierHalves.data(), 27);
    for (std::uint32_t u : t.m_auSoldierNodes)
        o.U32(u);
    o.U32(t.m_uLowerAnims);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyEnemyCpntData(const oSLegacyEnemyCpntRecord& a_rCpnt)
{
    oCLegacyRecordBuilder o;
    CpntEnemyPart(o, a_rCpnt);
    return o.Take();
}

namespace
{
void CpntSeizablePart(oCLegacyRecordBuilder& a_rOut, const oSLegacyEnemyCpntRecord& c)
{
    CpntEnemyPart(a_rOut, c);
    // Radius and bone come from the record, but the offsets are fixed here: the three spheres get
    // a second coordinate of about 0.5, 0.9 and 1.3, the others being 0. The box after them
    // likewise has a fixed bone 0 and offset (0, 0.9, 0).
    for (int i = 0; i < 3; ++i)
        a_rOut.F32(c.m_afShapeRadius[std::size_t(i)]).U8(c.m_auShapeBones[std::size_t(i)]).F32(0.0f).F32(0.5f + float(i) * 0.4f).F32(0.0f);
    a_rOut.F32(c.m_afBoxSizes[0]).F32(c.m_afBoxSizes[1]).U8(0).F32(0.0f).F32(0.9f).F32(0.0f);
    EnemyFloats(a_rOut, c.m_afSeizeTuning.data(), 13);
    a_rOut.U8(c.m_auHits[0]).U8(c.m_auHits[1]);
    EnemyFloats(a_rOut, c.m_afSlide.data(), 3);
}
} // namespace

std::vector<std::uint8_t> oLegacySeizableEnemyCpntData(const oSLegacyEnemyCpntRecord& a_rCpnt, bool a_bSquad)
{
    oCLegacyRecordBuilder o;
    CpntSeizablePart(o, a_rCpnt);
    // For a record outside a squad the radius is omitted, so the bytes end with the three slide
    // floats.
    if (a_bSquad)
        o.F32(a_rCpnt.m_fAlertRadius);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyBasicEnemyCpntData(const oSLegacyEnemyCpntRecord& a_rCpnt)
{
    oCLegacyRecordBuilder o;
    const oSLegacyEnemyCpntRecord& c = a_rCpnt;
    CpntSeizablePart(o, c);
    // Written unconditionally, which makes the start of this record equal to
    // oLegacySeizableEnemyCpntData with a_bSquad true.
    o.F32(c.m_fAlertRadius);
    EnemyFloats(o, c.m_afHitBoxSize.data(), 3);
    o.U8(c.m_uHitBoxBone);
    EnemyFloats(o, c.m_afHitBoxOffset.data(), 3);
    o.F32(c.m_fAttackRange).F32(c.m_fAttackPause).F32(c.m_fAttackTime);
    EnemyFloats(o, c.m_afHitTimes.data(), 4);
    o.F32(c.m_fAttackEnd).F32(c.m_fKeepAwayRadius).F32(c.m_fGuardRadius);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyTurtleCpntData(const oSLegacyEnemyCpntRecord& a_rCpnt)
{
    oCLegacyRecordBuilder o;
    const oSLegacyEnemyCpntRecord& c = a_rCpnt;
    // Turtles take just the enemy part; the sphere, box and seize values in the same struct are
    // not written for them.
    CpntEnemyPart(o, c);
    o.U8(c.m_uTurtleFlags).F32(c.m_fTurtleStored).U8(c.m_uProjectileDamage).F32(c.m_fApproachRange);
    o.U8(c.m_uPowerUpBonuses).U8(c.m_uBonuses).F32(c.m_fBonusSpread).F32(c.m_fBonusLift);
    // The count is stored in 16 bits, so the list must stay within 65535 entries. The loop then
    // writes one word and one 16-bit mask per pattern.
    o.U16(std::uint16_t(c.m_vPatterns.size()));
    for (const auto& r : c.m_vPatterns)
        o.U32(r.first).U16(r.second);
    o.U16(c.m_uTurtleSoldiers).F32(c.m_fWarningTime).F32(c.m_fMorphTime).U8(c.m_uPowerUpDamage);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyRomanArcherCpntData(const oSLegacyEnemyCpntRecord& a_rCpnt)
{
    oCLegacyRecordBuilder o;
    // Passing true is needed to have the alert radius in front of the seven archer floats.
    o.Bytes(oLegacySeizableEnemyCpntData(a_rCpnt, true));
    EnemyFloats(o, a_rCpnt.m_afArcher.data(), 7);
    o.U8(a_rCpnt.m_uArcherShots).F32(a_rCpnt.m_fArcherInterval);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyRocketRomanCpntData(const oSLegacyEnemyCpntRecord& a_rCpnt,
                                                     const oSLegacyRocketRomanCpntPart& a_rRocket)
{
    oCLegacyRecordBuilder o;
    const oSLegacyRocketRomanCpntPart& r = a_rRocket;
    o.Bytes(oLegacyBasicEnemyCpntData(a_rCpnt));
    o.F32(r.m_fExtentA).F32(r.m_fExtentB);
    EnemyFloats(o, r.m_afOffset.data(), 3);
    o.U8(r.m_uBone).F32(r.m_fIgnitionDistance).U8(r.m_uHopLimit).F32(r.m_fSpeed).F32(r.m_fTurnRate);
    o.U32(r.m_uFixedTarget);
    return o.Take();
}

// Each vector is preceded by its own 32-bit count, so an empty one still leaves a 0 in the record
// and the next field follows directly. The two radii in the struct are not written here.
std::vector<std::uint8_t> oLegacySquadData(const oSLegacySquadRecord& s)
{
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyGroupData(s.m_oGroup));
    o.U32(s.m_uMsgEntry).U32(s.m_uMsgActions);
    EnemyFloats(o, s.m_afFrameA.data(), 12);
    EnemyFloats(o, s.m_afFrameB.data(), 12);
    o.U32(s.m_uWordC);
    EnemyFloats(o, s.m_afPoint.data(), 3);
    o.U32(s.m_uTargetHook).I32(s.m_iTargetMarker).U32(s.m_uTargetHook2).I32(s.m_iTargetMarker2);
    EnemyFloats(o, s.m_afZone.data(), 6);
    EnemyFloats(o, s.m_afZone2.data(), 6);
    o.U32(s.m_uChoreo);
    o.U32(std::uint32_t(s.m_vChoreographies.size()));
    for (std::uint32_t u : s.m_vChoreographies)
        o.U32(u);
    o.U32(std::uint32_t(s.m_vChoreoKeys.size()));
    for (std::uint32_t u : s.m_vChoreoKeys)
        o.U32(u);
    // Both lists share one form, count and then pairs of index and byte, and A must come before B.
    // The pointers avoid copying the vectors. m_vMarkers below has indices without the byte.
    for (const auto* pList : {&s.m_vMarkersA, &s.m_vMarkersB})
    {
        o.U32(std::uint32_t(pList->size()));
        for (const auto& r : *pList)
            o.I32(r.first).U8(r.second);
    }
    o.U32(std::uint32_t(s.m_vMarkers.size()));
    for (std::int32_t i : s.m_vMarkers)
        o.I32(i);
    for (std::uint32_t u : s.m_auWords)
        o.U32(u);
    // The cast keeps the bit pattern of the signed value: the default leader pool of -1 is stored
    // as 255, and a pool's default m_iMax of -1 as 0xFFFF.
    o.U16(s.m_uFlags).U8(std::uint8_t(s.m_iLeaderPool));
    o.U32(std::uint32_t(s.m_vPools.size()));
    for (const oSLegacySquadPoolRecord& r : s.m_vPools)
        o.U32(r.m_uPool).U32(r.m_uCpnt).U8(r.m_uByte).U16(std::uint16_t(r.m_iMax)).U8(r.m_uInPlay).U32(r.m_uFirstInPlay);
    o.U16(s.m_uEventBit).F32(s.m_fStartTime).U8(s.m_uStartByte).U16(s.m_uSquadWord2);
    return o.Take();
}

std::vector<std::uint8_t> oLegacySquadEnemyData(const oSLegacySquadRecord& a_rSquad)
{
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacySquadData(a_rSquad));
    // Appended behind the complete squad record, whose layout therefore stays the same for both
    // squad kinds.
    o.F32(a_rSquad.m_fEngageRadius).F32(a_rSquad.m_fDisengageRadius);
    return o.Take();
}

// The place count leads, with 6 floats and a byte for each place. Without places the record is a 0
// followed by the three times and the flags.
std::vector<std::uint8_t> oLegacyChoreoKeyData(const oSLegacyChoreoKeyRecord& a_rKey)
{
    oCLegacyRecordBuilder o;
    o.U32(std::uint32_t(a_rKey.m_vPlaces.size()));
    for (const oSLegacyChoreoPlaceRecord& r : a_rKey.m_vPlaces)
    {
        EnemyFloats(o, r.m_afPlace.data(), 3);
        EnemyFloats(o, r.m_afDirection.data(), 3);
        o.U8(r.m_uByte);
    }
    o.F32(a_rKey.m_fMinTime).F32(a_rKey.m_fMaxTime).F32(a_rKey.m_fEndRatio).U16(a_rKey.m_uFlags);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyChoreographyData(float a_fClock, std::int8_t a_iStep, std::uint8_t a_uStepCount)
{
    oCLegacyRecordBuilder o;
    // A negative step survives as its two's complement byte, so -1 is written as 255.
    o.F32(a_fClock).U8(std::uint8_t(a_iStep)).U8(a_uStepCount);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyPoolSquadData(const oSLegacyGroupRecord& a_rGroup, std::int32_t a_iKind,
                                               std::uint32_t a_uObject)
{
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyGroupData(a_rGroup));
    o.I32(a_iKind).U32(a_uObject);
    return o.Take();
}

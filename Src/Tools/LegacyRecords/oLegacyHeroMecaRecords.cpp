/*
 * Turns the records of the heroes' mechanisms into bytes. Object data of kind 0 starts with a hook
 * record, and the towed car reuses the plain car's bytes as its own beginning, passing the kind
 * along. Fields that the push-pull record doesn't expose are written as zeros, none references or
 * fixed numbers, which keeps the later fields at their offsets.
 */
#include "Tools/LegacyRecords/oLegacyHeroMecaRecords.h"

#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"

std::vector<std::uint8_t> oLegacyTelepherData(const oSLegacyTelepherRecord& a_rCar, int a_iKind)
{
    oCLegacyRecordBuilder o;
    // Both copies come from the same record, so it makes no difference which one a reader keeps.
    // Other kinds start directly with the path.
    if (a_iKind == 0)
        o.Bytes(oLegacyHookData(a_rCar.m_oHook)).Bytes(oLegacyHookData(a_rCar.m_oHook));
    o.U32(a_rCar.m_uPath).U32(a_rCar.m_uFloor).I32(a_rCar.m_iExitMarker);
    for (const float f : a_rCar.m_afTuning)
        o.F32(f);
    o.U32(a_rCar.m_uFlags).F32(a_rCar.m_fUpTurnSpeed).F32(a_rCar.m_fDirTurnSpeed).F32(a_rCar.m_fAcceleration);
    o.F32(a_rCar.m_fStartDistance);
    if (a_iKind == 0)
        o.U16(a_rCar.m_uBoardEvent);
    o.U32(a_rCar.m_uSounds);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyTowedTelepherData(const oSLegacyTowedTelepherRecord& a_rCar, int a_iKind)
{
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyTelepherData(a_rCar.m_oCar, a_iKind));
    // For any other kind the data ends with the car's part, and the tow fields passed in are
    // ignored.
    if (a_iKind != 0)
        return o.Take();
    o.U32(a_rCar.m_uHandle).U32(a_rCar.m_uRope).U32(a_rCar.m_uTensionFx);
    for (const float f : a_rCar.m_afTow)
        o.F32(f);
    o.U32(a_rCar.m_uHandleVolume);
    // Each matrix row takes 16 bytes, three floats and one word, so the four rows add 64 bytes.
    o.F32(1.0f).F32(0.0f).F32(0.0f).U32(0x20003u);
    o.F32(0.0f).F32(1.0f).F32(0.0f).U32(0);
    o.F32(0.0f).F32(0.0f).F32(1.0f).U32(0);
    o.F32(0.0f).F32(0.0f).F32(0.0f).U32(0);
    o.U16(a_rCar.m_uGrabEvent).U16(a_rCar.m_uReleaseEvent);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyPushPullTorvikData(const oSLegacyPushPullTorvikRecord& a_rBlock)
{
    oCLegacyRecordBuilder o;
    // From the level flags to the marker size the base block takes 210 bytes: 2 + 48 + 32 + 8 + 28
    // + 4 + 12 + 28 + 12 + 12 + 8 + 16, in the order of the statements. The hand fields start only
    // after that, so a value added or dropped in between moves them all.
    o.Bytes(oLegacyHookData(a_rBlock.m_oHook)).U16(a_rBlock.m_uLevelFlags);
    // Track point, forward (+z), up (+y), the kept vector.
    for (const float f : {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f})
        o.F32(f);
    // Turn speeds, push and automatic accelerations, automatic speed, slide
    // force, angle and stop speed.
    for (const float f : {10.0f, 10.0f, 100.0f, 100.0f, 5.0f, 0.0f, 0.0f, 0.0f})
        o.F32(f);
    o.U32(a_rBlock.m_uPath).U32(a_rBlock.m_uCurve);
    for (const float f : {a_rBlock.m_fStartDistance, a_rBlock.m_fBoxHeight, a_rBlock.m_fBoxDepth, a_rBlock.m_fPushFactor,
                          0.0f, 0.0f, 0.0f})
        o.F32(f);
    o.U32(oLegacyNoRef); // the wall
    for (int i = 0; i < 3; ++i)
        o.F32(0.0f);
    for (int i = 0; i < 7; ++i) // the effect description's words, then its object
        o.U32(0);
    o.U32(oLegacyNoRef).U32(oLegacyNoRef).U32(oLegacyNoRef); // its object, the debris node, the dust effect
    o.F32(0.0f).U32(a_rBlock.m_uSounds).U32(oLegacyNoRef);
    for (int i = 0; i < 4; ++i)
        o.U16(0xFFFF);
    for (int i = 0; i < 4; ++i) // the blocking half size, the marker size
        o.F32(0.0f);
    o.F32(a_rBlock.m_fHandRadius);
    for (const std::uint32_t u : a_rBlock.m_auHands)
        o.U32(u);
    o.I32(a_rBlock.m_iTrackerMarker).I32(a_rBlock.m_iWuffelMarker);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyPushPullTorvikSave(const std::array<std::uint8_t, 6>& a_auFlags, float a_fDistance,
                                                    bool a_bTorvik, bool a_bOthers)
{
    oCLegacyRecordBuilder o;
    for (const std::uint8_t u : a_auFlags)
        o.U8(u);
    // Six flags, a float and two bytes make 12 bytes; each bool is written as exactly 1 or 0.
    o.F32(a_fDistance).U8(a_bTorvik ? 1 : 0).U8(a_bOthers ? 1 : 0);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyTrioCatapultData(const oSLegacyTrioCatapultRecord& a_rCatapult)
{
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyHookData(a_rCatapult.m_oHook)).U8(a_rCatapult.m_uFlags);
    for (const std::uint32_t u : a_rCatapult.m_auRefs)
        o.U32(u);
    for (const float f : a_rCatapult.m_afValues)
        o.F32(f);
    for (const std::uint16_t u : a_rCatapult.m_auEvents)
        o.U16(u);
    // The cast keeps the sector's bits: -1 goes out as 255.
    o.U32(a_rCatapult.m_uArmAnims).U32(a_rCatapult.m_uSounds).U8(std::uint8_t(a_rCatapult.m_iSector));
    return o.Take();
}

std::vector<std::uint8_t> oLegacyGrumboCatapultData(const oSLegacyGrumboCatapultRecord& a_rCatapult)
{
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyHookData(a_rCatapult.m_oHook)).F32(a_rCatapult.m_fSpeed);
    for (const float f : a_rCatapult.m_afDirection)
        o.F32(f);
    for (const std::uint32_t u : a_rCatapult.m_auRefs)
        o.U32(u);
    return o.Take();
}

/*
 * Turns the settings of doors, the bridge, the plate and the ashtray into flat byte records. Each
 * public function starts its own builder, appends the hook's bytes first, then its own fields, and
 * hands the result out through Take, so no state is shared between calls. The order and width of
 * the chained calls are the record's layout: moving or resizing one shifts everything behind it.
 */
#include "Tools/LegacyRecords/oLegacyDoorRecords.h"

#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"

namespace
{
// Shared start of both door kinds. It must run on a fresh builder, before the kind's own fields.
void SwitchDoorPart(oCLegacyRecordBuilder& a_rOut, const oSLegacyDoorRecord& a_rDoor)
{
    a_rOut.Bytes(oLegacyHookData(a_rDoor.m_oHook)).U32(a_rDoor.m_uSounds);
    a_rOut.U16(a_rDoor.m_uOpenedEvent).U16(a_rDoor.m_uClosedEvent).F32(a_rDoor.m_fOpenSpeed).F32(a_rDoor.m_fCloseSpeed);
    a_rOut.U8(a_rDoor.m_uStepCount).U8(a_rDoor.m_uStartStep).U8(a_rDoor.m_uFlags);
}
} // namespace

std::vector<std::uint8_t> oLegacySlideDoorData(const oSLegacySlideDoorRecord& a_rDoor)
{
    oCLegacyRecordBuilder o;
    SwitchDoorPart(o, a_rDoor.m_oDoor);
    o.U32(a_rDoor.m_uLinked).U32(a_rDoor.m_uCollision);
    for (float f : a_rDoor.m_afClosedPos)
        o.F32(f);
    for (float f : a_rDoor.m_afOpenOffset)
        o.F32(f);
    o.U8(a_rDoor.m_uVanish);
    return o.Take();
}

// The leaves come as arguments because the door record has no field for them; pass oLegacyNoRef
// for a leaf that is absent.
std::vector<std::uint8_t> oLegacySwingDoorData(const oSLegacyDoorRecord& a_rDoor, std::uint32_t a_uLeafA,
                                               std::uint32_t a_uLeafB)
{
    oCLegacyRecordBuilder o;
    SwitchDoorPart(o, a_rDoor);
    o.U32(a_uLeafA).U32(a_uLeafB);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyTeleBridgeData(const oSLegacyTeleBridgeRecord& a_rBridge)
{
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyHookData(a_rBridge.m_oHook)).U32(a_rBridge.m_uExtra).U32(a_rBridge.m_uSounds);
    o.F32(a_rBridge.m_fSegmentDelay).F32(a_rBridge.m_fRetractSpeed).F32(a_rBridge.m_fExtendSpeed);
    o.F32(a_rBridge.m_fRetractedDepth).F32(a_rBridge.m_fExtendedDepth).F32(a_rBridge.m_fFoldSpeed);
    o.F32(a_rBridge.m_fFlapStiffness).F32(a_rBridge.m_fFlapDamping);
    o.U16(a_rBridge.m_uRetractedEvent).U16(a_rBridge.m_uExtendedEvent);
    // All 6 rows of 4 references are written, whatever segment count the hook's flags hold. A
    // bridge with 2 segments filled in gives 8 set words, then 16 times oLegacyNoRef.
    for (const auto& r : a_rBridge.m_aauSegments)
        for (std::uint32_t u : r)
            o.U32(u);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyPressionStoneData(const oSLegacyPressionStoneRecord& a_rPlate)
{
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyHookData(a_rPlate.m_oHook)).U32(a_rPlate.m_uPresserGroup).U32(a_rPlate.m_uGround).U32(a_rPlate.m_uSounds);
    o.U16(a_rPlate.m_uPressedEvent).U16(a_rPlate.m_uReleasedEvent);
    o.F32(a_rPlate.m_fDepth).F32(a_rPlate.m_fRiseSpeed).F32(a_rPlate.m_fSinkSpeed).F32(a_rPlate.m_fMarkerScale);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyMegaAshtrayData(const oSLegacyMegaAshtrayRecord& a_rAshtray)
{
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyHookData(a_rAshtray.m_oHook)).U32(a_rAshtray.m_uAnims).U32(a_rAshtray.m_uSounds);
    o.U32(a_rAshtray.m_uCollisionA).U32(a_rAshtray.m_uCollisionB);
    o.F32(a_rAshtray.m_fStayOpenTime).F32(a_rAshtray.m_fBlockHalfSize);
    return o.Take();
}

/*
 * Builds the object data of the camera tracks, in which a full camera record is followed by the
 * fields of one kind of track. TrackRecordStart supplies the shared front part, and each public
 * function appends its own values and takes the bytes. Nothing written here names the kind of
 * track, so the caller must pair the data with the right class. Values are neither checked nor
 * converted.
 */
#include "Tools/LegacyRecords/oLegacyCameraTrackRecords.h"

#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"

namespace
{
oCLegacyRecordBuilder& TrackRecordVector(oCLegacyRecordBuilder& a_rOut, const oLegacyVec3& a_rV)
{
    return a_rOut.F32(a_rV[0]).F32(a_rV[1]).F32(a_rV[2]);
}

// Returns a builder that already holds the camera fields, so track fields can only land behind
// them. Any change to the camera layout therefore moves the fields of every track below.
oCLegacyRecordBuilder TrackRecordStart(const oSLegacyCameraRecord& a_rCamera)
{
    oCLegacyRecordBuilder o;
    oAppendLegacyCameraRecord(o, a_rCamera);
    return o;
}
} // namespace

std::vector<std::uint8_t> oLegacyRigidTrackData(const oSLegacyCameraRecord& a_rCamera, std::uint32_t a_uLinked,
                                                const oLegacyVec3& a_rEyeOffset, const oLegacyVec3& a_rTargetOffset)
{
    oCLegacyRecordBuilder o = TrackRecordStart(a_rCamera);
    o.U32(a_uLinked);
    // Eye goes before target; both have the same type, so swapped arguments would compile
    // unnoticed.
    TrackRecordVector(o, a_rEyeOffset);
    TrackRecordVector(o, a_rTargetOffset);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyPathTrackData(const oSLegacyCameraRecord& a_rCamera, std::uint32_t a_uPath,
                                               float a_fPosition, float a_fSpeed, float a_fTargetHeight,
                                               std::uint8_t a_uMode)
{
    oCLegacyRecordBuilder o = TrackRecordStart(a_rCamera);
    // The mode byte closes this record, whereas the axis track puts its flag byte ahead of its
    // floats.
    o.U32(a_uPath).F32(a_fPosition).F32(a_fSpeed).F32(a_fTargetHeight).U8(a_uMode);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyFixTrackData(const oSLegacyCameraRecord& a_rCamera, float a_fTargetHeight,
                                              float a_fSideOffset, float a_fForwardOffset)
{
    oCLegacyRecordBuilder o = TrackRecordStart(a_rCamera);
    // These are three plain floats with no object reference, unlike the rigid, path and axis
    // tracks.
    o.F32(a_fTargetHeight).F32(a_fSideOffset).F32(a_fForwardOffset);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyAxisTrackData(const oSLegacyCameraRecord& a_rCamera, std::uint8_t a_uAxisFlags,
                                               float a_fTargetHeight, float a_fEyeHeight, float a_fDistance,
                                               std::uint32_t a_uAxisNode)
{
    oCLegacyRecordBuilder o = TrackRecordStart(a_rCamera);
    o.U8(a_uAxisFlags).F32(a_fTargetHeight).F32(a_fEyeHeight).F32(a_fDistance).U32(a_uAxisNode);
    return o.Take();
}

std::vector<std::uint8_t> oLegacySpyTrackData(const oSLegacyCameraRecord& a_rCamera,
                                              const std::array<float, 6>& a_rValues)
{
    oCLegacyRecordBuilder o = TrackRecordStart(a_rCamera);
    // Position alone gives a value its meaning: a_rValues[2] is the follow speed and a_rValues[5]
    // the pitch.
    for (const float f : a_rValues)
        o.F32(f);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyPassivePathTrackData(const oSLegacyCameraRecord& a_rCamera, std::uint32_t a_uPath,
                                                      const std::array<float, 6>& a_rValues, std::uint8_t a_uMode)
{
    oCLegacyRecordBuilder o = TrackRecordStart(a_rCamera);
    o.U32(a_uPath);
    // The six values sit between path and mode, from target height at index 0 to speed limit at
    // index 5.
    for (const float f : a_rValues)
        o.F32(f);
    o.U8(a_uMode);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyClassicTrackData(const oSLegacyCameraRecord& a_rCamera,
                                                  const oSLegacyClassicTrackRecord& a_rTrack)
{
    oCLegacyRecordBuilder o = TrackRecordStart(a_rCamera);
    o.U32(a_rTrack.m_uFollowFlags);
    // These vectors hold target height, eye height and distance, not points in space.
    TrackRecordVector(o, a_rTrack.m_vPresetA);
    TrackRecordVector(o, a_rTrack.m_vPresetB);
    TrackRecordVector(o, a_rTrack.m_vBase);
    o.F32(a_rTrack.m_fMaxTurnSpeed).F32(a_rTrack.m_fPresetRate);
    // The twelve floats must be present even though they are overwritten at start, or
    // m_fLagDistance and what follows would be read from the wrong place.
    for (const float f : a_rTrack.m_afTurnAndOffsets)
        o.F32(f);
    // The variant byte lies between floats; the last three distances and heights come after it.
    o.F32(a_rTrack.m_fLagDistance).U8(a_rTrack.m_uVariant);
    o.F32(a_rTrack.m_fMinDistance).F32(a_rTrack.m_fRecentreDistance).F32(a_rTrack.m_fRecentreHeight);
    return o.Take();
}

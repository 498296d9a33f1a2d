#pragma once

#include "Engine/Animation/oCAnimEvalNode.h"

#include <cstdint>

// The evaluation node that advances its own time: each update adds speed x
// the frame's delta. Without loop the time stays in [0, duration]; with it
// the time wraps by remainder both ways (an exact multiple of the duration
// gives the end), and a wrap restarts the root motion, so that frame yields
// none. A clip of no duration (below 1e-7 s) keeps the time as it is.
class oCAnimPlayNode : public oCAnimEvalNode
{
    oMETA_CLASS_DECLARE(oCAnimPlayNode);

public:
    static constexpr std::uint32_t ClassId = 0xFA89368;

    oMETA_CLASS_VIRTUALS()
    void Update(const oSTime& a_rTime) override;
    // Advances the time alone (as Update). Returns the wraps made: -1 per
    // wrap past the end, +1 per wrap past the start, 0 without loop.
    std::int32_t Advance(float a_fDelta);

    float m_fSpeed = 1.0f;

    // The time a_fTime becomes after a_fStep on a clip of duration
    // a_fDuration (above 0), and the wraps it made into a_riWraps.
    static float StepTime(float a_fTime, float a_fStep, float a_fDuration, bool a_bLoop, std::int32_t& a_riWraps);

    // The turn of a rotation about the vertical axis, in [-pi, pi).
    static float YawOf(const oCQuaternion& a_q);
    // The rotation by a turn about the vertical axis.
    static oCQuaternion YawRotation(float a_fYaw);
    // An angle brought to [-pi, pi) (0 for one that is not finite).
    static float WrapAngle(float a_fAngle);
};

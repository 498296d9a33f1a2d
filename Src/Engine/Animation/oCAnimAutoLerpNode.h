#pragma once

#include "Engine/Animation/oCAnimLerpNode.h"

#include <cstdint>

// The lerp whose weight moves toward a target weight at a rate (weight units
// per second; an infinite rate takes the target at the next update). The
// weight follows the current weight only while both children are set.
class oCAnimAutoLerpNode : public oCAnimLerpNode
{
    oMETA_CLASS_DECLARE(oCAnimAutoLerpNode);

public:
    static constexpr std::uint32_t ClassId = 0x30F9959;

    oMETA_CLASS_VIRTUALS()
    void Update(const oSTime& a_rTime) override;
    // Shows the current weight also when an owner set it since the update.
    void Evaluate(oSAnimPose& a_rPose) override;

    // Rate = 1 / seconds; a duration that is not above 0 switches at once.
    void SetBlendDuration(float a_fSeconds);

    // Moves a_rfCurrent toward a_fTarget by at most a_fStep (a step that is
    // not finite reaches the target; one that is not above 0 stays).
    static void MoveToward(float& a_rfCurrent, float a_fTarget, float a_fStep);

    float m_fTargetWeight = 0.0f;
    float m_fCurrentWeight = 0.0f;
    float m_fRate = 1.0f;
};

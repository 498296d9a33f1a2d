#pragma once

#include "Kernel/Math/oCVec3.h"
#include "Engine/Camera/Objects/Modifiers/oCCameraModifier.h"

class oISerializer;

// Shakes the camera with smooth pseudo-random motion: six channels, each
// the engine's smooth lattice noise of (frequency × total time + a fixed
// phase) times its amplitude. Three move eye and target together along the
// camera's right, up and backward axes; three turn the view about the eye
// (world X, Y, Z), the Z channel also rolling the up about the view. Every
// offset and angle is scaled by the weight. A pure function of the total
// time it is given (the context passes the scene's unscaled time), so equal
// members at equal times move in step. Its owner decides when it is in the
// tree and at which weight.
class oCNoiseCameraModifier : public oCCameraModifier
{
    oMETA_CLASS_DECLARE(oCNoiseCameraModifier);

public:
    static constexpr std::uint32_t ClassId = 0x069BFE4E;
    // Values stored by Serialize.
    static constexpr int StoredFloatCount = 12;

    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassId() const override { return ClassId; }
    void Apply(const oSTime& a_rTime, oCCamera& a_rCamera, float a_fWeight) override;

    // The four vectors, x, y, z each, with unnamed floats (the base's members
    // are not stored). A failed read reports false and changes nothing.
    bool Serialize(oISerializer& a_rSerializer);

    // The value of one channel: smooth noise at frequency × time + phase.
    static float ChannelNoise(float a_fFrequency, float a_fPhase, float a_fTime);

    oCVec3 m_v3MoveAmount{0.0f, 0.0f, 0.0f};    // world units: right, up, backward
    oCVec3 m_v3MoveFrequency{0.0f, 0.0f, 0.0f}; // noise cells per second
    oCVec3 m_v3RollAmount{0.0f, 0.0f, 0.0f};    // radians about world X, Y, Z
    oCVec3 m_v3RollFrequency{0.0f, 0.0f, 0.0f}; // noise cells per second
};

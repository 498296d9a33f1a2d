#pragma once

#include "Common/Files/oISerializable.h"
#include "Engine/Camera/Objects/Modifiers/oCTransformCameraModifier.h"

#include <cstdint>

class oCCameraSceneContext;

// One sine oscillation of a camera shake (class 0x109492E1, version 1.2,
// "Camera shake"): a mean amplitude and frequency, each with a random
// spread of ± its bias drawn when the shake starts, and whether a random
// sign is drawn too.
//
// Stored form (keyless): amplitude mean and bias, frequency mean and bias;
// from 1.1 the random-sign flag. Files of version 1.1 stored each pair as
// (lowest value, range) and are converted when read.
class oCCameraShakeAxis : public oISerializable
{
    oMETA_CLASS_DECLARE(oCCameraShakeAxis);

public:
    static constexpr std::uint32_t ClassId = 0x109492E1;
    static constexpr std::uint16_t VersionMinor = 2;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    // "Yes (amplitude > 0)" when the axis moves at all, else "No".
    void AppendLabel(oCString& a_rsOut) const override;

    // Draws the offsets and the sign (oRand: at most three draws).
    void DrawRandomValues();
    // The axis at a time, with the shake's scales.
    float Evaluate(float a_fTime, float a_fAmplitudeScale, float a_fFrequencyScale) const;

    float m_fAmplitudeMean = 0.0f;
    float m_fAmplitudeBias = 0.0f;
    float m_fFrequenceMean = 1.0f;
    float m_fFrequenceBias = 0.0f;
    bool m_bInverseSinRand = true;

    // Drawn at each start.
    float m_fAmplitudeOffset = 0.0f;
    float m_fFrequenceOffset = 0.0f;
    bool m_bInverted = false;
};

// Seven sine axes that move, turn and zoom the frame camera (class
// 0x10943ADA, version 1.0, "Camera shake") through a transform modifier it
// hangs directly under the root modifier of a camera scene context while it
// plays: started, it joins the tree at full weight; stopped, it fades out
// over 0.1 s and the tree drops it. Destroying the shake takes the modifier
// out of every list.
//
// Stored form: the seven axes as embedded objects, in member order.
class oCCameraShake : public oISerializable
{
    oMETA_CLASS_DECLARE(oCCameraShake);

public:
    static constexpr std::uint32_t ClassId = 0x10943ADA;
    static constexpr float FadeTime = 0.1f;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCCameraShake() = default;
    // Every member; the copy's modifier is in no tree.
    oCCameraShake(const oCCameraShake& a_rOther);
    oCCameraShake& operator=(const oCCameraShake& a_rOther);
    ~oCCameraShake() override = default;

    bool Serialize(oISerializer& a_rSerializer) override;

    // The context whose root the modifier joins (null: none). A context
    // changed while the modifier is in a tree takes it out first.
    void SetTargetContext(oCCameraSceneContext* a_pContext);
    oCCameraSceneContext* GetTargetContext() const { return m_pTargetContext; }

    // Without a target context, nothing. Otherwise the modifier joins the
    // root afresh, the start time is taken, the axes draw their random
    // values and the shake is evaluated at 0.
    void Start(float a_fTime);
    // Evaluates at a_fTime - the start time.
    void Update(float a_fTime);
    // Fades the modifier out (with a target context).
    void Stop();
    // Writes the seven values at a time since the start into the modifier.
    void Evaluate(float a_fTime);
    // The modifier out of every tree at once.
    void Leave() { m_oModifier.LeaveParents(); }

    static constexpr int AxisCount = 7;
    // In member order, 0 to 6.
    oCCameraShakeAxis& GetAxis(int a_iAxis);
    const oCCameraShakeAxis& GetAxis(int a_iAxis) const;
    const oCTransformCameraModifier& GetModifier() const { return m_oModifier; }

    // In the order the modifier's values are written.
    oCCameraShakeAxis m_oMoveX;
    oCCameraShakeAxis m_oMoveY;
    oCCameraShakeAxis m_oMoveZ;
    oCCameraShakeAxis m_oRollX;
    oCCameraShakeAxis m_oRollY;
    oCCameraShakeAxis m_oRollZ;
    oCCameraShakeAxis m_oFov;

    float m_fStartTime = 0.0f;
    float m_fAmplitudeScale = 1.0f;
    float m_fFrequencyScale = 1.0f;

private:
    void CopyValues(const oCCameraShake& a_rOther);

    oCCameraSceneContext* m_pTargetContext = nullptr;
    oCTransformCameraModifier m_oModifier;
};

#pragma once

#include "Engine/Camera/Objects/Modifiers/oCNoiseCameraModifier.h"
#include "Engine/World/GameObjects/Calls/oIGameCall.h"

class oCCameraSceneContext;

// A game call that shakes the frame camera: when it runs it hangs its noise
// modifier under the root of the camera scene context of its signal's scene,
// at the modifier's own weight (1 unless code changes it), with no blend.
// The noise stays, as a cut, until the call's signal unregisters or the call
// is destroyed. A repeated run while the noise is in the tree changes
// nothing: the noise stands in the root's list at most once.
//
// The call remembers the context of its scene when its signal registers;
// it never reaches through that reference after the scene may have dropped
// the context: running looks the context up again, and unregistering and
// destruction take the noise out of whatever lists hold it.
class oCCameraShakeCall : public oIGameCall
{
    oMETA_CLASS_DECLARE(oCCameraShakeCall);

public:
    static constexpr std::uint32_t ClassId = 0x07D5CB51;
    static constexpr std::uint32_t VersionMinor = 2;

    oMETA_CLASS_VIRTUALS() static void RegisterMembers(oCMetaClass* a_pClass);

    oCCameraShakeCall() = default;
    // The context reference, the noise with its blend members, the stored
    // float; the copy's noise is in no tree.
    oCCameraShakeCall(const oCCameraShakeCall& a_rOther);
    ~oCCameraShakeCall() override;

    // The base, the stored float, (reading a class version below 2: one
    // float dropped), the noise's twelve floats. A failed read reports false
    // and leaves the call as it was.
    bool Serialize(oISerializer& a_rSerializer) override;
    void Invoke() override;
    void OnSignalRegister() override;
    void OnSignalUnregister() override;

    oCCameraSceneContext* GetCameraContext() const { return m_pCameraContext; }

    oCNoiseCameraModifier m_oNoise;
    // Stored with the call; nothing reads it.
    float m_fStoredFloat = 1.0f;

private:
    oCCameraSceneContext* m_pCameraContext = nullptr;
};

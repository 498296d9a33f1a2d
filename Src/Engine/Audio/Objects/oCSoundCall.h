#pragma once

#include "Engine/Audio/oCSoundDesc.h"
#include "Engine/Audio/oSSoundInstance.h"
#include "Engine/World/GameObjects/Calls/oIGameCall.h"

// A game call that plays a plain sound (class 0xC54D0EC, "Play sound"): as a
// 2D sound, or at the position the firing carries, once or looping as its
// description says, at the scene time of the signal's scene. Every accepted
// start first stops what the same voice played, so a call never overlaps
// itself; a start the throttle refuses leaves the previous sound playing.
// The sound is loaded while the call's signal is registered.
//
// Stored form: the call's part, then the description as an embedded object.
class oCSoundCall : public oIGameCall
{
    oMETA_CLASS_DECLARE(oCSoundCall);

public:
    static constexpr std::uint32_t ClassId = 0xC54D0EC;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCSoundCall() = default;
    // The call's part and the description; the copy's voices are idle.
    oCSoundCall(const oCSoundCall& a_rOther);
    // The voices are let go without being stopped (they play on).
    ~oCSoundCall() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    // The description's label (the class label when that is empty).
    void AppendLabel(oCString& a_rsOut) const override;
    void Invoke() override;
    // The sound loaded.
    void OnSignalRegister() override;
    // Both voices stopped while they play, the last start time back to 0,
    // the sound dropped.
    void OnSignalUnregister() override;

    oCSoundDesc m_oSound;
    oSSound3dInstance m_o3dInstance;
    oSSoundInstance m_o2dInstance;
};

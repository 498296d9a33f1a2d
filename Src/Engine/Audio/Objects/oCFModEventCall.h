#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCVec3.h"
#include "Engine/Audio/oCFModDataDrivenEvent.h"
#include "Engine/Audio/oSFModEventInstance.h"
#include "Engine/World/GameObjects/Calls/oIGameCall.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"

class oCGameObject;

// A game call that plays an FMOD event (class 8229, version 1.2, "Play FMod
// event"): in 2D, or in 3D at the play-position object's world position
// when that pointer is resolved, else at the position the firing carries.
//
// With m_bStopPreviousInstance (the default) the call keeps one voice: each
// firing fades out the last one and replaces it (a 3D event played in 3D
// uses the 3D holder, anything else the 2D one, without position). Without
// it every firing adds an overlapping voice, placed in 3D or not as m_b3d
// says (the event's own 3D setting is not asked), that leaves the list when
// it ends. A firing whose voice cannot be made leaves nothing behind.
//
// The event is loaded and the pointer linked while the call's signal is
// registered; unregistration stops every voice at once.
//
// Stored form: the call's part; the event as an embedded object; from
// minor 1 the play-position pointer and m_b3d; from minor 2
// m_bStopPreviousInstance. Main thread only: voices end inside the audio
// module's update.
class oCFModEventCall : public oIGameCall
{
    oMETA_CLASS_DECLARE(oCFModEventCall);

public:
    static constexpr std::uint32_t ClassId = 8229;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCFModEventCall();
    // The call's part, the event's settings, the flags and the path; the
    // copy plays nothing and its pointer is unlinked.
    oCFModEventCall(const oCFModEventCall& a_rOther);
    // Voices still held are stopped and released without telling anyone.
    ~oCFModEventCall() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    void Invoke() override;
    // The event loaded, the play-position pointer linked.
    void OnSignalRegister() override;
    // Every voice stopped at once and released, the event unloaded, the
    // pointer unlinked.
    void OnSignalUnregister() override;
    // The play-position pointer looked up again.
    void OnSignalPostRegister() override;

    // The resolved play-position object's world position, else the firing's.
    oCVec3 PlayPosition() const;

    const oSFModEventInstance& Get2dHolder() const { return m_o2dHolder; }
    const oSFModEventInstance& Get3dHolder() const { return m_o3dHolder; }
    // The overlapping voices, oldest first.
    const oCTVector<oSFModEventInstance*>& GetOverlapping() const { return m_vpOverlapping; }

    oCFModDataDrivenEvent m_oEvent;
    bool m_bStopPreviousInstance = true;
    bool m_b3d = true;
    oCTGoPtrImpl<oCGameObject> m_pPlayPosGoPtr;

private:
    void PlayOverlapping();
    void PlayReplacing();
    // The completion delegate of overlapping voices: the holder leaves the list.
    static void OnVoiceEnded(void* a_pObject, oSFModEventInstance* a_pHolder, std::int32_t a_iReason);

    oSFModEventInstance m_o2dHolder;
    oSFModEventInstance m_o3dHolder;
    oCTVector<oSFModEventInstance*> m_vpOverlapping;
};

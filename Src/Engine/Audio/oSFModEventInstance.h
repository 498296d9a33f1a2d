#pragma once

#include "Kernel/Containers/oCTReentrantList.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Math/oCVec3.h"
#include "Kernel/Text/oFormat.h"
#include "Platform/Audio/oCAudioStudioSystem.h"

#include <cstdint>

// The holder of one playing FMOD event instance (one voice), owned by
// whoever plays the event. It is idle (no instance) or holds one instance.
//
// Not manual (the default): Attach installs OnFModEventCallback, and the
// holder releases its instance by itself when the layer reports that it
// stopped (listeners hear reason 0) or failed to start (reason 2); the
// completion delegate hears 1 after them. Manual: no callback; the owner
// replaces (Attach) or releases the instance itself.
//
// A holder destroyed while it still holds an instance stops and releases
// it without telling anyone, so that no callback of the layer ever reaches
// a holder that is gone. Main thread only: callbacks arrive inside the
// audio module's update.
struct oSFModEventInstance
{
    // Reasons given to listeners and to the completion delegate.
    static constexpr int32_t kiStopped = 0;
    static constexpr int32_t kiCompleted = 1;
    static constexpr int32_t kiStartFailed = 2;

    struct oSListener
    {
        void* m_pObject = nullptr;
        void (*m_pfnMethod)(void* a_pObject, oSFModEventInstance* a_pHolder, int32_t a_iReason) = nullptr;
        bool operator==(const oSListener&) const = default;
    };

    oSFModEventInstance() = default;
    // A holder is a place, not a value: copies start idle.
    oSFModEventInstance(const oSFModEventInstance&) {}
    oSFModEventInstance& operator=(const oSFModEventInstance&) = delete;
    ~oSFModEventInstance();

    // Stops and releases the instance held (immediately, without telling the
    // listeners), then holds a_pInstance with its user data set to this
    // holder and, unless manual, the callback installed for every kind.
    void Attach(oCAudioEventInstance* a_pInstance);
    // Attach, then the 2D flag: mode 1 sets it, mode 2 clears it, mode 0
    // takes it from the description (2D unless the description is 3D).
    void AttachWithMode(oCAudioEventInstance* a_pInstance, int32_t a_iMode);
    // Removes the callback, releases the instance, then listeners hear 0 and
    // the completion delegate 1.
    void Release();
    // The same with reason 2 for the listeners.
    void ReleaseAfterStartFailure();
    // False when idle. Otherwise stops (immediately or with fade-out); an
    // immediate stop of a holder that is not manual also releases.
    bool Stop(bool a_bImmediate);
    bool Start();
    // Unless 2D the position (zero velocity) first.
    bool StartAt(const oCVec3& a_rPosition);
    void SetPosition(const oCVec3& a_rPosition);
    void SetPositionAndVelocity(const oCVec3& a_rPosition, const oCVec3& a_rVelocity);
    bool SetParameter(const char* a_pName, float a_fValue);
    bool SetPaused(bool a_bPaused);
    bool Resume() { return SetPaused(false); }
    bool SetVolume(float a_fVolume);
    float GetVolume() const;
    // Seconds.
    float GetTimelinePosition() const;
    // PLAYING or STARTING.
    bool IsPlaying() const;
    bool IsStopped() const;
    oCAudioEventDescription* GetDescription() const;

    // Listeners are told in the order added. One told may remove or add
    // listeners (one removed before its turn is not told; one added, also
    // one removed and added again, hears the next end) or destroy the
    // holder (the completion delegate is not called then).
    void AddListener(const oSListener& a_rListener) { m_vListeners.Add(a_rListener); }
    // Every entry of the pair.
    void RemoveListener(const oSListener& a_rListener);

    // The layer callback of holders (STOPPED and START_FAILED); always Ok.
    static oEAudioResult OnFModEventCallback(uint32_t a_uType, oCAudioEventInstance* a_pInstance, void* a_pParameters);

    // Dies with the holder (a pooled one too, when its node goes back): a
    // walk over holders whose stops call out guards each holder on it.
    const oCLifeAnchor& GetLife() const { return m_oLife; }

    oCAudioEventInstance* m_pInstance = nullptr;
    bool m_bManual = false;
    oCTReentrantList<oSListener> m_vListeners;
    oSListener m_oCompletion;
    bool m_b2d = false;

private:
    oCLifeAnchor m_oLife; // a listener told of the end may destroy the holder
    void EndInstance(int32_t a_iReason);
};

// Thin helpers on raw layer handles.
// 3D attributes from a position and a velocity, forward (0, 0, 1), up (0, 1, 0).
oSAudio3dAttributes oFModAttributes(const oCVec3& a_rPosition, const oCVec3& a_rVelocity = oCVec3());
// Stops immediately, removes the callback and releases; nothing for null.
void oFModReleaseInstance(oCAudioEventInstance* a_pInstance);
// Whether the instance's (or the description's) event is 2D; true for null.
bool oFModIs2d(const oCAudioEventDescription* a_pDescription);
bool oFModIs2d(const oCAudioEventInstance* a_pInstance);
// Whether two instances play the same event (equal description identifiers).
bool oFModSameEvent(const oCAudioEventInstance* a_pA, const oCAudioEventInstance* a_pB);
// The path of an instance's event without "event:/" ("<ERROR>" on failure).
oCString oFModInstancePath(const oCAudioEventInstance* a_pInstance);

// A holder formats as the fixed text "<FModEvtInst, TODO>".
template<>
struct oTFormatArg<oSFModEventInstance>
{
    static void Format(const void*, oCString& a_rsOut, const oSFormatSpec&) { a_rsOut.Append(oSStringRef("<FModEvtInst, TODO>")); }
    static void FormatW(const void*, oCWString& a_rsOut, const oSWFormatSpec&)
    {
        a_rsOut.AppendWidened(oSStringRef("<FModEvtInst, TODO>"));
    }
};

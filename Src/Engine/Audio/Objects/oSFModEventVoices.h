#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCVec3.h"
#include "Kernel/Memory/oCLifeGuard.h"

#include <cstdint>

class oCFModDataDrivenEvent;
struct oSFModEventInstance;

// The voices an event player owns: one holder (not manual) per started
// instance, each leaving the list and freed when the layer says it ended
// or an immediate stop released it. Main thread only: voices end inside the
// audio module's update.
struct oSFModEventVoices
{
    oSFModEventVoices() = default;
    oSFModEventVoices(const oSFModEventVoices&) = delete;
    oSFModEventVoices& operator=(const oSFModEventVoices&) = delete;
    // Holders still listed are stopped and released without telling anyone.
    ~oSFModEventVoices();

    // A new voice of the event at the position, bound, given the event's
    // volume and parameters, and started; null (nothing listed) without a
    // description or when no instance is made.
    oSFModEventInstance* Start(oCFModDataDrivenEvent& a_rEvent, const oCVec3& a_rPosition);
    // Every voice, oldest first or newest first: at once (released and
    // gone now) or with fade-out (they leave when they end). A voice's
    // listeners may stop or free the others (passed over), start voices
    // (not stopped by this call) or destroy the owner: false then, and the
    // caller touches nothing of it.
    [[nodiscard]] bool Stop(bool a_bImmediate, bool a_bNewestFirst = false);
    void SetPosition(const oCVec3& a_rPosition);
    void SetParameter(const char* a_pName, float a_fValue);

    const oCTVector<oSFModEventInstance*>& GetPlaying() const { return m_vpPlaying; }

private:
    static void OnVoiceEnded(void* a_pObject, oSFModEventInstance* a_pHolder, std::int32_t a_iReason);

    oCTVector<oSFModEventInstance*> m_vpPlaying;
    oCLifeAnchor m_oLife; // a voice's listeners may destroy the owner while it stops
};

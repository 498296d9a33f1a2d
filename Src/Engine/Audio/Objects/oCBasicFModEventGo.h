#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCVec3.h"
#include "Engine/Audio/Objects/oSFModEventVoices.h"
#include "Engine/Audio/oCFModDataDrivenEvent.h"
#include "Engine/World/GameObjects/Periphery/oCPosRotGo.h"
#include "Engine/World/GameObjects/States/oIGoState.h"

struct oSFModEventInstance;

// The saved condition of a basic event object (class 148474562, version
// 1.0, "Basic FMod event state"): its run-time position and whether a voice
// was playing. Stored as the three floats of the position, then the flag.
class oCBasicFModEventGoState : public oIGoState
{
    oMETA_CLASS_DECLARE(oCBasicFModEventGoState);

public:
    static constexpr std::uint32_t ClassId = 148474562;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;

    oCVec3 m_v3CurrentPos;
    bool m_bIsPlaying = false;
};

// A placed FMOD event (class 8800, version 1.2, "Basic FMod event"): each
// Start plays one more voice of its data-driven event at the current
// position and keeps it until it ends; game states and scripts start, stop
// and set parameters of every voice that plays.
//
// The stored position (edited, saved with the level) and the current
// position (where voices play) are apart: registration, game start and game
// stop set the current one from the stored one, SetWorldPosition moves only
// the current one and every playing voice, SetPosition moves both but no
// voice. Not updated each frame.
//
// Stored form: the position-rotation object's; the event as an embedded
// object; from minor 1 the start flag; from minor 2 the save flag. Main
// thread only: voices end inside the audio module's update.
class oCBasicFModEventGo : public oCPosRotGo
{
    oMETA_CLASS_DECLARE(oCBasicFModEventGo);

public:
    static constexpr std::uint32_t ClassId = 8800;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCBasicFModEventGo() = default;
    oCBasicFModEventGo(const oCBasicFModEventGo&) = delete;

    bool Serialize(oISerializer& a_rSerializer) override;
    // The event's label; when that leaves the text empty, the object's.
    void AppendLabel(oCTString<char>& a_rOut) const override;
    // The base registration, the current position, then the event loaded.
    void GameRegister() override;
    // The event released, then the base unregistration.
    void GameUnregister() override;
    // The base check; at level 0 an event without description is reported
    // (severity 1, "FMod Event <name> has an invalid sound").
    void CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport) override;
    // The base start, the current position, then one voice when asked.
    void GameStart() override;
    // Every voice stopped at once, the current position, the base stop.
    void GameStop() override;
    // The base drawing; with a selection flag and a 3D event, spheres of the
    // maximum then the minimum distance at the current position.
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;

    oIMetaClass* GetSaveStateClass() const override;
    void SaveState(oIGoState* a_pState) override;
    // The saved position, every voice stopped at once, then one voice when
    // one was playing, the save flag is on and none plays now.
    void LoadState(oIGoState* a_pState) override;

    // Editing: the stored and the current position; no voice moves.
    void SetPosition(const oCVec3& a_rv3Position) override;
    // Run time: the current position; every playing voice moves there.
    void SetWorldPosition(const oCVec3& a_rv3Position) override;

    // One more voice at the current position; nothing without description.
    void Start();
    // Every voice: at once (released now) or with fade-out (they leave the
    // list when the layer says they ended). False when a voice's listeners
    // destroyed this object: the caller touches nothing of it.
    [[nodiscard]] bool Stop(bool a_bImmediate);
    // The value on every playing voice; later voices take the event's list.
    void SetParameter(const char* a_pName, float a_fValue);

    void Sc_Start() { Start(); }
    // A script call's last step: nothing of this is read after it.
    void Sc_Stop() { (void)Stop(false); }
    void Sc_StopImmediate() { (void)Stop(true); }
    void Sc_SetParamIntensity0() { SetParameter("Intensity", 0.0f); }
    void Sc_SetParamIntensity25() { SetParameter("Intensity", 25.0f); }
    void Sc_SetParamIntensity50() { SetParameter("Intensity", 50.0f); }
    void Sc_SetParamIntensity75() { SetParameter("Intensity", 75.0f); }
    void Sc_SetParamIntensity100() { SetParameter("Intensity", 100.0f); }
    void Sc_SetParamDark0() { SetParameter("Dark", 0.0f); }
    void Sc_SetParamDark1() { SetParameter("Dark", 1.0f); }
    void Sc_SetParamSpecial0() { SetParameter("Special", 0.0f); }
    void Sc_SetParamSpecial1() { SetParameter("Special", 1.0f); }

    const oCVec3& GetCurrentPosition() const { return m_v3CurrentPos; }
    const oCTVector<oSFModEventInstance*>& GetPlaying() const { return m_oVoices.GetPlaying(); }

    oCFModDataDrivenEvent m_oEvent;
    bool m_bPlayOnStart = false;
    bool m_bSaveWhetherPlaying = false;

private:
    oCVec3 m_v3CurrentPos;
    oSFModEventVoices m_oVoices;
};

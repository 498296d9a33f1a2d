#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCVec3.h"
#include "Engine/Audio/Objects/oSFModEventVoices.h"
#include "Engine/Audio/oCFModDataDrivenEvent.h"
#include "Engine/Audio/oSFModEventInstance.h"
#include "Engine/World/GameObjects/Periphery/oCPosRotGo.h"
#include "Engine/World/GameObjects/oCGoComponent.h"

// A component that plays its data-driven event at its owner (class
// 119721541, version 1.0, "FMod event component"): when the owner starts
// and m_bPlayOnStart is set, one voice at the owner's world position, which
// stays where it started; the owner's stop ends every voice at once. Voices
// that end by themselves leave the list. No script methods.
//
// Stored form: the component's part, the event as an embedded object, the
// start flag. Main thread only: voices end inside the audio module's update.
class oCFModEventGoCpt : public oCGoComponent
{
    oMETA_CLASS_DECLARE(oCFModEventGoCpt);

public:
    static constexpr std::uint32_t ClassId = 119721541;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCFModEventGoCpt() = default;
    oCFModEventGoCpt(const oCFModEventGoCpt&) = delete;

    bool Serialize(oISerializer& a_rSerializer) override;
    // The event's label; when that leaves the text empty, the component's.
    void AppendLabel(oCTString<char>& a_rOut) const override;
    // The base registration, then the event loaded.
    void GameRegister() override;
    // The event released, then the base unregistration.
    void GameUnregister() override;
    // The base start, then one voice at the owner when asked.
    void GameStart() override;
    // Every voice stopped at once, the last started first; the base stop.
    void GameStop() override;

    // One more voice at a_rPosition; nothing without description.
    void Start(const oCVec3& a_rPosition);

    const oCTVector<oSFModEventInstance*>& GetPlaying() const { return m_oVoices.GetPlaying(); }

    oCFModDataDrivenEvent m_oEvent;
    bool m_bPlayOnStart = false;

private:
    oSFModEventVoices m_oVoices;
};

// A placed demonstration of code-driven events (class 8801, version 1.0,
// "Sample FMod code driven event"): game start makes one instance of its
// event (bound to the holder, not started); every frame, while parameter
// control 0 has a holder, that control's parameter follows a one-hertz
// sine of the scene's game time. Nothing here binds the controls: whoever
// shows the sample binds them (GetControl).
//
// Stored form: the position-rotation object's, then the event as an
// embedded object.
class oCSampleFModCodeDrivenEventGo : public oCPosRotGo
{
    oMETA_CLASS_DECLARE(oCSampleFModCodeDrivenEventGo);

public:
    static constexpr std::uint32_t ClassId = 8801;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCSampleFModCodeDrivenEventGo();
    oCSampleFModCodeDrivenEventGo(const oCSampleFModCodeDrivenEventGo&) = delete;

    bool Serialize(oISerializer& a_rSerializer) override;
    void GameRegister() override;
    void GameUnregister() override;
    // The base start; with a description, the instance made and bound.
    void GameStart() override;
    // The instance stopped at once and released.
    void GameStop() override;
    // The components first, then sin(2 pi t) through control 0 when bound.
    void GameUpdate(const oSTime& a_rTime) override;
    // The base drawing; with a selection flag, the event's ranges at the
    // stored position.
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;

    oSFModParameterControl& GetControl(std::uint32_t a_uIndex) { return m_aoControls[a_uIndex & 1]; }
    oSFModEventInstance& GetHolder() { return m_oHolder; }

    oCFModCodeDrivenEvent m_oEvent;

private:
    oSFModEventInstance m_oHolder;
    oSFModParameterControl m_aoControls[2];
};

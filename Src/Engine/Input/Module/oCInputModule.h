#pragma once

#include "Kernel/Containers/oCTReentrantList.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Memory/oCTSingleton.h"
#include "Common/Reflection/oMetaClassGlue.h"
#include "Common/Reflection/oMetaEnumGlue.h"
#include "Engine/Application/oIEngineModule.h"
#include "Engine/Scheduling/oIScheduleStep.h"
#include "Engine/Input/oInputKeys.h"

#include <cstdint>

// The input module: once a frame, from its own step of the global frame
// scheduler (priority 200), it turns the keyboard, the mouse buttons, the
// double clicks, the wheel and the pads into the key table (oInputKeys.h),
// fills the axis read-outs, computes the modifier set and updates the active
// input actions. While the gate (the engine's focus query) answers false,
// no device is read: every held key is released once and stays released.
//
// The engine drives it as a module: Start adds the step and resets the
// mode mask and times; ApplySettings reads "IgnoreJoysticks" of section
// "Inputs" (a non-zero decimal ignores the pads); Shutdown removes the step
// and releases the pads. One static object per program; main thread only.
class oCInputModule : public oIEngineModule, public oCTSingleton<oCInputModule>, public oIScheduleStep
{
    oMETA_CLASS_DECLARE(oCInputModule);

public:
    static constexpr uint32_t ClassId = 0x14D7CC0;
    // Labelled "Input module", no members.
    static void RegisterMembers(oCMetaClass* a_pClass);
    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }
    virtual uint32_t GetClassId() const { return StaticClassId; }

    static constexpr int32_t StepPriority = 200;

    // {axis index, value}: axes below 16 are filled each frame from the
    // first pad (or the neutral pad); other pairs keep their value.
    struct oSAxisReadout
    {
        uint32_t m_uAxis;
        float m_fValue;
    };
    // Called with the key binding the options menu changed.
    struct oSBindingListener
    {
        void* m_pObject;
        void (*m_pfnCall)(void* a_pObject, const void* a_pBinding);
        bool operator==(const oSBindingListener& a_rOther) const
        {
            return m_pObject == a_rOther.m_pObject && m_pfnCall == a_rOther.m_pfnCall;
        }
    };

    oCInputModule();
    ~oCInputModule() override;

    void Start() override;
    void ApplySettings(const oSIniFile& a_rAccessor) override;
    void Shutdown() override;
    const char* GetModuleName() const override { return "Input module"; }

    // The frame step.
    void Run(const oSTime& a_rTime) override;

    // Locking hides the cursor, keeps the position still and measures the
    // movement away from the anchor (the cursor's screen position when
    // locked), warping the cursor back every frame. Unlocking shows it.
    void SetMouseLocked(bool a_bLocked);
    bool IsMouseLocked() const;

    // The caller keeps the array alive while it is set (null: none).
    void SetAxisReadouts(oSAxisReadout* a_pReadouts, uint32_t a_uCount);

    void AddBindingListener(const oSBindingListener& a_rListener) { m_vBindingListeners.Add(a_rListener); }
    void RemoveBindingListener(const oSBindingListener& a_rListener) { m_vBindingListeners.Remove(a_rListener); }
    void NotifyBindingChanged(const void* a_pBinding);

    // The mode mask of the active input actions.
    void SetModeMask(uint32_t a_uMask);
    void SetModeBits(uint32_t a_uBits, bool a_bOn);
    uint32_t GetModeMask() const;

    // Every key refreshed during the next step gets Suppressed.
    void SuppressNextFrame();

private:
    void ReadDevices(const oSTime& a_rTime);
    void CloseGate(const oSTime& a_rTime);
    void FillAxisReadouts();

    oSAxisReadout* m_pAxisReadouts = nullptr;
    uint32_t m_uAxisReadoutCount = 0;
    // Walked while listeners run: removed ones are passed over, added ones
    // wait for the next change.
    oCTReentrantList<oSBindingListener> m_vBindingListeners;
    bool m_bStarted = false;
};

// The key event kinds as a reflected enumeration ("Input Event Kind"):
// Pressed, JustStroke and JustReleased, in that order of registration.
oMETA_ENUM_DECLARE(oSInputKeyEventKind::EType);

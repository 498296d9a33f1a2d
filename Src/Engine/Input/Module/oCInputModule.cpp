#include "Engine/Input/Module/oCInputModule.h"

#include "Common/Files/oSIniFile.h"
#include "Common/Reflection/oCMetaClass.h"
#include "Engine/Application/oCursor.h"
#include "Engine/Application/oSystemServices.h"
#include "Engine/Scheduling/oSScheduler.h"
#include "Engine/Input/oInputDevices.h"
#include "Engine/Input/oInputKeys.h"
#include "Engine/Input/oSInputAction.h"
#include "Engine/Input/oSInputPadSet.h"
#include "Platform/Input/oPlatformInput.h"

#include <cstdio>

oMETA_CLASS_DEFINE_CONCRETE(oCInputModule, oCInputModule::ClassId, oCNullClass, oEMetaRoute::Virtual)

namespace
{
void RegisterInputKeyEventKinds(oIMetaClass* a_pClass)
{
    oCEnumMetaClass* pEnum = static_cast<oCEnumMetaClass*>(a_pClass);
    pEnum->SetName("oSInputKeyEventKind::EType");
    pEnum->SetLabel("Input Event Kind");
    pEnum->AddValue(8319, oSInputKeyEventKind::Pressed, "oSInputKeyEventKind::Pressed",
                    oGetInputKeyEventLabel(oSInputKeyEventKind::Pressed));
    pEnum->AddValue(8320, oSInputKeyEventKind::JustStroke, "oSInputKeyEventKind::JustStroke",
                    oGetInputKeyEventLabel(oSInputKeyEventKind::JustStroke));
    pEnum->AddValue(8321, oSInputKeyEventKind::JustReleased, "oSInputKeyEventKind::JustReleased",
                    oGetInputKeyEventLabel(oSInputKeyEventKind::JustReleased));
}
} // namespace

// The enumerators take the identifiers after the enumeration's.
oMETA_ENUM_DEFINE(oSInputKeyEventKind::EType, 8318, &RegisterInputKeyEventKinds)

void oCInputModule::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Input module"));
}

namespace
{
// The program's one input module.
oCInputModule s_oInputModule;

bool InputModuleGateIsOpen()
{
    const oFnFocusQuery pfnGate = oGetFocusQuery();
    return pfnGate == nullptr || pfnGate();
}

bool InputModuleMouseGate()
{
    return InputModuleGateIsOpen();
}

// The locked mouse's return to its anchor is the program's move, not the
// player's.
void InputModuleWarpCursor(float a_fX, float a_fY)
{
    oNotePointerWarp();
    oPlatformWarpCursor(a_fX, a_fY);
}

constexpr oSInputMouseHooks s_oInputModuleMouseHooks = {&InputModuleMouseGate, &oPlatformGetCursorScreenPosition,
                                                       &InputModuleWarpCursor};

// Mouse buttons and their virtual keys.
struct oSInputModuleButton
{
    uint32_t m_uCode;
    uint32_t m_uVirtualKey;
};
constexpr oSInputModuleButton s_aInputModuleButtons[] = {
    {oEInputKey_MouseLeft, 0x01},   {oEInputKey_MouseRight, 0x02},   {oEInputKey_MouseMiddle, 0x04},
    {oEInputKey_MouseBack, 0x05},   {oEInputKey_MouseForward, 0x06},
};
} // namespace

oCInputModule::oCInputModule() : oIScheduleStep(StepPriority)
{
}

oCInputModule::~oCInputModule()
{
    if (GetScheduler())
        GetScheduler()->RemoveStep(this);
    ClearInstanceIf(this);
}

void oCInputModule::Start()
{
    oGetActiveInputActions().SetModeMask(0xFFFFFFFFu);
    oInputSetCurrentTime(0.0f);
    oSInputMouse& rMouse = oGetInputMouseForUpdate();
    rMouse.m_fLastMoveTime = 0.0f;
    rMouse.m_fIdleTime = 0.0f;
    oSInputPadSet::Get().ClearSlots();
    oInputComputeExists();
    oPlatformInputStart();
    oInputSetMouseHooks(&s_oInputModuleMouseHooks);
    oSetInputDeviceSearch(&oInputPadSetSearch);
    SetPriority(StepPriority);
    if (oSScheduler* pScheduler = *oGetFrameScheduler(); pScheduler && !GetScheduler())
        pScheduler->AddStep(this);
    m_bStarted = true;
}

void oCInputModule::ApplySettings(const oSIniFile& a_rAccessor)
{
    bool bIgnored = false;
    if (a_rAccessor.IsSet())
    {
        char acValue[129] = {};
        int iValue = 0;
        if (a_rAccessor.GetValue("Inputs", "IgnoreJoysticks", acValue, sizeof(acValue)) &&
            std::sscanf(acValue, "%d", &iValue) == 1)
            bIgnored = iValue != 0;
    }
    oSInputPadSet::Get().SetPadsIgnored(bIgnored);
    oInputComputeExists();
}

void oCInputModule::Shutdown()
{
    oInputTakeDoubleClicks();
    if (GetScheduler())
        GetScheduler()->RemoveStep(this);
    oSInputPadSet::Get().ReleaseAll();
    // Another layer's search installed meanwhile stays.
    const oFnLookForInputDevices pfnSearch = oSetInputDeviceSearch(nullptr);
    if (pfnSearch != &oInputPadSetSearch)
        oSetInputDeviceSearch(pfnSearch);
    if (IsMouseLocked())
        SetMouseLocked(false);
    oInputSetMouseHooks(nullptr);
    oPlatformInputStop();
    m_bStarted = false;
}

void oCInputModule::CloseGate(const oSTime& a_rTime)
{
    for (uint32_t uCode = 1; uCode < oInputKeyCount; ++uCode)
    {
        oSInputKeyState& rKey = oGetInputKeyState(uCode);
        if (!rKey.IsExisting())
            continue;
        rKey.Refresh(a_rTime.m_fDelta);
        if (rKey.IsHeld())
            rKey.ForceRelease();
    }
    // Pads lose their release event here: callers see them released.
    for (uint32_t uCode = oInputFirstPadKey; uCode <= oInputLastPadKey; ++uCode)
    {
        oSInputKeyState& rKey = oGetInputKeyState(uCode);
        rKey.m_uFlags &= static_cast<uint8_t>(
            ~(oSInputKeyState::JustStroke | oSInputKeyState::JustReleased | oSInputKeyState::Suppressed));
        if (oIsInputSuppressNextFrame())
            rKey.m_uFlags |= oSInputKeyState::Suppressed;
    }
}

void oCInputModule::ReadDevices(const oSTime& a_rTime)
{
    const float fDelta = a_rTime.m_fDelta;
    const float fTotal = a_rTime.m_fTotal;
    oGetInputMouseForUpdate().m_fIdleTime += fDelta;
    for (uint32_t uCode = 1; uCode <= oInputLastKeyboardKey; ++uCode)
        oInputSetKeyDown(uCode, oPlatformIsVirtualKeyDown(oInputVirtualKey(uCode)), fDelta, fTotal);
    for (const oSInputModuleButton& rButton : s_aInputModuleButtons)
        oInputSetKeyDown(rButton.m_uCode, oPlatformIsVirtualKeyDown(rButton.m_uVirtualKey), fDelta, fTotal);
    oInputSetKeyDown(oEInputKey_MouseLeftDouble, oInputHasDoubleClick(0), fDelta, fTotal);
    oInputSetKeyDown(oEInputKey_MouseRightDouble, oInputHasDoubleClick(1), fDelta, fTotal);
    oInputSetKeyDown(oEInputKey_MouseWheelUp, oGetInputWheelStep() > 0, fDelta, fTotal);
    oInputSetKeyDown(oEInputKey_MouseWheelDown, oGetInputWheelStep() < 0, fDelta, fTotal);
    oSInputPadSet& rPads = oSInputPadSet::Get();
    rPads.PollAll(true);
    rPads.Scan(false);
    rPads.Trim();
    rPads.UpdatePadKeys(fDelta, fTotal);
    FillAxisReadouts();
}

void oCInputModule::FillAxisReadouts()
{
    const oSInputPadState& rState = oSInputPadSet::Get().GetFirstPadState();
    for (uint32_t i = 0; i < m_uAxisReadoutCount; ++i)
        if (m_pAxisReadouts[i].m_uAxis < oEInputPadAxis_Count)
            m_pAxisReadouts[i].m_fValue = rState.m_aAxes[m_pAxisReadouts[i].m_uAxis].m_fValue;
}

void oCInputModule::Run(const oSTime& a_rTime)
{
    oInputSetCurrentTime(a_rTime.m_fTotal);
    if (!InputModuleGateIsOpen())
        CloseGate(a_rTime);
    else
        ReadDevices(a_rTime);
    uint8_t uModifiers = 0;
    if (oGetInputKeyState(oEInputKey_Shift).IsHeld())
        uModifiers |= oSInputModifiers::Shift;
    if (oGetInputKeyState(oEInputKey_Ctrl).IsHeld())
        uModifiers |= oSInputModifiers::Ctrl;
    if (oGetInputKeyState(oEInputKey_Alt).IsHeld())
        uModifiers |= oSInputModifiers::Alt;
    oInputSetModifiers(uModifiers);
    oGetActiveInputActions().Update(a_rTime.m_fDelta, a_rTime.m_fTotal);
    oInputSetWheelStep(0);
    oInputTakeDoubleClicks();
    oInputSetSuppressNextFrame(false);
}

void oCInputModule::SetMouseLocked(bool a_bLocked)
{
    oSInputMouse& rMouse = oGetInputMouseForUpdate();
    if (rMouse.m_bLocked == a_bLocked)
        return;
    if (a_bLocked)
    {
        float afCursor[2] = {rMouse.m_afPosition[0], rMouse.m_afPosition[1]};
        oPlatformGetCursorScreenPosition(&afCursor[0], &afCursor[1]);
        rMouse.m_afAnchor[0] = afCursor[0];
        rMouse.m_afAnchor[1] = afCursor[1];
        for (uint32_t i = 0; i < 2; ++i)
        {
            rMouse.m_afDelta[i] = 0.0f;
            rMouse.m_afNormDelta[i] = 0.0f;
            const float fSize = rMouse.m_afWindowSize[i];
            rMouse.m_afNormPosition[i] = fSize != 0.0f ? rMouse.m_afPosition[i] / fSize : 0.0f;
        }
    }
    rMouse.m_bLocked = a_bLocked;
    // The request also hides or shows the system cursor, once each way.
    oSetCursorHiddenRequest(a_bLocked ? 1 : 0);
}

bool oCInputModule::IsMouseLocked() const
{
    return oGetInputMouse().m_bLocked;
}

void oCInputModule::SetAxisReadouts(oSAxisReadout* a_pReadouts, uint32_t a_uCount)
{
    m_pAxisReadouts = a_pReadouts;
    m_uAxisReadoutCount = a_pReadouts ? a_uCount : 0;
}

void oCInputModule::NotifyBindingChanged(const void* a_pBinding)
{
    // A listener removed (and destroyed) before its turn is not called; one
    // added waits for the next change. The last step: nothing to skip when
    // a listener ends the module.
    (void)m_vBindingListeners.ForEach(
        [a_pBinding](const oSBindingListener& r) { r.m_pfnCall(r.m_pObject, a_pBinding); });
}

void oCInputModule::SetModeMask(uint32_t a_uMask)
{
    oGetActiveInputActions().SetModeMask(a_uMask);
}

void oCInputModule::SetModeBits(uint32_t a_uBits, bool a_bOn)
{
    oGetActiveInputActions().SetModeBits(a_uBits, a_bOn);
}

uint32_t oCInputModule::GetModeMask() const
{
    return oGetActiveInputActions().m_uModeMask;
}

void oCInputModule::SuppressNextFrame()
{
    oInputSetSuppressNextFrame(true);
}

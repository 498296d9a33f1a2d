// Fuzzes the ramp editors' paste: the first byte chooses the editor (float,
// colour or two-component ramp), the rest is the clipboard's text, read
// with the text object loader. A paste either changes nothing or gives a
// ramp whose keys are in x order; the editor then draws, takes a press, a
// drag, a right click and Delete in its key band, and a ramp of finite keys
// copied back reads again into a second editor of its kind with the same
// keys.
#include "Kernel/Threads/oSInitHook.h"
#include "Kernel/Threads/oThread.h"
#include "Engine/UiToolkit/oCUIColorRamp.h"
#include "Engine/UiToolkit/oCUIFloatRamp.h"
#include "Engine/UiToolkit/oCUIVec2Ramp.h"
#include "oUIFuzzNullDrawer.h"
#include "Engine/UiToolkit/oSUIKeyEvent.h"
#include "Engine/UiToolkit/oSUIMouseState.h"
#include "Engine/UiToolkit/oUIShellCalls.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
// Aborts rather than returning an error, because the fuzzer records a crash as a finding. The
// macro below passes __LINE__ from the place of use, so the message names the failed check and not
// this helper.
void RampFuzzCheckAt(bool a_bCondition, int a_iLine)
{
    if (!a_bCondition)
    {
        std::fprintf(stderr, "oUIRampPasteFuzz: check at line %d failed\n", a_iLine);
        std::abort();
    }
}
#define RampFuzzCheck(a_bCondition) RampFuzzCheckAt((a_bCondition), __LINE__)

// Shared by both clipboard callbacks: text an editor copies out is what the next paste reads.
std::string s_sRampClipboard;

bool RampFuzzGetClipboard(oCString& a_rsOut)
{
    // Copying stops at the first zero byte, so input after one never reaches the editor.
    a_rsOut.AssignCStr(s_sRampClipboard.c_str());
    return true;
}
bool RampFuzzSetClipboard(const char* a_pText)
{
    s_sRampClipboard = a_pText;
    return true;
}
// Deletes at once, so the pointer is dead when the call returns, and the window must come from
// new.
void RampFuzzQueueDelete(oCUIWindow* a_pWindow)
{
    delete a_pWindow;
}

intptr_t RampFuzzCountEdit(void* a_pCount, void*)
{
    ++*static_cast<int*>(a_pCount);
    return 0;
}

// Declared without a body, so a ramp with a new value type needs its own specialization before it
// links.
template<class V>
bool RampFuzzFinite(const V& a_rValue);
template<>
bool RampFuzzFinite(const float& a_rValue)
{
    return std::isfinite(a_rValue);
}
template<>
bool RampFuzzFinite(const oCColor& a_rValue)
{
    return std::isfinite(a_rValue.m_fR) && std::isfinite(a_rValue.m_fG) && std::isfinite(a_rValue.m_fB) &&
           std::isfinite(a_rValue.m_fA);
}
template<>
bool RampFuzzFinite(const oCVec2& a_rValue)
{
    return std::isfinite(a_rValue.m_fX) && std::isfinite(a_rValue.m_fY);
}

// Each call starts from a fresh state with one button set, so a drag continues only through what
// the editor itself remembers. The button index is not range checked.
void RampFuzzMouse(oCUIWindow& a_rEditor, int32_t a_iX, int32_t a_iY, uint32_t a_uButton, bool a_bPressed,
                   bool a_bDown, bool a_bReleased)
{
    oSUIMouseState oState;
    oState.m_aButtons[a_uButton].m_bPressed = a_bPressed;
    oState.m_aButtons[a_uButton].m_bDown = a_bDown;
    oState.m_aButtons[a_uButton].m_bReleased = a_bReleased;
    a_rEditor.DispatchMouse(a_iX, a_iY, oState);
}

template<class E>
void RampFuzzOne(const std::string& a_rsText, uint8_t a_uSteps)
{
    E oEditor;
    oEditor.SetInsets(0, 0);
    oEditor.SetSize(100, 40);
    int iEdits = 0;
    oEditor.m_oCommandDelegate.Set(&iEdits, &RampFuzzCountEdit);
    // Plain auto makes a copy, which keeps the key count from before the paste for comparison.
    const auto oBefore = oEditor.GetRamp();
    s_sRampClipboard = a_rsText;
    oEditor.PasteValues();
    const auto& rRamp = oEditor.GetRamp();
    if (iEdits == 0)
        RampFuzzCheck(rRamp.GetKeyCount() == oBefore.GetKeyCount());
    bool bFinite = true;
    for (uint32_t i = 0; i < rRamp.GetKeyCount(); ++i)
    {
        const auto& rKey = rRamp.GetKey(i);
        // Once a key is not finite the flag stays false, and the order check is skipped for that
        // key and those after it. Equal x values pass: 0, 0.5, 0.5 is accepted, while 0.5, 0.2
        // aborts.
        bFinite = bFinite && std::isfinite(rKey.m_fX) && RampFuzzFinite(rKey.m_Value);
        if (i > 0 && bFinite)
            RampFuzzCheck(!(rKey.m_fX < rRamp.GetKey(i - 1).m_fX));
    }
    oCUIFuzzNullDrawer oDrawer;
    oEditor.Draw(oDrawer);
    // NaN never equals itself, so the exact comparison below would fail on it.
    if (bFinite && std::isfinite(rRamp.GetXMin()) && std::isfinite(rRamp.GetXMax()))
    {
        const uint32_t uKeys = rRamp.GetKeyCount();
        E oCopy;
        // The copy must come before the second paste, since it replaces the fuzz text on the
        // shared clipboard.
        oEditor.CopyValues();
        oCopy.PasteValues();
        RampFuzzCheck(oCopy.GetRamp().GetKeyCount() == uKeys);
        for (uint32_t i = 0; i < uKeys; ++i)
            RampFuzzCheck(oCopy.GetRamp().GetKey(i).m_fX == rRamp.GetKey(i).m_fX);
    }
    // Presses, drags and right clicks in the band, and Delete.
    const int32_t iX = int32_t(a_uSteps % 101) - 1;
    // iX runs from -1 to 99. For a step byte of 200 the press is at 98, the drag goes to 102,
    // beyond the width of 100, and the release is back at 98.
    RampFuzzMouse(oEditor, iX, 35, oSUIMouseState::Left, true, true, false);
    RampFuzzMouse(oEditor, iX + int32_t(a_uSteps >> 4) - 8, 35, oSUIMouseState::Left, false, true, false);
    RampFuzzMouse(oEditor, iX, 35, oSUIMouseState::Left, false, false, true);
    RampFuzzMouse(oEditor, int32_t(a_uSteps >> 1), 38, oSUIMouseState::Right, true, true, false);
    oSUIKeyEvent oKey;
    oKey.m_uKey = oUIKey_Delete;
    oKey.m_bDown = true;
    oEditor.OnKey(oKey);
    oEditor.Draw(oDrawer);
    // Starting at 1 leaves nothing to compare when Delete has left one key or none. bFinite still
    // describes the keys as pasted.
    for (uint32_t i = 1; bFinite && i < rRamp.GetKeyCount(); ++i)
        RampFuzzCheck(!(rRamp.GetKey(i).m_fX < rRamp.GetKey(i - 1).m_fX));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    oSetMainThreadId(oGetCurrentThreadId());
    oSUIShellCalls oCalls;
    oCalls.m_pfnGetClipboardText = &RampFuzzGetClipboard;
    oCalls.m_pfnSetClipboardText = &RampFuzzSetClipboard;
    oSetUIShellCalls(&oCalls);
    oSUIWindowManagerCalls oManager;
    oManager.m_pfnQueueDelete = &RampFuzzQueueDelete;
    oSetUIWindowManagerCalls(&oManager);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    // Two bytes are the minimum: the editor choice and the step byte for the mouse positions.
    // Exactly two give an empty clipboard text.
    if (a_uSize < 2)
        return 0;
    const std::string sText(reinterpret_cast<const char*>(a_pData + 2), a_uSize - 2);
    switch (a_pData[0] % 3)
    {
    case 0:
        RampFuzzOne<oCUIFloatRamp>(sText, a_pData[1]);
        break;
    case 1:
        RampFuzzOne<oCUIColorRamp>(sText, a_pData[1]);
        break;
    default:
        RampFuzzOne<oCUIVec2Ramp>(sText, a_pData[1]);
        break;
    }
    return 0;
}

#undef RampFuzzCheck

/*
 * Keeps the watching switch, the current device and the search callback in one function-local
 * static, built on first use. Id 0 stands for no device: setting it empties the model name, and
 * the readers test the id before they give out text or report a match. A search does no more than
 * call the installed function.
 */
#include "Engine/Input/oInputDevices.h"

#include "Kernel/Text/oCTString.h"

namespace
{
struct oSInputDeviceState
{
    bool m_bWatching = false;
    std::uintptr_t m_uCurrentId = 0;
    oCString m_sCurrentModel;
    oFnLookForInputDevices m_pfnSearch = nullptr;
};

oSInputDeviceState& InputDeviceState()
{
    static oSInputDeviceState s_oState;
    return s_oState;
}
} // namespace

void oSetInputDeviceWatching(bool a_bOn)
{
    InputDeviceState().m_bWatching = a_bOn;
}

bool oIsInputDeviceWatching()
{
    return InputDeviceState().m_bWatching;
}

void oSetCurrentInputDevice(std::uintptr_t a_uId, const char* a_pModel)
{
    oSInputDeviceState& rState = InputDeviceState();
    rState.m_uCurrentId = a_uId;
    rState.m_sCurrentModel.AssignCStr(a_uId != 0 && a_pModel ? a_pModel : "");
}

bool oHasCurrentInputDevice()
{
    return InputDeviceState().m_uCurrentId != 0;
}

std::uintptr_t oGetCurrentInputDeviceId()
{
    return InputDeviceState().m_uCurrentId;
}

const char* oGetCurrentInputDeviceModel()
{
    const oSInputDeviceState& rState = InputDeviceState();
    // The id decides, so null here means no device rather than a device without a name.
    return rState.m_uCurrentId != 0 ? rState.m_sCurrentModel.GetText() : nullptr;
}

bool oIsCurrentInputDevice(std::uintptr_t a_uId)
{
    return a_uId != 0 && a_uId == InputDeviceState().m_uCurrentId;
}

oFnLookForInputDevices oSetInputDeviceSearch(oFnLookForInputDevices a_pfnSearch)
{
    oSInputDeviceState& rState = InputDeviceState();
    const oFnLookForInputDevices pfnPrevious = rState.m_pfnSearch;
    rState.m_pfnSearch = a_pfnSearch;
    // Returning the replaced search lets a caller reinstall it later.
    return pfnPrevious;
}

void oLookForInputDevices()
{
    if (const oFnLookForInputDevices pfnSearch = InputDeviceState().m_pfnSearch)
        pfnSearch();
}

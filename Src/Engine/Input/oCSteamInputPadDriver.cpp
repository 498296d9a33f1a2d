/*
 * Supplies the names of a Steam controller and its buttons without reading a device: Poll fails
 * and the factory answers null. Labels come from a table indexed by button number, and numbers
 * past the button count go to the base class.
 */
#include "Engine/Input/oCSteamInputPadDriver.h"

namespace
{
// The place in the list is the button number, so 8 is "Menu" and 16 is "Left pad up"; leaving out
// an entry would shift all that follow.
const char* const s_apSteamPadLabels[oEInputPadButton_Count] = {
    "A",           "B",             "X",             "Y",              "Left bumper",   "Right bumper",
    "Left trigger", "Right trigger", "Menu",         "Escape",         "Left pad click", "Right pad click",
    "-",           "-",             "-",             "-",              "Left pad up",   "Left pad down",
    "Left pad left", "Left pad right", "Right pad up", "Right pad down", "Right pad left", "Right pad right"};
} // namespace

oCSteamInputPadDriver::oCSteamInputPadDriver() : oIInputPadDriver(TypeId)
{
    m_sModelId.AssignCStr("PAD_STEAM");
    m_sModelLabel.AssignCStr("Steam controller");
}

oCString oCSteamInputPadDriver::GetButtonLabel(uint32_t a_uButton) const
{
    return a_uButton < oEInputPadButton_Count ? oCString(s_apSteamPadLabels[a_uButton])
                                              : oIInputPadDriver::GetButtonLabel(a_uButton);
}

bool oCSteamInputPadDriver::Poll(oSInputPadState&)
{
    return false;
}

oCSteamInputPadDriver* oCreateSteamInputPadDriver()
{
    return nullptr;
}

/*
 * Keeps the one layouter set in static storage and returns it by reference.
 */
#include "Engine/UiToolkit/oUILayouters.h"

namespace
{
constinit const oSUILayouters s_oUILayouters{};
} // namespace

const oSUILayouters& oGetUILayouters() { return s_oUILayouters; }

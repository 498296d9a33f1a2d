#pragma once

#include "Common/Reflection/oIDeleteAccess.h"
#include "Common/Reflection/oITMetaAdapterImpl.h"

// An adapter that is its own delete access: a class derives from it and
// implements Delete (and, when needed, CanDelete).
class oIDeleteAdapterImpl : public oITMetaAdapterImpl<oIDeleteAccess, oIDeleteAccess>
{
};

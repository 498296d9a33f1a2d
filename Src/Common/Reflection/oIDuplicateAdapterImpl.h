#pragma once

#include "Common/Reflection/oIDuplicateAccess.h"
#include "Common/Reflection/oITMetaAdapterImpl.h"

// An adapter that is its own duplicate access: a class derives from it and
// implements Duplicate (and, when needed, CanDuplicate).
class oIDuplicateAdapterImpl : public oITMetaAdapterImpl<oIDuplicateAccess, oIDuplicateAccess>
{
};

#pragma once

#include "Common/Reflection/oCMetaClass.h"

// Base of the meta classes of built-in value types: an ordinary oCMetaClass
// in the class registry whose value operations are overrides instead of
// stored callbacks. Flags Native and UiVisible set, Abstract and
// ScriptExposed clear; no base, no label, no members.
class oINativeMetaClass : public oCMetaClass
{
public:
    explicit oINativeMetaClass(std::uint32_t a_uClassId);
};

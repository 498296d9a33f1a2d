#pragma once

#include "Common/Reflection/oIMetaMember.h"

class oIMetaAspect;

// A member that holds a value of the object (attributes and properties).
// Fields of a class are chained newest first through m_pNextField; a field
// in no chain holds oMetaFieldUnlinked() there.
class oIMetaField : public oIMetaMember
{
public:
    oIMetaField(bool a_bUiVisible, bool a_bScriptExposed) : oIMetaMember(a_bUiVisible, a_bScriptExposed) {}

    bool IsLinked() const { return m_pNextField != Unlinked(); }
    static oIMetaField* Unlinked() { return reinterpret_cast<oIMetaField*>(~static_cast<std::uintptr_t>(0)); }

    oIMetaField* m_pNextField = Unlinked();
    oIMetaAspect* m_pAspect = nullptr;
};

#pragma once

#include "Kernel/Containers/oCTGlobalListNode.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Text/oCTString.h"

class oIMetaClass;

// An extension point for editor tools: objects a tool knows in a scope
// although no loaded level holds them. Every live extender is in one
// process-wide list, the one built last first; the list exists while at
// least one extender lives. The engine itself creates none, so look-ups
// through extenders find nothing unless a tool registers one. Main thread
// only (the list takes no lock).
class oIGoPtrUiExtender : public oCTGlobalListNode<oIGoPtrUiExtender, 0>
{
public:
    // One object a tool lists.
    struct oSEntry
    {
        oCString m_sName;
        oIMetaClass* m_pClass = nullptr;
    };

    oIGoPtrUiExtender() = default;
    oIGoPtrUiExtender(const oIGoPtrUiExtender&) = delete;
    oIGoPtrUiExtender& operator=(const oIGoPtrUiExtender&) = delete;
    // Leaves the list.
    virtual ~oIGoPtrUiExtender() = default;

    // Appends the objects known in the scope; nothing here.
    virtual void ListObjects(const oSStringRef& a_rScope, oCTVector<oSEntry>& a_rvEntries);

    // Whether any extender is registered.
    static bool IsAnyRegistered() { return GetGlobalList() != nullptr; }
};

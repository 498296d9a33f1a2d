#pragma once

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Text/oCTString.h"

#include <cstdint>

// What a loader hands to oISerializable::FixupClassName when a stored class
// of an object's chain does not match the registered one. The hook may change
// the stored name, id, version and the harvester's skip count; the class
// check then goes on with what it left.
struct oSClassRenameContext
{
    oISerializer* m_pLoader = nullptr;
    oCTString<char> m_sStoredName;
    oCTString<char> m_sCurrentName;
    std::uint32_t m_uStoredId = 0; // 0 when the file stores no id
    std::uint32_t m_uCurrentId = 0;
    oSStoredVersion m_oStoredVersion;
    std::int32_t m_iSkipCount = 0;

    // When the stored name is a_szOld and the current name a_szNew: the
    // stored name becomes a_szNew and the stored id that of the registered
    // class of that name; true. Otherwise false and nothing changes.
    bool RenameStoredClass(const char* a_szOld, const char* a_szNew);
    // As RenameStoredClass; in addition the stored version becomes 1.0, the
    // class named a_szOld is declared and, unless a_bKeepChecking, the next
    // current class is skipped unchecked.
    bool ReplaceStoredClass(const char* a_szOld, const char* a_szNew, bool a_bKeepChecking);
    // When the stored name is a_szName: the class of that name is declared;
    // true. Otherwise false.
    bool AcceptStoredClass(const char* a_szName);
    // Makes GetClassVersion answer for the registered class of that exact
    // name (its registered version) while the object is read, unless the
    // loader's class table knows it already.
    void DeclareClass(const char* a_szName);
};

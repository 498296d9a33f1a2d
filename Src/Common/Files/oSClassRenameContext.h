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

    // When the stored name is a_szName: the class of that name is declared;
    // true. Otherwise false.
    bool AcceptStoredClass(const char* a_szName);
    // Makes GetClassVersion answer for the registered class of that exact
    // name (its registered version) while the object is read, unless the
    // loader's class table knows it already.
    void DeclareClass(const char* a_szName);
};

// A rename rule of stored class names: a class once stored under
// m_szStoredName is read as the class now named m_szCurrentName. Classes
// keep their rules as constants and apply them from FixupClassName.
struct oSClassAlias
{
    const char* m_szStoredName;
    const char* m_szCurrentName;

    // When the context's stored name is the rule's stored name and its
    // current name the rule's current name: the stored name becomes the
    // current one and the stored id that of the registered class of that
    // name (the current id when none is registered); true. Otherwise false
    // and nothing changes (a rule with a null name matches nothing).
    bool Match(oSClassRenameContext& a_rContext) const;
    // As Match; in addition the stored version becomes 1.0, the class of
    // the rule's stored name is declared and, unless a_bKeepChecking, the
    // skip count goes up by one (the next current class is skipped
    // unchecked).
    bool MatchAndResetVersion(oSClassRenameContext& a_rContext, bool a_bKeepChecking = false) const;
};

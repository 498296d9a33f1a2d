#pragma once

#include "Kernel/Containers/oCTNodeList.h"
#include "Kernel/Text/oCTString.h"

#include <cstdint>

class oCArchive;
class oIMetaClass;

// One file known to an archive. Entries live in pooled nodes of their
// archive's entry list (address-bound: the list links point into them) and
// are never removed one by one; the archive owns them and frees them all at
// once (oCArchive::ClearEntries).
struct oSArchiveEntry : public oCTNodeListNode<oSArchiveEntry, 0>
{
    // The owning archive.
    oCArchive* m_pArchive = nullptr;
    // Full path of the source file; empty for entries known only from cooked
    // data or from the resource cache.
    oCString m_sSourcePath;
    // oStringHashNoCase(name, oHASH_NOCASE).
    std::uint32_t m_uNameHash = 0;
    // Path relative to the archive folder, backslash separators.
    oCString m_sName;
    // Full path of the cooked file recorded by the resource cache; may hold
    // the placeholder "[RSCTYPE]"; empty when none is recorded.
    oCString m_sCookedPath;

    // The recorded cooked path when it is set and contains a_Suffix
    // (case-sensitive), with "[RSCTYPE]" replaced by the type name (the class
    // name without its two-letter prefix); otherwise the generated path
    // (oCArchive::GetGeneratedPath) followed by "." + type name + a_Suffix.
    void GetCookedPath(const oIMetaClass* a_pClass, oSStringRef a_Suffix, oSStringRef a_CookingFolderName,
                       oCString& a_sOut) const;
    // The recorded cooked path with "[RSCTYPE]" replaced; empty when none.
    void GetRecordedCookedPath(const oIMetaClass* a_pClass, oCString& a_sOut) const;
};

// The type part of cooked names: the class name without its first two
// characters (oCTexture gives Texture); empty for a null class.
oCString oGetCookedTypeName(const oIMetaClass* a_pClass);

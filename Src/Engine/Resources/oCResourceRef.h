#pragma once

#include "Kernel/Text/oCTString.h"
#include "Kernel/Text/oFormat.h"
#include "Common/Reflection/oMetaClassGlue.h"
#include "Engine/Resources/oCTResourcePtr.h"

#include <concepts>
#include <cstdint>
#include <string>
#include <vector>

class oIMetaClass;
class oIResource;
class oISerializer;

// Names one resource file by an archive name (the category, such as "Ui")
// and the path inside it (backslashes). Equality is exact (case counts);
// library lookups are not. Stored as two strings, category first.
class oCResourceRef
{
    oMETA_CLASS_DECLARE(oCResourceRef);

public:
    static constexpr std::uint32_t ClassId = 6744155;
    // Label "Resource"; no members (editors see references through the
    // typed reference meta types).
    static void RegisterMembers(oCMetaClass* a_pClass);
    // The category of the dynamic reference: every request makes a new resource.
    static constexpr const char* DynamicCategory = ">DYN";

    explicit oCResourceRef(oIMetaClass* a_pMetaClass = nullptr) : m_pMetaClass(a_pMetaClass) {}
    oCResourceRef(oSStringRef a_Category, oSStringRef a_Path, oIMetaClass* a_pMetaClass);
    oCResourceRef(const oCResourceRef&) = default;
    oCResourceRef& operator=(const oCResourceRef&) = default;

    void Set(oSStringRef a_Category, oSStringRef a_Path);
    void Set(oSStringRef a_Category, oSStringRef a_Path, oIMetaClass* a_pMetaClass);
    void Clear();
    // Recomputes the empty flag: empty when both texts are empty.
    void UpdateEmpty() { m_bEmpty = m_sCategory.IsEmpty() && m_sPath.IsEmpty(); }
    // The category is ">DYN" (exact).
    bool IsDynamic() const;
    // Starts the program's own executable with the one argument "-ed="
    // followed by the full path (GetFullPath), handed over as one argument
    // (no command line is parsed, so the path needs no quotes). False when
    // the program cannot be started.
    bool OpenInEditor() const;
    // The argument vector OpenInEditor starts: the executable, then "-ed=" + path.
    bool GetEditorArguments(std::vector<std::string>& a_rvOut) const;
    // Appends "[" + category + "\\" + path + "]".
    void AppendDisplayText(oCString& a_rsOut) const;
    void AppendDisplayText(oCWString& a_rsOut) const;
    // Two strings through the serializer; the empty flag is recomputed after a read.
    bool Serialize(oISerializer& a_rSerializer);

    // Same empty flag, category and path, character for character.
    bool operator==(const oCResourceRef& a_rOther) const;

    // The file: the entry's source path when the category's archive has the
    // entry, else the archive folder + path; without an archive, root +
    // category + "\\" + path. Empty when that path leaves the archive folder
    // (respectively the root) once normalised and with its links followed
    // (oResolvePathUnderRoot): a reference from data never names a file
    // outside.
    void GetFullPath(oCString& a_sOut) const;
    // False when GetFullPath refuses the reference.
    bool StaysUnderRoot() const;
    bool FileExists() const;
    // The text after the last backslash of the path; empty without one.
    oCString GetFileName() const;
    // "(Empty)", or category + "/" + path.
    void GetDisplayText(oCString& a_sOut) const;
    // Turns an absolute or root-relative file path into category and path;
    // false when it cannot (see the source for which failures clear). A
    // path that would leave its category's folder is refused and clears.
    bool SetFromFilePath(oSStringRef a_FilePath);
    // False, with "<class>Ref '<path>' not found" in a_sMessage, when the
    // category is set and the file is missing or outside (GetFullPath).
    bool CheckFileExists(oCString& a_sMessage) const;

    // Empty: release the holder. Otherwise the library of the meta class
    // finds or creates the resource (flags null: the library's defaults).
    // A class without a library (none registered yet, or a reference from
    // data naming a class nobody registered) leaves the holder released and
    // is reported as a resource warning.
    static void Resolve(const oCResourceRef& a_rRef, oIMetaClass* a_pMetaClass, oCTResourcePtr<oIResource>& a_rHolder,
                        const std::uint32_t* a_puFlags);

    // The dynamic reference {">DYN", empty path}.
    static const oCResourceRef& GetDynamic();

    const oCString& GetCategory() const { return m_sCategory; }
    const oCString& GetPath() const { return m_sPath; }
    oIMetaClass* GetMetaClass() const { return m_pMetaClass; }
    void SetMetaClass(oIMetaClass* a_pMetaClass) { m_pMetaClass = a_pMetaClass; }
    bool IsEmpty() const { return m_bEmpty; }

protected:
    oCString m_sCategory;
    oCString m_sPath;
    oIMetaClass* m_pMetaClass = nullptr;
    bool m_bEmpty = true;
};

// A reference that holds the resource it resolved to, of class T.
template <class T>
class oCTResourceRef : public oCResourceRef
{
public:
    oCTResourceRef() : oCResourceRef(T::GetStaticMetaClass()) { MarkStrings(); }
    oCTResourceRef(const oCTResourceRef& a_rOther) : oCResourceRef(a_rOther), m_pResource(a_rOther.m_pResource)
    {
        MarkStrings();
    }
    // Drops the held resource at once; the new file loads on the next Resolve.
    // Takes the category, path and empty flag of the source; the reference
    // stays one of T's library whatever class the source names.
    oCTResourceRef& operator=(const oCResourceRef& a_rOther)
    {
        m_pResource.Release();
        oCResourceRef::operator=(a_rOther);
        m_pMetaClass = T::GetStaticMetaClass();
        MarkStrings();
        return *this;
    }
    oCTResourceRef& operator=(const oCTResourceRef& a_rOther) { return *this = static_cast<const oCResourceRef&>(a_rOther); }

    void Resolve(const std::uint32_t* a_puFlags = nullptr)
    {
        oCResourceRef::Resolve(*this, T::GetStaticMetaClass(), m_pResource, a_puFlags);
    }
    T* GetResource() const { return static_cast<T*>(m_pResource.Get()); }
    void ReleaseResource() { m_pResource.Release(); }
    // Holds a resource found by other means (a dynamic one, without a file);
    // the category and path stay as they are.
    void HoldResource(T* a_pResource) { m_pResource.Assign(a_pResource); }

private:
    // The strings of a typed reference carry their one-byte flag.
    void MarkStrings()
    {
        m_sCategory.SetFlag(true);
        m_sPath.SetFlag(true);
    }

    oCTResourcePtr<oIResource> m_pResource;
};

// References (typed ones too) format through "{}" as their display text,
// "[category\\path]"; the format spec plays no part.
template<class V>
    requires std::derived_from<V, oCResourceRef>
struct oTFormatArg<V>
{
    static void Format(const void* a_pValue, oCString& a_rsOut, const oSFormatSpec&)
    {
        static_cast<const V*>(a_pValue)->AppendDisplayText(a_rsOut);
    }
    static void FormatW(const void* a_pValue, oCWString& a_rsOut, const oSWFormatSpec&)
    {
        static_cast<const V*>(a_pValue)->AppendDisplayText(a_rsOut);
    }
};

/*
 * Turns category-and-path references into file paths, display texts and loaded resources, and file
 * paths back into references. The file queries and SetFromFilePath share oRefFullPath, which asks
 * the category's archive first and refuses other paths that leave their folder. Resolve picks a
 * library by meta class and fills the caller's holder. The empty flag is cached, so code that
 * changes the category or path must refresh it: Resolve, the comparison and GetDisplayText read
 * the flag, not the texts.
 */
#include "Engine/Resources/oCResourceRef.h"

#include "Common/Files/oFileSystem.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Files/oResourceRoot.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Resources/oSArchiveManager.h"
#include "Platform/System/oPlatformSystem.h"

#include <string>
#include <string_view>

oMETA_CLASS_DEFINE_CONCRETE(oCResourceRef, oCResourceRef::ClassId, oCNullClass, oEMetaRoute::Static)

void oCResourceRef::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Resource"));
}

oCResourceRef::oCResourceRef(oSStringRef a_Category, oSStringRef a_Path, oIMetaClass* a_pMetaClass)
    : m_sCategory(a_Category), m_sPath(a_Path), m_pMetaClass(a_pMetaClass)
{
    UpdateEmpty();
}

// Keeps the current meta class; the three-argument overload replaces that too.
void oCResourceRef::Set(oSStringRef a_Category, oSStringRef a_Path)
{
    m_sCategory = a_Category;
    m_sPath = a_Path;
    UpdateEmpty();
}

void oCResourceRef::Set(oSStringRef a_Category, oSStringRef a_Path, oIMetaClass* a_pMetaClass)
{
    Set(a_Category, a_Path);
    m_pMetaClass = a_pMetaClass;
}

bool oCResourceRef::GetEditorArguments(std::vector<std::string>& a_rvOut) const
{
    // Cleared first, so the list is empty when the executable path cannot be found.
    a_rvOut.clear();
    std::string sExecutable;
    if (!oPlatformGetExecutablePath(sExecutable))
        return false;
    oCString sFullPath;
    GetFullPath(sFullPath);
    a_rvOut.push_back(sExecutable);
    a_rvOut.push_back("-ed=" + std::string(sFullPath.GetText(), sFullPath.Length()));
    return true;
}

bool oCResourceRef::OpenInEditor() const
{
    std::vector<std::string> vArguments;
    return GetEditorArguments(vArguments) && oPlatformSpawnDetached(vArguments, nullptr);
}

bool oCResourceRef::IsDynamic() const
{
    return m_sCategory.Equals(oSStringRef(DynamicCategory));
}

void oCResourceRef::AppendDisplayText(oCString& a_rsOut) const
{
    a_rsOut.AppendChar('[');
    a_rsOut.Append(m_sCategory);
    a_rsOut.AppendChar('\\');
    a_rsOut.Append(m_sPath);
    a_rsOut.AppendChar(']');
}

void oCResourceRef::AppendDisplayText(oCWString& a_rsOut) const
{
    // Built from the narrow form, so both overloads give the same text.
    oCString sNarrow;
    AppendDisplayText(sNarrow);
    a_rsOut.AppendWidened(sNarrow);
}

// The meta class is kept: only the texts and the flag go back to empty.
void oCResourceRef::Clear()
{
    m_sCategory.Reset();
    m_sPath.Reset();
    m_bEmpty = true;
}

bool oCResourceRef::Serialize(oISerializer& a_rSerializer)
{
    if (!a_rSerializer.SerializeString(&m_sCategory, nullptr) || !a_rSerializer.SerializeString(&m_sPath, nullptr))
        return false;
    UpdateEmpty();
    return true;
}

// The meta class takes no part, so references of different classes with the same texts are equal.
bool oCResourceRef::operator==(const oCResourceRef& a_rOther) const
{
    return m_bEmpty == a_rOther.m_bEmpty && m_sCategory.Equals(a_rOther.m_sCategory)
        && m_sPath.Equals(a_rOther.m_sPath);
}

namespace
{
// The file a reference names, and whether it stays where the reference may
// reach: an entry of the category's archive is its source path (found by the
// archive's own scan); any other path is the archive folder + path, or root +
// category + "\\" + path without an archive, and must stay inside that
// folder once normalised and with every link followed, as the file layer
// opens it. False, a_sOut empty, when it leaves it.
bool oRefFullPath(const oCString& a_sCategory, const oCString& a_sPath, oCString& a_sOut)
{
    oSArchiveManager& rManager = oSArchiveManager::Get();
    oCString sFolder, sRelative;
    if (oCArchive* pArchive = rManager.FindArchive(a_sCategory, true))
    {
        if (oSArchiveEntry* pEntry = pArchive->FindEntry(a_sPath))
        {
            a_sOut = pEntry->m_sSourcePath;
            return true;
        }
        sFolder = pArchive->m_sFolderPath;
        sRelative = a_sPath;
        a_sOut = oCString(pArchive->m_sFolderPath, a_sPath);
    }
    else
    {
        sFolder = oSArchiveManager::GetRootPath();
        sRelative = oCString(a_sCategory, oSStringRef("\\"), a_sPath);
        a_sOut = oCString(oSArchiveManager::GetRootPath(), a_sCategory, oSStringRef("\\"), a_sPath);
    }
    oCString sResolved;
    // An empty relative part skips the check, so an empty path in an archive gives the archive
    // folder itself. Without an archive the part holds at least the backslash and is checked.
    // sResolved serves only the test: the caller receives the plain joined text.
    if (!sRelative.IsEmpty() && !oResolvePathUnderRoot(sFolder, sRelative, sResolved, true))
    {
        a_sOut.Reset();
        return false;
    }
    return true;
}
} // namespace

void oCResourceRef::GetFullPath(oCString& a_sOut) const
{
    oRefFullPath(m_sCategory, m_sPath, a_sOut);
}

bool oCResourceRef::StaysUnderRoot() const
{
    oCString sPath;
    return oRefFullPath(m_sCategory, m_sPath, sPath);
}

bool oCResourceRef::FileExists() const
{
    oCString sPath;
    GetFullPath(sPath);
    // A refused reference has an empty path and counts as missing.
    return !sPath.IsEmpty() && oFileExists(sPath);
}

oCString oCResourceRef::GetFileName() const
{
    const int iAt = m_sPath.LastIndexOfChar('\\');
    return iAt < 0 ? oCString() : oCString(oSStringRef(m_sPath.GetText() + iAt + 1));
}

void oCResourceRef::GetDisplayText(oCString& a_sOut) const
{
    // For category "Ui" and path "a.dds" this gives "Ui/a.dds", where AppendDisplayText gives
    // "[Ui\a.dds]".
    if (m_bEmpty)
        a_sOut = "(Empty)";
    else
        a_sOut = oCString(m_sCategory, oSStringRef("/"), m_sPath);
}

// Tries four readings in turn: below the resource root, after a "CommonResources" folder name, an
// absolute path known to an archive, and a path already relative. Empty input, an unknown absolute
// path and a refused path clear the reference; a relative part without a separator returns false
// and leaves it unchanged. The meta class is not touched.
bool oCResourceRef::SetFromFilePath(oSStringRef a_FilePath)
{
    const std::string_view sPath(a_FilePath.GetText(), a_FilePath.Length());
    if (sPath.empty())
    {
        Clear();
        return false;
    }
    const oCString& sRoot = oSArchiveManager::GetRootPath();
    const std::string_view sRootView(sRoot.GetText(), sRoot.Length());
    std::string_view sRelative;
    const std::size_t uCommon = sPath.find("CommonResources");
    if (!sRootView.empty() && sPath.substr(0, sRootView.size()) == sRootView)
    {
        // The cut falls right after the root text, so the root must end with its separator, just
        // as oRefFullPath joins it directly to the category.
        sRelative = sPath.substr(sRootView.size());
    }
    else if (uCommon != std::string_view::npos)
    {
        // 15 is the length of "CommonResources" and 1 skips the separator: in
        // "D:\CommonResources\Ui\a.dds" the name starts at 3, so the cut at 19 leaves "Ui\a.dds".
        // The min keeps substr within range when the path ends with the name.
        sRelative = sPath.substr(std::min(sPath.size(), uCommon + 15 + 1));
    }
    // An absolute path: a drive, a network path, or (on this platform) a
    // leading separator.
    else if (sPath.find(':') != std::string_view::npos || sPath.find("\\\\") != std::string_view::npos
             || sPath.front() == '\\' || sPath.front() == '/')
    {
        // An absolute path outside the root has no category in its text; only the archive entry
        // loaded from that file can supply one.
        oSArchiveEntry* pEntry = oSArchiveManager::Get().FindEntryBySourcePath(a_FilePath);
        if (!pEntry || !pEntry->m_pArchive)
        {
            Clear();
            return false;
        }
        m_sCategory = pEntry->m_pArchive->m_sName;
        m_sPath = pEntry->m_sName;
        m_bEmpty = false;
        return true;
    }
    else
    {
        sRelative = sPath;
    }
    // The first backslash ends the category; a slash is tried only when the text has no backslash.
    std::size_t uSplit = sRelative.find('\\');
    if (uSplit == std::string_view::npos)
        uSplit = sRelative.find('/');
    if (uSplit == std::string_view::npos)
        return false;
    std::string_view sCategory = sRelative.substr(0, uSplit);
    // A leading "@" is not part of the category: "@Ui\a.dds" gives "Ui" and "a.dds".
    if (!sCategory.empty() && sCategory.front() == '@')
        sCategory.remove_prefix(1);
    const std::string_view sRest = sRelative.substr(uSplit + 1);
    oCString sFullPath;
    // Checked before the members are assigned, so a refused path never becomes the reference.
    if (!oRefFullPath(oCString(oSStringRef(sCategory)), oCString(oSStringRef(sRest)), sFullPath))
    {
        Clear();
        return false;
    }
    m_sCategory = oSStringRef(sCategory);
    m_sPath = oSStringRef(sRest);
    m_bEmpty = false;
    return true;
}

bool oCResourceRef::CheckFileExists(oCString& a_sMessage) const
{
    if (m_sCategory.IsEmpty())
        return true;
    oCString sPath;
    const bool bInside = oRefFullPath(m_sCategory, m_sPath, sPath);
    // A reference that is inside but has no file path, such as an entry with an empty source path,
    // passes. On success a_sMessage is left as it was.
    if (bInside && (sPath.IsEmpty() || oFileExists(sPath)))
        return true;
    a_sMessage = oCString::Format("%sRef '%s' not found", m_pMetaClass ? m_pMetaClass->GetNameText() : "",
                                  m_sPath.GetText());
    return false;
}

void oCResourceRef::Resolve(const oCResourceRef& a_rRef, oIMetaClass* a_pMetaClass,
                            oCTResourcePtr<oIResource>& a_rHolder, const std::uint32_t* a_puFlags)
{
    if (a_rRef.IsEmpty())
    {
        a_rHolder.Release();
        return;
    }
    // The library is chosen by the argument, not by the meta class stored in the reference.
    oILibrary* pLibrary = oFindResourceLibrary(a_pMetaClass);
    if (!pLibrary)
    {
        // A reference read from a file reaches here before, or without, the
        // library of its class (a localised sentence in an entity's values
        // when no text library is registered): it stays unresolved.
        oResourceWarning("The resource %s\\%s has no library for its class %s, not resolved",
                         a_rRef.m_sCategory.GetText(), a_rRef.m_sPath.GetText(),
                         a_pMetaClass ? a_pMetaClass->GetNameText() : "(none)");
        a_rHolder.Release();
        return;
    }
    pLibrary->FindOrCreate(a_rRef, a_puFlags ? a_puFlags : pLibrary->GetDefaultFlags(), a_rHolder, 0);
}

const oCResourceRef& oCResourceRef::GetDynamic()
{
    // The lambda fills the protected members before the object becomes const, once, on the first
    // call. The flag must be false, or Resolve would release the holder instead of asking the
    // library.
    static const oCResourceRef s_oDynamic = []
    {
        oCResourceRef oRef;
        oRef.m_sCategory = DynamicCategory;
        oRef.m_bEmpty = false;
        return oRef;
    }();
    return s_oDynamic;
}

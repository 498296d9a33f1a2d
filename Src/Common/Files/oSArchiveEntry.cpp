/*
 * Works out the full path of an entry's cooked file for a given class. Both path methods take the
 * type part from oGetCookedTypeName. A recorded path only has its placeholder filled in, while
 * GetCookedPath falls back to a path asked of the owning archive when the record is empty or lacks
 * the suffix.
 */
#include "Common/Files/oSArchiveEntry.h"

#include "Common/Files/oCArchive.h"
#include "Common/Reflection/oIMetaClass.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace
{
constexpr std::string_view kArchiveEntryTypePlaceholder = "[RSCTYPE]";

// a_sText with every "[RSCTYPE]" replaced by a_sType.
std::string oArchiveEntryReplaceType(std::string_view a_sText, std::string_view a_sType)
{
    std::string sOut;
    // Copies the text before each placeholder, then cuts both off the front. The inserted type is
    // never searched again, so a type that held the placeholder itself could not make the loop
    // endless.
    for (;;)
    {
        const std::size_t uAt = a_sText.find(kArchiveEntryTypePlaceholder);
        if (uAt == std::string_view::npos)
            break;
        sOut.append(a_sText.substr(0, uAt));
        sOut.append(a_sType);
        a_sText.remove_prefix(uAt + kArchiveEntryTypePlaceholder.size());
    }
    sOut.append(a_sText);
    return sOut;
}
} // namespace

oCString oGetCookedTypeName(const oIMetaClass* a_pClass)
{
    if (!a_pClass)
        return oCString();
    const std::string_view sName(a_pClass->GetNameText());
    // substr throws when its start lies past the end, so the start is capped at the length: a
    // one-character name gives an empty type.
    return oCString(oSStringRef(sName.substr(std::min<std::size_t>(2, sName.size()))));
}

void oSArchiveEntry::GetCookedPath(const oIMetaClass* a_pClass, oSStringRef a_Suffix, oSStringRef a_CookingFolderName,
                                   oCString& a_sOut) const
{
    const oCString sType = oGetCookedTypeName(a_pClass);
    const std::string_view sTypeView(sType.GetText(), sType.Length());
    // The suffix is looked for in the text as recorded, before the type name goes in, so a match
    // that only the type name would bring does not count.
    if (!m_sCookedPath.IsEmpty() && m_sCookedPath.Contains(a_Suffix))
    {
        a_sOut = oSStringRef(
            oArchiveEntryReplaceType(std::string_view(m_sCookedPath.GetText(), m_sCookedPath.Length()), sTypeView));
        return;
    }
    oCString sGenerated;
    // Without an archive the generated part stays empty: type Texture and suffix ".x" then give
    // ".Texture.x".
    if (m_pArchive)
        m_pArchive->GetGeneratedPath(m_sName, a_CookingFolderName, sGenerated);
    std::string sPath(sGenerated.GetText(), sGenerated.Length());
    sPath += '.';
    sPath += sTypeView;
    sPath.append(a_Suffix.GetText(), a_Suffix.Length());
    a_sOut = oSStringRef(sPath);
}

void oSArchiveEntry::GetRecordedCookedPath(const oIMetaClass* a_pClass, oCString& a_sOut) const
{
    if (m_sCookedPath.IsEmpty())
    {
        a_sOut.Reset();
        return;
    }
    const oCString sType = oGetCookedTypeName(a_pClass);
    a_sOut = oSStringRef(oArchiveEntryReplaceType(std::string_view(m_sCookedPath.GetText(), m_sCookedPath.Length()),
                                                  std::string_view(sType.GetText(), sType.Length())));
}

/*
 * Loads a text table from parallel column files (identifiers, raw texts and, where present, one
 * language's translations) and answers rows by index. LoadFromFile picks the language from the
 * table's slot, opens the columns and passes them to LoadFromStreams, which fits them to the
 * number of identifiers so that one index serves all three. GetSentence falls back from
 * translation to raw text to identifier. A language change reaches OnLanguageChanged, which loads
 * the table again through its library or, without one, from m_sLoadedPath. A failed load leaves
 * the columns empty.
 */
#include "Engine/Game/Texts/oCLocalText.h"

#include "Common/Files/oCBinaryLoader.h"
#include "Common/Files/oCBinarySaver.h"
#include "Common/Files/oCFileBinaryStream.h"
#include "Common/Files/oFileSystem.h"
#include "Common/Files/oSArchiveEntry.h"
#include "Kernel/Diagnostics/oRunFault.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Kernel/Text/oSLanguageSlot.h"
#include "Engine/Resources/oResourceFileFilter.h"

#include <cstdio>
#include <string>

oMETA_CLASS_DEFINE_CONCRETE(oCLocalText, oCLocalText::ClassId, oIResource, oEMetaRoute::Virtual)

namespace
{
oCTLibrary<oCLocalText> s_oLocalTextLibrary;

// The one "<null>" text: a translation read as "<null>" is made to share
// this buffer, so that the lookup tells an intended empty text from a
// missing one by the data pointer alone.
const char s_acLocalTextNullMarker[] = "<null>";

// Gives the array exactly a_uCount texts: empty ones are added, surplus
// ones destroyed.
void LocalTextFitCount(oCTVector<oCString>& a_rvTexts, std::uint32_t a_uCount)
{
    // With 10 identifiers and 8 translations, two empty texts are added, and GetSentence answers
    // those rows from the raw column; with 12 translations the last two go.
    const std::uint32_t uCount = a_rvTexts.Count();
    if (uCount < a_uCount)
        a_rvTexts.InsertDefault(uCount, a_uCount - uCount);
    else if (uCount > a_uCount)
    {
        for (std::uint32_t i = a_uCount; i < uCount; ++i)
            a_rvTexts[i].~oCString();
        a_rvTexts.Truncate(a_uCount);
    }
}

std::string LocalTextPathString(oSStringRef a_Path)
{
    // Built from pointer and length, so the reference need not end in a null byte, while c_str()
    // gives the file calls one that does.
    return std::string(a_Path.GetText(), a_Path.Length());
}
} // namespace

oCTLibrary<oCLocalText>& oGetLocalTextLibrary()
{
    return s_oLocalTextLibrary;
}

void oCLocalText::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Localized text"));
    oSetResourceFileFilter(a_pClass, oSStringRef(""));
}

oCLocalText::~oCLocalText()
{
    // The listener carries this object's address and must not outlive it. Removal names the same
    // slot it was added to, which holds because the slot is chosen only once.
    if (m_bListening)
        oRemoveLanguageListener(m_sLanguageSlot, oSLanguageListener{this, &oCLocalText::OnLanguageChanged});
}

bool oCLocalText::LoadContent()
{
    if (!m_pEntry || m_pEntry->m_sSourcePath.IsEmpty())
        return false;
    if (LoadFromFile(m_pEntry->m_sSourcePath))
        return true;
    // A table the archives list and that does not read (its identifiers or
    // its raw column missing, a folder or damaged) holds the placeholders:
    // the run goes on, and it is said.
    // A column file of its own that did not read is named with what it is.
    std::string sColumn;
    // The extra note appears only when a column file failed; when the identifier file itself did,
    // the warning already names it as the table.
    if (!m_sUnreadFile.IsEmpty() && !m_sUnreadFile.Equals(m_pEntry->m_sSourcePath))
        sColumn = std::string(" (its column \"") + m_sUnreadFile.GetText() + "\" " +
                  oUnusableFileState(oSStringRef(m_sUnreadFile)).GetText() + ")";
    char acLine[2048];
    std::snprintf(acLine, sizeof(acLine), "Warning: the text table \"%s\" cannot be read%s; its texts are not shown",
                  m_pEntry->m_sSourcePath.GetText(), sColumn.c_str());
    oReportRunFault(acLine);
    return false;
}

void oCLocalText::Invalidate()
{
    oIResource::Invalidate();
}

void oCLocalText::ResetContent()
{
    Clear();
    oIResource::ResetContent();
}

void oCLocalText::Clear()
{
    m_vIds.Clear();
    m_vRaw.Clear();
    m_vTranslations.Clear();
    // The slot, the loaded path and the language listener are kept, so an emptied table can still
    // be loaded again on a language change.
    m_uLanguage = kNoLanguage;
}

oSStringRef oCLocalText::GetSlotFromPath(oSStringRef a_Path)
{
    const char* pText = a_Path.GetText();
    std::uint32_t uName = 0;
    // Only the part after the last separator is searched, so a "~" in a folder name does not
    // count. In "data~x/menu~DLG.csv" the name starts at 7, the "~" is at 11 and the "." at 15,
    // which gives "DLG". Without a "." the slot runs to the end of the path.
    for (std::uint32_t i = 0; i < a_Path.Length(); ++i)
        if (pText[i] == '\\' || pText[i] == '/')
            uName = i + 1;
    std::uint32_t uTilde = uName;
    while (uTilde < a_Path.Length() && pText[uTilde] != '~')
        ++uTilde;
    if (uTilde >= a_Path.Length())
        return oSStringRef("");
    std::uint32_t uEnd = uTilde + 1;
    while (uEnd < a_Path.Length() && pText[uEnd] != '.')
        ++uEnd;
    return oSStringRef(pText + uTilde + 1, uEnd - uTilde - 1, false, false);
}

oCString oCLocalText::MakeColumnPath(oSStringRef a_Path, oSStringRef a_Suffix)
{
    // The suffix follows the whole name, extension included: "menu.csv" with "fr" gives
    // "menu.csv.fr".
    oCString sPath(a_Path);
    sPath.AppendChar('.');
    sPath.Append(a_Suffix);
    return sPath;
}

void oCLocalText::ChooseLanguageSlot(oSStringRef a_Path)
{
    const oSStringRef sNamed = GetSlotFromPath(a_Path);
    // A path without a slot name, or with one that is not registered, falls back to "SYS". The
    // slot is then no longer empty, so later loads do not choose or register again.
    m_sLanguageSlot = (!sNamed.IsEmpty() && oHasLanguageSlot(sNamed)) ? oCString(sNamed) : oCString("SYS");
    // A slot that does not exist yet cannot be listened to; the table then
    // keeps the language it was loaded in.
    if (oHasLanguageSlot(m_sLanguageSlot))
    {
        oAddLanguageListener(m_sLanguageSlot, oSLanguageListener{this, &oCLocalText::OnLanguageChanged});
        m_bListening = true;
    }
}

void oCLocalText::OnLanguageChanged(void* a_pObject, const oSStringRef&, std::uint32_t, std::uint32_t)
{
    oCLocalText* pText = static_cast<oCLocalText*>(a_pObject);
    if (pText->m_pLibrary && pText->m_pEntry)
    {
        // Done either way; a reload that freed the table leaves nothing to touch.
        (void)pText->m_pLibrary->Reload(pText);
        return;
    }
    // A table made outside a library reloads its own file.
    if (!pText->m_sLoadedPath.IsEmpty())
    {
        // A copy is needed because LoadFromFile assigns m_sLoadedPath from its argument, which
        // would otherwise refer to the very string being replaced.
        const oCString sPath(pText->m_sLoadedPath);
        pText->ResetContent();
        if (!pText->LoadFromFile(sPath))
            pText->Invalidate();
    }
}

bool oCLocalText::LoadFromFile(oSStringRef a_Path)
{
    if (m_sLanguageSlot.IsEmpty())
        ChooseLanguageSlot(a_Path);
    m_sLoadedPath = oCString(a_Path);

    std::uint32_t uLanguage = oGetLanguageSlotSelection(m_sLanguageSlot);
    // When the system selection is out of range too, no translation file is opened and the texts
    // come from the raw column.
    if (uLanguage >= kNoLanguage)
        uLanguage = oGetSystemLanguageSelection();

    oCFileBinaryStream oIds;
    oCFileBinaryStream oRaw;
    oCFileBinaryStream oTranslations;
    bool bTranslations = false;
    oCString sTranslations;
    if (uLanguage < kNoLanguage)
    {
        sTranslations = MakeColumnPath(a_Path, oGetLanguageCode(uLanguage));
        bTranslations = oTranslations.Open(LocalTextPathString(sTranslations).c_str());
    }
    const oCString sRaw = MakeColumnPath(a_Path, oSStringRef(RawSuffix));
    m_sUnreadFile.Reset();
    // An empty m_sUnreadFile means success from here on. Identifiers and raw texts are required,
    // while a translation file that does not open is passed on as null and is no failure; one that
    // opens but does not read is.
    if (!oIds.Open(LocalTextPathString(a_Path).c_str()))
        m_sUnreadFile = oCString(a_Path);
    else if (!oRaw.Open(LocalTextPathString(sRaw).c_str()))
        m_sUnreadFile = sRaw;
    else if (!LoadFromStreams(oIds, bTranslations ? &oTranslations : nullptr, oRaw))
        m_sUnreadFile = m_eUnreadColumn == EColumn::Raw            ? sRaw
                        : m_eUnreadColumn == EColumn::Translations ? sTranslations
                                                                   : oCString(a_Path);
    if (!m_sUnreadFile.IsEmpty())
    {
        Clear();
        return false;
    }
    // Set only now, because LoadFromStreams starts with Clear, which resets the language.
    m_uLanguage = uLanguage;
    return true;
}

bool oCLocalText::LoadFromStreams(oIReadBinaryStream& a_rIds, oIReadBinaryStream* a_pTranslations,
                                  oIReadBinaryStream& a_rRaw)
{
    Clear();
    // The column is noted before each read, so that after a false return LoadFromFile can tell
    // which file to name. Clear leaves this note alone.
    m_eUnreadColumn = EColumn::Ids;
    if (!ReadTextArray(a_rIds, m_vIds))
    {
        Clear();
        return false;
    }
    const std::uint32_t uCount = m_vIds.Count();

    m_eUnreadColumn = EColumn::Translations;
    if (a_pTranslations)
    {
        if (!ReadTextArray(*a_pTranslations, m_vTranslations))
        {
            Clear();
            return false;
        }
        for (oCString& rsText : m_vTranslations)
            if (rsText.EqualsCStr(s_acLocalTextNullMarker))
                rsText = s_acLocalTextNullMarker;
    }
    // The columns come from separate files that need not agree: every
    // sentence gets exactly one translation and one raw text.
    LocalTextFitCount(m_vTranslations, uCount);

    m_eUnreadColumn = EColumn::Raw;
    if (!ReadTextArray(a_rRaw, m_vRaw))
    {
        Clear();
        return false;
    }
    LocalTextFitCount(m_vRaw, uCount);
    m_eUnreadColumn = EColumn::None;
    return true;
}

oSStringRef oCLocalText::GetSentence(std::uint32_t a_uIndex) const
{
    if (m_bDefaultContent)
        return oSStringRef("<default sentence>");
    if (a_uIndex >= m_vTranslations.Count())
        return oSStringRef("<no sentence, invalid sentence index>");
    const oCString& rsText = m_vTranslations[a_uIndex];
    // This must come before the empty test: the marker is itself a non-empty text and would
    // otherwise be shown as "<null>".
    if (rsText.GetText() == s_acLocalTextNullMarker)
        return oSStringRef("");
    if (!rsText.IsEmpty())
        return rsText;
    // An empty translation counts as missing. With raw text "Open" the row answers "Open"; with an
    // empty raw text it answers its identifier.
    if (a_uIndex < m_vRaw.Count() && !m_vRaw[a_uIndex].IsEmpty())
        return m_vRaw[a_uIndex];
    if (a_uIndex < m_vIds.Count() && !m_vIds[a_uIndex].IsEmpty())
        return m_vIds[a_uIndex];
    return oSStringRef("<empty sentence, empty raw, no id>");
}

oSStringRef oCLocalText::GetRaw(std::uint32_t a_uIndex) const
{
    if (m_bDefaultContent)
        return oSStringRef("<default raw>");
    if (a_uIndex >= m_vRaw.Count())
        return oSStringRef("<no raw, invalid sentence index>");
    // There is no fallback here: an empty raw text is answered as empty.
    return m_vRaw[a_uIndex];
}

oSStringRef oCLocalText::GetId(std::uint32_t a_uIndex) const
{
    if (m_bDefaultContent)
        return oSStringRef("<default id>");
    if (a_uIndex >= m_vIds.Count())
        return oSStringRef("<no id, invalid sentence index>");
    return m_vIds[a_uIndex];
}

std::int32_t oCLocalText::FindSentence(oSStringRef a_Id) const
{
    // A linear search for an exact match; of duplicate identifiers the first row wins, and an
    // empty table gives -1.
    for (std::uint32_t i = 0; i < m_vIds.Count(); ++i)
        if (m_vIds[i].Equals(a_Id))
            return std::int32_t(i);
    return -1;
}

std::int32_t oCLocalText::FindSentenceByPrefix(oSStringRef a_Prefix) const
{
    // Table order decides, not the closest match: with "door_12" at 0 and "door_1" at 1, the
    // prefix "door_1" gives 0.
    for (std::uint32_t i = 0; i < m_vIds.Count(); ++i)
        if (m_vIds[i].StartsWith(a_Prefix))
            return std::int32_t(i);
    return -1;
}

bool oCLocalText::SaveTextArray(oSStringRef a_Path, const oCTVector<oCString>& a_rvTexts)
{
    oCBinarySaver oSaver;
    if (!oSaver.OpenFile(LocalTextPathString(a_Path).c_str()))
        return false;
    // The serializing calls take their data by non-const reference, as the same functions also
    // read, so a copy of the const array is written.
    oCTVector<oCString> vTexts(a_rvTexts);
    std::uint32_t uMarker = 0;
    std::uint32_t uCount = vTexts.Count();
    // Marker, count and vector must keep this order, which ReadTextArray repeats.
    const bool bWritten = oSaver.SerializeUInt32(&uMarker, "") && oSaver.SerializeUInt32(&uCount, "") &&
                          oTSerializeVector(oSaver, vTexts, "");
    oSaver.CloseFile();
    return bWritten;
}

bool oCLocalText::ReadTextArray(oIReadBinaryStream& a_rStream, oCTVector<oCString>& a_rvTexts)
{
    a_rvTexts.Clear();
    oCBinaryLoader oLoader;
    // The leading word and the count before the vector are read and not
    // checked: the vector states its own count.
    std::uint32_t uMarker = 0;
    std::uint32_t uCount = 0;
    const bool bRead = oLoader.ReadHeader(a_rStream) && oLoader.SerializeUInt32(&uMarker, "") &&
                       oLoader.SerializeUInt32(&uCount, "") && oTSerializeVector(oLoader, a_rvTexts, "");
    // Texts read before the failure are dropped, so a caller gets the whole column or an empty
    // one.
    if (!bRead)
        a_rvTexts.Clear();
    return bRead;
}

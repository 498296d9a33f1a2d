/*
 * Holds the global references to the text tables, warns about a table that the resource root
 * lacks, and gathers version sentences from the loaded tables. oResolveTextTable resolves a
 * reference and hands the result to oSayMissingTextTable, which makes the decision and gives the
 * warning. The start-up hook registers the system language slot on start and removes it on stop.
 */
#include "Engine/Game/Texts/oLocalTexts.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oSArchiveEntry.h"
#include "Kernel/Diagnostics/oRunFault.h"
#include "Kernel/Text/oSLanguageSlot.h"
#include "Kernel/Threads/oSInitHook.h"

#include <cstdio>

namespace
{
oCTGlobalResourceRef<oCLocalText> s_oCommonTexts(oSStringRef("Texts"), oSStringRef("Common~GAM.csv"));
oCTGlobalResourceRef<oCLocalText> s_oLanguageTexts(oSStringRef("Texts"), oSStringRef("Langs~GAM.csv"));
oCTGlobalResourceRef<oCLocalText> s_oGameTexts(oSStringRef("Texts"), oSStringRef("KTexts~GAM.xls"));

oSInitHook s_oSystemLanguageHook(&oSystemLanguageHook, oSystemLanguageHookPriority);
} // namespace

oCTGlobalResourceRef<oCLocalText>& oGetCommonTexts()
{
    return s_oCommonTexts;
}

oCTGlobalResourceRef<oCLocalText>& oGetLanguageTexts()
{
    return s_oLanguageTexts;
}

oCTGlobalResourceRef<oCLocalText>& oGetGameTexts()
{
    return s_oGameTexts;
}

bool oSayMissingTextTable(const oCResourceRef& a_rRef, oCLocalText* a_pTable)
{
    // A table whose file is not there is made with placeholder content, on
    // an entry without a file.
    if (a_pTable != nullptr && (!a_pTable->m_bDefaultContent ||
                                (a_pTable->m_pEntry != nullptr && oFileExists(a_pTable->m_pEntry->m_sSourcePath))))
        return false;
    // The mark lives on the table, so several references to one table give one warning. With a
    // null table there is nowhere to keep it, and every such call reports again.
    if (a_pTable != nullptr && a_pTable->m_bAbsenceSaid)
        return true;
    if (a_pTable != nullptr)
        a_pTable->m_bAbsenceSaid = true;
    char acLine[512];
    // A line that is too long is cut to 511 characters plus the closing zero.
    std::snprintf(acLine, sizeof(acLine),
                  "Warning: the text table \"%s\\%s\" is not in the resource root; its texts are not shown",
                  a_rRef.GetCategory().GetText(), a_rRef.GetPath().GetText());
    oReportRunFault(acLine);
    return true;
}

bool oResolveTextTable(oCTGlobalResourceRef<oCLocalText>& a_rTable)
{
    a_rTable.Resolve();
    return !oSayMissingTextTable(a_rTable, a_rTable.GetResource());
}

std::uint32_t oCollectTextFileVersions(oSStringRef a_Separator, oCString& a_rsOut)
{
    std::uint32_t uCount = 0;
    for (oIResource* pResource : oGetLocalTextLibrary().GetLoaded())
    {
        const oCLocalText* pTable = static_cast<const oCLocalText*>(pResource);
        if (pTable->m_bDefaultContent)
            continue;
        const std::int32_t iIndex = pTable->FindSentence(oSStringRef("FILE_VERSION"));
        if (iIndex < 0)
            continue;
        // Tests the count and not the string, so text already in a_rsOut gets no separator before
        // the first entry. With ";" a table A at version 1 and a table B at version 7 append
        // "A;1;B;7".
        if (uCount)
            a_rsOut.Append(a_Separator);
        a_rsOut.Append(pTable->Ui_GetName());
        a_rsOut.Append(a_Separator);
        a_rsOut.Append(pTable->GetSentence(std::uint32_t(iIndex)));
        ++uCount;
    }
    return uCount;
}

void oSystemLanguageHook(bool a_bStart)
{
    if (a_bStart)
        oRegisterSystemLanguageSlot();
    else
        oUnregisterLanguageSlot("SYS");
}

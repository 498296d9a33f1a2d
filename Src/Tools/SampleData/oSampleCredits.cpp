/*
 * Writes a table of credit keys and texts to disk, and fills a credits object with lines that
 * refer to that table by key. The two functions don't call each other; they agree only through the
 * shared key array and table name, so a changed key needs the table written again.
 */
#include "oSampleCredits.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/Game/Texts/oCGameCredits.h"
#include "Engine/Game/Texts/oCLocalText.h"

#include <cstddef>

namespace
{
// The credits' keys and texts, in display order.
// (Numbered from 11: keys 3 and 4 are among the lines the credits give
// fixed extra or less room.)
const char* const s_apCreditKeys[] = {"Credits_11_BigTitle", "Credits_12_Title", "Credits_13_Name",
                                      "Credits_14_Name",     "Credits_15_Title", "Credits_16_Name",
                                      "Credits_17_Name",     "Credits_18_Name"};
// Paired with the keys by index alone: entry 2, "The engine team", belongs to "Credits_13_Name".
// Insert or move entries in both arrays together, as no code here compares their lengths.
const char* const s_apCreditTexts[] = {"Korvel",       "Programming", "The engine team", "and friends",
                                       "Sample data",  "The writer",  "Its levels",      "Thank you for playing"};
const char* const s_pCreditsTable = "Credits~GAM.xls";
} // namespace

bool oSampleWriteCreditsTable(const std::string& a_sRoot)
{
    oCTVector<oCString> vKeys, vTexts;
    for (const char* pKey : s_apCreditKeys)
        vKeys.Add(oCString(pKey));
    for (const char* pText : s_apCreditTexts)
        vTexts.Add(oCString(pText));
    const std::string sPath = a_sRoot + "Texts\\" + s_pCreditsTable;
    // The && chain stops at the first failure, so false can still leave the keys saved without
    // their texts.
    return oCreateFolderRecursive(oSStringRef(a_sRoot + "Texts\\"), false) &&
           oCLocalText::SaveTextArray(oSStringRef(sPath), vKeys) &&
           oCLocalText::SaveTextArray(
               oSStringRef(std::string(oCLocalText::MakeColumnPath(oSStringRef(sPath), oSStringRef("RAW")).c_str())),
               vTexts);
}

void oSampleFillCredits(oCGameCredits& a_rCredits)
{
    a_rCredits.m_oTextRef.Set(oSStringRef("Texts"), oSStringRef(s_pCreditsTable));
    for (std::size_t i = 0; i < sizeof(s_apCreditKeys) / sizeof(s_apCreditKeys[0]); ++i)
    {
        auto* pLine = oTCreateSerializable<oCGameCreditsLine>();
        const std::string sKey = s_apCreditKeys[i];
        // For "Credits_11_BigTitle" the last underscore is at 10, so the type is "BigTitle", from
        // position 11.
        pLine->m_sType = oCString(oSStringRef(sKey.substr(sKey.rfind('_') + 1)));
        pLine->m_oText.Set(oSStringRef("Texts"), oSStringRef(s_pCreditsTable));
        pLine->m_oText.SetId(oSStringRef(sKey));
        a_rCredits.m_vpLines.Add(pLine);
    }
}


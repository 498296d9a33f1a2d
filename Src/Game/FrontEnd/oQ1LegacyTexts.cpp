/*
 * Turns a text number into display text and shows it on the HUD as a subtitle. The number becomes
 * a decimal row key into the game text table, and names between percent signs in the row found are
 * replaced by numbers matched through a 32-bit key. The one-argument lookup passes the shared
 * table and the current interface's named values to the four-argument one, which reads no shared
 * state. Without a resolved table, lookups answer a fixed message.
 */
#include "Game/FrontEnd/oQ1LegacyTexts.h"

#include "Engine/Game/Texts/oCLocalText.h"
#include "Engine/Game/Texts/oLocalTexts.h"
#include "Game/FrontEnd/oCQ1BasicHud.h"
#include "Game/FrontEnd/oQ1LegacyInterface.h"

#include <cstdio>
#include <string>

namespace oQ1LegacyTexts
{
bool LoadLegacyTexts()
{
    return oResolveTextTable(oGetGameTexts());
}

void ReleaseLegacyTexts() { oGetGameTexts().Release(); }

std::uint32_t PlaceholderKey(const char* a_pName, std::uint32_t a_uLength)
{
    std::uint32_t uKey = 0;
    // Characters four apart land in the same byte and are folded together: "abcde" gives
    // 0x64636204, because 0x61 and 0x65 leave 0x04 in byte 0. Different names can therefore share
    // a key. The unsigned cast keeps characters above 127 from spreading their sign into higher
    // bytes.
    for (std::uint32_t u = 0; u < a_uLength; ++u)
        uKey ^= std::uint32_t(static_cast<unsigned char>(a_pName[u])) << (8u * (u & 3u));
    return uKey;
}

oCString FillPlaceholders(const char* a_pText, std::uint32_t a_uLength, const oSQ1NamedValue* a_pValues,
                          std::uint32_t a_uValueCount)
{
    // A null text counts as empty whatever length comes with it.
    std::string sText(a_pText ? a_pText : "", a_pText ? a_uLength : 0);
    std::size_t uAt = 0;
    while (uAt < sText.size())
    {
        const std::size_t uOpen = sText.find('%', uAt);
        if (uOpen == std::string::npos)
            break;
        const std::size_t uClose = sText.find('%', uOpen + 1);
        if (uClose == std::string::npos)
            break;
        const std::size_t uNameLength = uClose - uOpen - 1;
        if (uNameLength > MaxPlaceholderName)
        {
            // Too long for a name: kept as written, the scan goes on after it.
            uAt = uClose + 1;
            continue;
        }
        // Two adjacent percent signs form an empty name with key 0, so they become a number as
        // well.
        const std::uint32_t uKey = PlaceholderKey(sText.data() + uOpen + 1, std::uint32_t(uNameLength));
        std::uint32_t uValue = 0;
        for (std::uint32_t u = 0; u < a_uValueCount; ++u)
        {
            if (a_pValues[u].m_uKey == uKey)
            {
                uValue = a_pValues[u].m_uValue;
                break;
            }
        }
        // A 32-bit value has at most 10 digits, so the text is never cut and iDigits is its true
        // length.
        char aDigits[16];
        const int iDigits = std::snprintf(aDigits, sizeof(aDigits), "%u", uValue);
        // The 2 covers both percent signs. In "Kill %n% rats" with the value 12, three characters
        // at 5 give way to two, and the scan resumes at 7.
        sText.replace(uOpen, uNameLength + 2, aDigits, std::size_t(iDigits));
        uAt = uOpen + std::size_t(iDigits);
    }
    return oCString(oSStringRef(sText));
}

oCString GetLegacyText(std::int32_t a_iNumber, const oCLocalText* a_pTable, const oSQ1NamedValue* a_pValues,
                       std::uint32_t a_uValueCount)
{
    if (a_iNumber == -1)
        return oCString();
    if (!a_pTable)
        return oCString("KTexts not loaded");
    char aKey[16];
    std::snprintf(aKey, sizeof(aKey), "%d", a_iNumber);
    const std::int32_t iRow = a_pTable->FindSentence(oSStringRef(aKey));
    if (iRow < 0)
        return oCString::Format("Text #%d not found in KTexts", a_iNumber);
    // The test below compares addresses, not contents, so a row whose text merely reads like its
    // identifier is still shown.
    const oSStringRef sText = a_pTable->GetSentence(std::uint32_t(iRow));
    // A row without any text answers its identifier: that is an empty text.
    if (sText.AsStdView().data() == a_pTable->GetId(std::uint32_t(iRow)).AsStdView().data())
        return oCString();
    return FillPlaceholders(sText.AsStdView().data(), sText.Length(), a_pValues, a_uValueCount);
}

oCString GetLegacyText(std::int32_t a_iNumber)
{
    const oCTVector<oSQ1NamedValue>& rvValues = oQ1LegacyInterface::GetCurrent().m_vNamedValues;
    return GetLegacyText(a_iNumber, oGetGameTexts().GetResource(), rvValues.Data(), rvValues.Count());
}

void ShowSubtitle(std::int32_t a_iNumber)
{
    oCQ1BasicHud* pHud = oCQ1BasicHud::GetCurrent();
    // The temporary string lives until the call returns, so the pointer is valid only during
    // ShowSubtitle.
    if (pHud && pHud->HasSubtitles())
        pHud->ShowSubtitle(GetLegacyText(a_iNumber).c_str());
}

void ShowTimedSubtitle(std::int32_t a_iNumber)
{
    oCQ1BasicHud* pHud = oCQ1BasicHud::GetCurrent();
    if (!pHud || !pHud->HasSubtitles())
        return;
    pHud->StampSubtitle();
    pHud->ShowSubtitle(GetLegacyText(a_iNumber).c_str());
}

void HideSubtitles()
{
    oCQ1BasicHud* pHud = oCQ1BasicHud::GetCurrent();
    if (pHud && pHud->HasSubtitles())
        pHud->HideSubtitles();
}
} // namespace oQ1LegacyTexts

/*
 * Replaces the named variables in a text by their values. The split words are first joined into a
 * local copy, which is scanned for a closed name; only then is a second buffer built, handed to
 * TakeCharacters and laid out by Refit. The member text stays untouched until that hand-over, so a
 * failed call leaves its characters as they were.
 */
#include "Legacy/Scene/CLocManager.h"
#include "Legacy/Scene/Ui2d/IKText2d.h"

#include <cstdio>

bool IKText2d::ResolveTextVariables()
{
    const CLocManager* pLoc = dynamic_cast<const CLocManager*>(m_pLink);
    // The text as it reads: its words joined by the spaces the split took.
    char16_t acText[MaxCharacters + 1];
    std::uint32_t uLength = 0;
    if (m_uWordCount > 0)
    {
        const char16_t* pLast = m_apWords[m_uWordCount - 1];
        // CopyWide serves here only for the last word's length; the loop below overwrites what it
        // copied.
        const std::uint32_t uEnd = std::uint32_t(pLast - m_acText) + std::uint32_t(CopyWide(acText, MaxCharacters + 1, pLast));
        for (; uLength < uEnd && uLength < MaxCharacters; ++uLength)
            acText[uLength] = m_acText[uLength] ? m_acText[uLength] : u' ';
    }
    acText[uLength] = 0;
    if (!pLoc || uLength == 0)
        return false;
    // The length stands for no "%" found: the search for a closing one then starts past the end
    // and fails.
    std::uint32_t uOpen = uLength;
    for (std::uint32_t i = 0; i < uLength; ++i)
        if (acText[i] == u'%')
        {
            uOpen = i;
            break;
        }
    bool bClosed = false;
    for (std::uint32_t i = uOpen + 1; i < uLength && !bClosed; ++i)
        bClosed = acText[i] == u'%';
    if (!bClosed)
    {
        m_uHighlightCount = 0;
        return false;
    }

    // Rebuilt into a buffer of 299 characters: what does not fit is cut.
    char16_t acOut[MaxCharacters + 1];
    std::uint32_t uOut = 0, uValues = 0;
    std::uint32_t auHighlights[MaxHighlights] = {};
    auto Put = [&](char16_t c) {
        if (uOut < MaxCharacters)
            acOut[uOut++] = c;
    };
    // With hp at 42, "HP %hp%/9" becomes "HP 42/9": the name runs from 4 to 5, the scan resumes at
    // 7 and the highlight is at 3.
    for (std::uint32_t i = 0; i < uLength;)
    {
        std::uint32_t uClose = i + 1;
        if (acText[i] == u'%')
            while (uClose < uLength && acText[uClose] != u'%')
                ++uClose;
        if (acText[i] != u'%' || uClose >= uLength)
        {
            // An ordinary character, or an opening "%" never closed: copied
            // with everything after it.
            Put(acText[i]);
            ++i;
            continue;
        }
        char acName[MaxCharacters + 1];
        std::uint32_t n = 0;
        for (std::uint32_t k = i + 1; k < uClose; ++k)
            acName[n++] = char(acText[k] & 0xFF);
        acName[n] = 0;
        const std::int32_t iVariable = pLoc->FindVariable(acName);
        if (iVariable >= 0)
        {
            char acValue[16];
            std::snprintf(acValue, sizeof(acValue), "%d", pLoc->GetVariable(std::uint32_t(iVariable)));
            // At most 10 values are highlighted; later ones are written plain.
            if (uValues < MaxHighlights && uOut < MaxCharacters)
                auHighlights[uValues++] = uOut;
            for (const char* p = acValue; *p; ++p)
                Put(char16_t(*p));
        }
        i = uClose + 1;
    }
    acOut[uOut] = 0;

    // The id and the fit flag are carried over TakeCharacters; the flag must be back before Refit,
    // which chooses by it between fitting and plain layout.
    const std::int32_t iId = m_iTextId;
    const std::uint8_t uFit = m_uFitToText;
    TakeCharacters(acOut, uOut);
    m_iTextId = iId;
    m_uFitToText = uFit;
    m_uHighlightCount = uValues;
    for (std::uint32_t k = 0; k < uValues; ++k)
        m_apHighlights[k] = m_acText + auHighlights[k];
    Refit();
    return true;
}

/*
 * Steps an index through the offered languages plus one last slot for automatic. GoRight and
 * GoLeft move the index, StoreValue turns it into a language code behind the value pointer, and
 * Refresh builds the text from that code rather than from the index, then tells the listeners. The
 * store must therefore come before the refresh.
 */
#include "Engine/Ui/Game/oCOptionsMenuLanguageElementGameUi.h"

#include "Kernel/Text/oLanguage.h"

void oCOptionsMenuLanguageElementGameUi::StoreValue()
{
    if (!m_piValue)
        return;
    const std::int32_t iCount = std::int32_t(m_vuOffered.Count());
    *m_piValue = m_iIndex >= 0 && m_iIndex < iCount ? std::int32_t(m_vuOffered[std::uint32_t(m_iIndex)]) : kiAutomatic;
}

void oCOptionsMenuLanguageElementGameUi::GoRight()
{
    const std::int32_t iCount = std::int32_t(m_vuOffered.Count());
    // With three offered languages the index runs 0, 1, 2, 3 (automatic) and back to 0; an index
    // outside that range also restarts at 0.
    m_iIndex = m_iIndex >= iCount || m_iIndex < 0 ? 0 : m_iIndex + 1;
    StoreValue();
    Refresh();
    oCOptionsMenuElementGameUi::GoRight();
}

void oCOptionsMenuLanguageElementGameUi::GoLeft()
{
    const std::int32_t iCount = std::int32_t(m_vuOffered.Count());
    m_iIndex = m_iIndex <= 0 || m_iIndex > iCount ? iCount : m_iIndex - 1;
    StoreValue();
    Refresh();
    oCOptionsMenuElementGameUi::GoLeft();
}

void oCOptionsMenuLanguageElementGameUi::Refresh()
{
    const std::int32_t iCount = std::int32_t(m_vuOffered.Count());
    const std::int32_t iValue = m_piValue ? *m_piValue : kiAutomatic;
    if (m_iIndex > iCount || m_iIndex < 0 || iValue < 0 || iValue > kiAutomatic)
        SetValueText("# ERROR #");
    else if (iValue == kiAutomatic)
    {
        SetValueText(m_sAutomaticText.GetText());
        // Puts the index on the slot past the last language, so that the next arrow step starts
        // from automatic.
        m_iIndex = iCount;
    }
    else
    {
        const oSStringRef oCode = oGetLanguageCode(std::uint32_t(iValue));
        const oCLocalText* pNames = m_rNames.GetResource();
        const std::int32_t iSentence = pNames ? pNames->FindSentence(oCode) : -1;
        if (pNames && iSentence >= 0)
            SetValueText(oCString(pNames->GetSentence(std::uint32_t(iSentence))).GetText());
        else
        {
            oCString sText(oCode);
            sText.Append(oCString(" *!*"));
            SetValueText(sText.GetText());
        }
    }
    // A listener may destroy the element.
    if (NotifyChanged() && NotifyEdited())
        UpdateArrows();
}

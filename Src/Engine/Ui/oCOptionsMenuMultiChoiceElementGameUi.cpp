/*
 * Edits a setting that is an index into a list of texts, with an optional custom state kept in a
 * separate flag. The arrows and SetIndex clear that flag and write the index straight to the bound
 * value. Arrow steps tell both listener lists through the base class, SetIndex tells the change
 * listeners, and SetCustom tells none.
 */
#include "Engine/Ui/oCOptionsMenuMultiChoiceElementGameUi.h"

void oCOptionsMenuMultiChoiceElementGameUi::Setup(const char* a_pTitle, std::uint32_t* a_puValue,
                                                  const oCTVector<oCString>& a_rvsChoices, bool* a_pbCustom,
                                                  const oCString& a_rsCustomText)
{
    m_puValue = a_puValue;
    m_vsChoices = a_rvsChoices;
    m_pbCustom = a_pbCustom;
    m_sCustomText = a_rsCustomText;
    SetTitle(a_pTitle);
    Refresh();
}

void oCOptionsMenuMultiChoiceElementGameUi::ClampIndex()
{
    // With three choices a value of 7 becomes 2. An empty list has no last index, so the value is
    // left alone.
    if (m_puValue && !m_vsChoices.IsEmpty() && *m_puValue >= m_vsChoices.Count())
        *m_puValue = m_vsChoices.Count() - 1;
}

void oCOptionsMenuMultiChoiceElementGameUi::SetIndex(std::uint32_t a_uIndex)
{
    if (!m_puValue)
        return;
    if (m_pbCustom)
        *m_pbCustom = false;
    *m_puValue = a_uIndex;
    ClampIndex();
    // A listener may destroy the element (its menu closing).
    if (NotifyChanged())
        Refresh();
}

void oCOptionsMenuMultiChoiceElementGameUi::SetCustom()
{
    if (m_pbCustom)
        *m_pbCustom = true;
    Refresh();
}

bool oCOptionsMenuMultiChoiceElementGameUi::CanGoLeft() const
{
    return IsCustom() || (m_puValue && *m_puValue != 0);
}

bool oCOptionsMenuMultiChoiceElementGameUi::CanGoRight() const
{
    // Widened to 64 bits because the largest 32-bit value plus one would wrap to 0 and look like a
    // possible step.
    return IsCustom() || (m_puValue && std::uint64_t(*m_puValue) + 1 < m_vsChoices.Count());
}

void oCOptionsMenuMultiChoiceElementGameUi::GoLeft()
{
    if (!m_puValue)
        return;
    // Leaving the custom state uses up the step: with index 2 stored, either arrow first returns
    // to choice 2, and the next press moves from there.
    if (IsCustom())
        *m_pbCustom = false;
    else if (*m_puValue != 0)
        --*m_puValue;
    oCOptionsMenuElementGameUi::GoLeft();
}

void oCOptionsMenuMultiChoiceElementGameUi::GoRight()
{
    if (!m_puValue)
        return;
    if (IsCustom())
        *m_pbCustom = false;
    else if (std::uint64_t(*m_puValue) + 1 < m_vsChoices.Count())
        ++*m_puValue;
    oCOptionsMenuElementGameUi::GoRight();
}

void oCOptionsMenuMultiChoiceElementGameUi::Refresh()
{
    // The clamp comes before the custom check, so the bound index is corrected even while the
    // custom text is shown.
    ClampIndex();
    if (IsCustom())
        SetValueText(m_sCustomText.GetText());
    else if (m_puValue && *m_puValue < m_vsChoices.Count())
        SetValueText(m_vsChoices[*m_puValue].GetText());
    else
        SetValueText("");
    UpdateArrows();
}

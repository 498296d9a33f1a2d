/*
 * Lets the player step through the audio drivers while keeping the index, the caller's integer and
 * the shown text together. Both arrows go through SetDriver, which checks the index against the
 * current driver count, stores it and notifies before Refresh redraws the line.
 */
#include "Engine/Ui/Game/oFModOptionsMenuAudioDriverElementGameUi.h"

#include "Engine/Audio/oCFModModule.h"
#include "Engine/Audio/oIAudioModule.h"

namespace
{
const oCFModModule* UsableModule()
{
    const auto* pModule = dynamic_cast<const oCFModModule*>(oIAudioModule::GetInstance());
    return pModule && !pModule->Refuses() ? pModule : nullptr;
}
} // namespace

std::int32_t oFModOptionsMenuAudioDriverElementGameUi::GetDriverCount()
{
    const oCFModModule* pModule = UsableModule();
    const std::int32_t iCount = pModule ? pModule->GetDriverCount() : 0;
    return iCount > 0 ? iCount : 0;
}

bool oFModOptionsMenuAudioDriverElementGameUi::CanGoRight() const
{
    // Widened so that adding 1 can't overflow. With 3 drivers, index 1 can go right and index 2
    // can't.
    return std::int64_t(m_iIndex) + 1 < std::int64_t(GetDriverCount());
}

void oFModOptionsMenuAudioDriverElementGameUi::GoRight()
{
    SetDriver(m_iIndex + 1);
    oCOptionsMenuElementGameUi::GoRight();
}

void oFModOptionsMenuAudioDriverElementGameUi::GoLeft()
{
    SetDriver(m_iIndex > -1 ? m_iIndex - 1 : -1);
    oCOptionsMenuElementGameUi::GoLeft();
}

void oFModOptionsMenuAudioDriverElementGameUi::SetDriver(std::int32_t a_iIndex)
{
    const std::int32_t iCount = GetDriverCount();
    if (a_iIndex != -1)
    {
        if (a_iIndex < 0 || a_iIndex >= iCount)
        {
            // An index outside the drivers, such as 3 of 3, becomes the default without a
            // notification or a refresh.
            m_iIndex = -1;
            if (m_piValue)
                *m_piValue = -1;
            return;
        }
        m_iIndex = a_iIndex;
        if (m_piValue)
            *m_piValue = a_iIndex;
        // A listener may destroy the element.
        if (NotifyChanged())
            Refresh();
        return;
    }
    m_iIndex = -1;
    if (m_piValue)
        *m_piValue = -1;
    if (iCount == 0)
        return;
    if (NotifyChanged())
        Refresh();
}

void oFModOptionsMenuAudioDriverElementGameUi::Refresh()
{
    // The driver count may have shrunk since the index was set. Only the index is reset here; the
    // integer behind m_piValue keeps its number.
    if (m_iIndex < -1 || m_iIndex >= GetDriverCount())
        m_iIndex = -1;
    if (m_iIndex < 0)
        SetValueText(m_sDefaultText.GetText());
    else
    {
        oCString sName;
        if (const oCFModModule* pModule = UsableModule())
            pModule->GetDriverName(m_iIndex, sName);
        SetValueText(sName.GetText());
    }
    UpdateArrows();
}

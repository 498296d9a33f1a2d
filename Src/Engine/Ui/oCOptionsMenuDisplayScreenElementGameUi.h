#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Engine/Ui/oCOptionsMenuElementGameUi.h"
#include "Engine/Ui/oSOptionsDisplay.h"

#include <cstdint>

// An options line for the display the game opens on: index -1 is the
// default display (the default text, an empty device name), the others
// show "<number>:<label>". An index beyond the displays (stored settings
// naming a display that is gone) is the default.
class oCOptionsMenuDisplayScreenElementGameUi : public oCOptionsMenuElementGameUi
{
public:
    bool CanGoLeft() const override { return m_iIndex >= 0; }
    bool CanGoRight() const override { return std::int64_t(m_iIndex) + 1 < std::int64_t(m_vDisplays.Count()); }
    void GoLeft() override;
    void GoRight() override;
    void Refresh() override;

    // The index of the stored device name (-1 when none matches).
    void SelectStored();
    // The display whose modes the resolution line offers (0 for the default).
    std::uint32_t GetModeIndex() const { return m_iIndex < 0 ? 0u : std::uint32_t(m_iIndex); }

    oCString* m_psValue = nullptr;
    std::int32_t m_iIndex = -1;
    oCTVector<oSOptionsDisplay> m_vDisplays;
    oCString m_sDefaultText;

private:
    void StoreValue();
};

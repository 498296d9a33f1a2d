#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Engine/Ui/oCOptionsMenuElementGameUi.h"
#include "Engine/Ui/oSOptionsDisplay.h"

#include <cstdint>

class oCOptionsMenuDisplayScreenElementGameUi;

// An options line for the screen mode: the right arrow walks towards the
// start of the mode list and past it to "none" (index -1, {0, 0}, the
// default text); the left arrow towards its end. The label shows
// "<width>x<height>". An index beyond the modes is "none".
class oCOptionsMenuDisplayResolutionElementGameUi : public oCOptionsMenuElementGameUi
{
public:
    bool CanGoLeft() const override { return std::int64_t(m_iIndex) + 1 < std::int64_t(m_vModes.Count()); }
    bool CanGoRight() const override { return m_iIndex >= 0; }
    void GoLeft() override;
    void GoRight() override;
    void Refresh() override;

    // The index of the stored mode (-1 when none matches).
    void SelectStored();

    oSOptionsDisplayMode* m_pValue = nullptr;
    std::int32_t m_iIndex = -1;
    oCTVector<oSOptionsDisplay> m_vDisplays;
    oCTVector<oSOptionsDisplayMode> m_vModes;
    oCOptionsMenuDisplayScreenElementGameUi* m_pScreenElement = nullptr;
    oCString m_sDefaultText;

private:
    void StoreValue();
};

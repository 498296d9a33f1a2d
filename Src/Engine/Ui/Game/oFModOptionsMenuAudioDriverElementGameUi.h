#pragma once

#include "Kernel/Text/oCTString.h"
#include "Engine/Ui/oCOptionsMenuElementGameUi.h"

#include <cstdint>

// An options line for the audio output driver: index -1 is the default
// driver (the default text), the others show the driver's name. Without an
// audio module, or with one that reports no driver, the line stays on the
// default driver; a stored index past the drivers is the default as well.
class oFModOptionsMenuAudioDriverElementGameUi : public oCOptionsMenuElementGameUi
{
public:
    bool CanGoLeft() const override { return m_iIndex >= 0; }
    bool CanGoRight() const override;
    void GoLeft() override;
    void GoRight() override;
    void Refresh() override;

    void SetDriver(std::int32_t a_iIndex);
    // The number of output drivers the audio module reports (0 without one).
    static std::int32_t GetDriverCount();

    std::int32_t* m_piValue = nullptr;
    std::int32_t m_iIndex = -1;
    oCString m_sDefaultText;
};

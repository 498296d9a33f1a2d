#pragma once

#include <cstdint>

class oCUIWindow;

// The engine windows that mirror the legacy cinematic bars and the picture
// of the legacy picture bloc when the game runs with the engine's own
// interface: the game layer's interface owns them (each may be missing) and
// the legacy cinematics size, colour and place them through the game
// layer's call table. Sizes and places are fractions of the screen, turned
// into pixels of the engine's back buffer.
//
// The bars are shown while any request holds them: bit 1 is the legacy
// cinematic's, other bits belong to other clients (the hint character).
//
// An owner (the interface object that made the windows) installs the set on
// the game layer's call table: the legacy cinematics then reach it through
// the bar and picture entries until it is uninstalled or destroyed.
class oCLegacyCinematicWindows
{
public:
    static constexpr std::uint32_t RequestLegacyCinematic = 0x2;

    oCLegacyCinematicWindows() = default;
    oCLegacyCinematicWindows(const oCLegacyCinematicWindows&) = delete;
    oCLegacyCinematicWindows& operator=(const oCLegacyCinematicWindows&) = delete;
    // Uninstalls the set first (the call table must not keep reaching it).
    ~oCLegacyCinematicWindows();

    // The call table's bar and picture entries lead to this set (a set
    // installed before is replaced); the bars exist for the legacy side
    // while both bar windows do, and its request is bit 1.
    void Install();
    // The entries are cleared when this set is the installed one;
    // otherwise nothing changes.
    void Uninstall();
    // The set the entries lead to (null when none is installed).
    static oCLegacyCinematicWindows* GetInstalled();
    // The picture window shown or hidden at once (nothing without one).
    void ShowPicture(bool a_bShown);

    // The back-buffer size the operations use; the engine's window size
    // unless a size was given (tests, a game without an engine).
    void SetScreenSize(std::uint32_t a_uWidth, std::uint32_t a_uHeight);

    // Only with both bar windows: the opening kept, both bars sized to
    // (W x width factor, thickness x H).
    void SetBarsSize(float a_fWidthFactor, float a_fOpening);
    // Only with both bar windows.
    void SetBarsColour(float a_fRed, float a_fGreen, float a_fBlue, float a_fAlpha);
    void SetPictureColour(float a_fRed, float a_fGreen, float a_fBlue, float a_fAlpha);
    // Only with both bar windows: the top bar above and the bottom bar below
    // the opening centred at (cx, cy), the bottom one a pixel lower.
    void PlaceBars(float a_fCentreX, float a_fCentreY);
    // A request set or cleared; each bar window is visible while any
    // request is set.
    void SetRequest(std::uint32_t a_uRequest, bool a_bSet);

    // pixel(v): the integer above when the part after the point is greater
    // than 0.5, else the integer below (2.5 gives 2).
    static std::int32_t Pixel(float a_fValue);

    oCUIWindow* m_pPicture = nullptr;
    oCUIWindow* m_pTopBar = nullptr;
    oCUIWindow* m_pBottomBar = nullptr;
    float m_fBarOpening = 1.0f;
    float m_fBarThickness = 0.1f;
    std::uint32_t m_uRequests = 0;

private:
    void ScreenSize(float& a_rfWidth, float& a_rfHeight) const;

    std::uint32_t m_uScreenWidth = 0;
    std::uint32_t m_uScreenHeight = 0;
};

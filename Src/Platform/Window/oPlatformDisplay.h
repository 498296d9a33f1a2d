#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Displays, their full-screen modes and the gamma ramp, read from SDL's video
// subsystem. A display is addressed by its adapter device name, "DISPLAY1"
// for SDL's display 0, "DISPLAY2" for display 1 and so on; the names stay
// the same while the set of displays does not change. Main thread only.

// One entry of the display list.
struct oSDisplayMonitor
{
    oSDisplayMonitor() = default;
    // An entry for that adapter: empty monitor name and description, scale
    // 1.0, every number 0.
    explicit oSDisplayMonitor(std::string a_sAdapterDeviceName);

    bool m_bPrimary = false;
    bool m_bActive = false;
    // Width of the display's desktop rectangle divided by its mode width
    // (above 1.0 when the desktop is scaled up).
    float m_fScale = 1.0f;
    std::string m_sAdapterDeviceName;
    std::string m_sMonitorDeviceName;
    std::string m_sDescription;
    // The current mode.
    int32_t m_iWidth = 0;
    int32_t m_iHeight = 0;
    int32_t m_iBitsPerPixel = 0;
    int32_t m_iFrequency = 0;
    // The display's place on the desktop; the size copies the mode's.
    int32_t m_iLeft = 0;
    int32_t m_iTop = 0;
    int32_t m_iDesktopWidth = 0;
    int32_t m_iDesktopHeight = 0;

    // Inside means left <= x < left + desktop width, and the same for y.
    bool ContainsPoint(int32_t a_iX, int32_t a_iY) const;
    // The rectangle's corner (x, y) and its far corner (x + width,
    // y + height) both lie inside: a rectangle that ends exactly on the
    // display's right or bottom edge is not contained.
    bool ContainsRect(int32_t a_iX, int32_t a_iY, int32_t a_iWidth, int32_t a_iHeight) const;
};

// A full-screen mode; the bit depth is 32 in every list built here.
struct oSDisplayMode
{
    uint32_t m_uWidth = 0;
    uint32_t m_uHeight = 0;
    uint32_t m_uFrequency = 0;
    uint32_t m_uBitsPerPixel = 0;

    bool operator==(const oSDisplayMode&) const = default;
};

// A display as the video system reports it, before the list rules apply.
struct oSRawDisplay
{
    std::string m_sName;
    bool m_bHasMode = false;   // the current mode could be read
    bool m_bHasBounds = false; // the desktop rectangle could be read
    int32_t m_iModeWidth = 0;
    int32_t m_iModeHeight = 0;
    int32_t m_iBitsPerPixel = 0;
    int32_t m_iFrequency = 0;
    int32_t m_iLeft = 0;
    int32_t m_iTop = 0;
    int32_t m_iBoundsWidth = 0;
};

// The display list from raw displays: a display whose mode cannot be read is
// skipped; a display on the desktop is primary when its rectangle starts at
// (0, 0). An empty result gets the single "Default monitor" (a_iDefaultWidth
// x a_iDefaultHeight, 32 bits, 70 Hz, primary); when no display was placed
// on the desktop the first entry is primary. Never empty.
void oBuildDisplayList(const std::vector<oSRawDisplay>& a_rRaw, int32_t a_iDefaultWidth, int32_t a_iDefaultHeight,
                       std::vector<oSDisplayMonitor>& a_rOut);
// The display list of the running video system (SDL's video subsystem is
// started when it is not).
void oEnumDisplayMonitors(std::vector<oSDisplayMonitor>& a_rOut);

// Sort order of modes: descending width, then descending height; the
// frequency is not compared. True when a comes first.
bool oCompareDisplayModes(const oSDisplayMode& a_rA, const oSDisplayMode& a_rB);
// The mode list from raw modes: only 32-bit modes, one entry per size with
// the highest frequency seen, sorted with oCompareDisplayModes.
void oBuildDisplayModeList(const std::vector<oSDisplayMode>& a_rRaw, std::vector<oSDisplayMode>& a_rOut);
// The full-screen modes of a display of the list (none when the video system
// does not know its adapter name).
void oEnumDisplayModes(const oSDisplayMonitor& a_rDisplay, std::vector<oSDisplayMode>& a_rOut);

// Whether any display of the list contains the point.
bool oAnyDisplayContainsPoint(const std::vector<oSDisplayMonitor>& a_rList, int32_t a_iX, int32_t a_iY);
// Whether one display of the list contains the whole rectangle
// (oSDisplayMonitor::ContainsRect): the test a restored window's saved
// place passes before it is given back. A rectangle across two displays
// fails even when together they cover it; an empty list holds nothing.
bool oAnyDisplayContainsRect(const std::vector<oSDisplayMonitor>& a_rList, int32_t a_iX, int32_t a_iY,
                             int32_t a_iWidth, int32_t a_iHeight);
// The entry of that adapter name; with an empty name, the first primary
// entry. Null when there is none.
const oSDisplayMonitor* oFindDisplay(const std::vector<oSDisplayMonitor>& a_rList, const std::string& a_rName);
// SDL's display index of an adapter name, -1 when the name is not one.
int32_t oDisplayIndexFromName(const std::string& a_rName);

// ---- Gamma -------------------------------------------------------------

// A hardware gamma ramp: 256 16-bit entries for red, then green, then blue.
struct oSGammaRamp
{
    uint16_t m_auRed[256] = {};
    uint16_t m_auGreen[256] = {};
    uint16_t m_auBlue[256] = {};
};

// The two gamma entry points and the window they act on. The default pair
// reads and writes the ramp of the program's main window through SDL; tests
// install a pair of their own with oSetGammaBackend. A window of null means
// the program's main window (see oPlatformWindow.h); without one the calls
// answer false.
struct oSGammaBackend
{
    bool (*m_pfnGetRamp)(void* a_pWindow, oSGammaRamp& a_rOut) = nullptr;
    bool (*m_pfnSetRamp)(void* a_pWindow, const oSGammaRamp& a_rRamp) = nullptr;
};
// Installs a backend (an empty one restores SDL's); returns the previous one.
oSGammaBackend oSetGammaBackend(const oSGammaBackend& a_rBackend);

// The record through which the program reaches the gamma entry points.
class oGammaFunctions
{
public:
    // Takes the current backend; false when either entry point is missing.
    bool Load();
    void Unload();
    bool IsLoaded() const { return m_bLoaded; }
    // Both entry points are present.
    bool HasBoth() const;
    bool GetRamp(void* a_pWindow, oSGammaRamp& a_rOut) const;
    bool SetRamp(void* a_pWindow, const oSGammaRamp& a_rRamp) const;

private:
    oSGammaBackend m_oBackend;
    bool m_bLoaded = false;
};

// Builds the ramp of a brightness value: step = (integer part of value x 255,
// kept to 16 bits) + 128, entry i = min(i x step, 65535) in all three
// colours. Brightness 1.0 gives step 383; 0.5 gives 255, close to the
// identity. Values whose product leaves the 32-bit range (and NaN) are
// clamped first.
void oBuildGammaRamp(float a_fValue, oSGammaRamp& a_rOut);
// Builds the ramp and writes it to the window (null: the main window) with
// the functions, loading them when they are not. False when nothing was
// written.
bool oBuildAndSetGammaRamp(oGammaFunctions& a_rFunctions, float a_fValue, void* a_pWindow);

// Reads the main window's ramp into the saved ramp; true when it was read.
bool oSaveGammaRamp();
// Writes the saved ramp back; false when nothing was saved or the write
// failed.
bool oRestoreGammaRamp();
// Applies a brightness to the main window, once per change: the same value
// again writes nothing.
void oSetGammaBrightness(float a_fValue);
// The brightness last applied, -1.0 before any.
float oGetGammaBrightness();
// Forgets the saved ramp and the brightness (tests, shutdown).
void oResetGammaState();

#pragma once

#include <cstdint>

class oCUIWindow;

// The front end's dialogue window of the legacy clue men: a visibility word
// whose bits the clue man sets and clears; the two UI windows are shown
// (immediately) while the word is not 0 and hidden when it is 0. The clue
// man's panel feeds the window's colour (ARGB) and slide offset. The windows
// are not owned: whoever destroys them sets them to null first. Main thread
// only.
class oCGameLayerDialogueWindow
{
public:
    // The windows (either may be null); they take the current visibility.
    void SetWindows(oCUIWindow* a_pFirst, oCUIWindow* a_pSecond);
    oCUIWindow* GetWindow(int a_iIndex) const { return a_iIndex >= 0 && a_iIndex < 2 ? m_apWindows[a_iIndex] : nullptr; }

    // Bits 0 to 31; other bit numbers change nothing.
    void SetBit(int a_iBit, bool a_bSet);
    // The word becomes 0 (both windows hidden).
    void Hide();
    std::uint32_t GetWord() const { return m_uWord; }
    bool IsShown() const { return m_uWord != 0; }

    void SetPanel(std::uint32_t a_uColour, float a_fOffset);
    std::uint32_t GetPanelColour() const { return m_uColour; }
    float GetPanelOffset() const { return m_fOffset; }

    // No windows, word 0, panel white and opaque at offset 0.
    void Clear();

private:
    void SetWord(std::uint32_t a_uWord);
    void ApplyVisibility();

    oCUIWindow* m_apWindows[2] = {};
    std::uint32_t m_uWord = 0;
    std::uint32_t m_uColour = 0xFFFFFFFFu;
    float m_fOffset = 0.0f;
};

#pragma once

#include <cstdint>

class oCUIGameButton;
class oCUILabel;
class oCUIPicture;
class oCUIWindow;

// The parts of one frame of the save menu's carousel (a slot frame, the
// autosave frame or a scroll transition frame), found by name under it. The
// windows are borrowed from the menu's tree and must be bound again after
// the tree is rebuilt; a missing part stays null and what needs it is
// skipped.
struct oSQ1SaveSlotFrame
{
    oCUIWindow* m_pFrame = nullptr;
    // "FILLED_FRAME" under the frame; the autosave frame is its own.
    oCUIWindow* m_pFilledFrame = nullptr;
    oCUILabel* m_pTitleLabel = nullptr;
    oCUILabel* m_pLocationLabel = nullptr;
    oCUILabel* m_pTimeLabel = nullptr;
    oCUILabel* m_pDifficultyLabel = nullptr;
    oCUILabel* m_pCompletionLabel = nullptr;
    oCUIGameButton* m_pButton = nullptr;
    oCUIPicture* m_pPicture = nullptr;
    // The slot the frame shows.
    std::uint32_t m_uSlot = 0;
    oCUIWindow* m_pTitleFrame = nullptr;
    oCUIWindow* m_pCompletionFrame = nullptr;
    oCUIWindow* m_pLocationFrame = nullptr;
    oCUIWindow* m_pPictureBackground = nullptr;
    // "EMPTY_FRAME" (not on the autosave frame).
    oCUIWindow* m_pEmptyFrame = nullptr;
    oCUILabel* m_pEmptyTitleLabel = nullptr;
    oCUIWindow* m_pEmptyTitleFrame = nullptr;
    // The slot holds no data: the empty frame shows instead of the filled one.
    bool m_bEmpty = true;

    // Finds the parts under the frame: with a_bOwnFilledFrame the frame is
    // its own filled frame and has no empty frame. The slot and the empty
    // flag are left as they are. A null frame clears every part.
    void Bind(oCUIWindow* a_pFrame, bool a_bOwnFilledFrame);
    // The texts of the title, location, difficulty and completion labels,
    // the picture's texture, the slot, the empty title text (when both
    // frames have an empty frame) and the empty flag; not the time.
    void CopyContent(const oSQ1SaveSlotFrame& a_rFrom);
    // The empty frame shown when the slot is empty, else the filled frame
    // (the other one hidden); at once.
    void ShowContent();
};

/*
 * Binds the named parts of a carousel frame, copies what one frame shows to another and switches
 * between its filled and empty looks. Bind comes first, since the other two work through the
 * pointers it finds. CopyContent changes texts, texture, slot and flag but no visibility, so
 * ShowContent must follow for a changed empty flag to take effect.
 */
#include "Game/FrontEnd/oSQ1SaveSlotFrame.h"

#include "Engine/Ui/oCUIGameButton.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUIPicture.h"
#include "Engine/UiToolkit/oCUIWindow.h"

namespace oQ1SaveSlotFrameParts
{
// A null parent gives null, which lets Bind chain its lookups without a check at each level.
oCUIWindow* Part(const oCUIWindow* a_pParent, const char* a_pName)
{
    return a_pParent ? a_pParent->FindDescendant(a_pName) : nullptr;
}

template <class T> T* TypedPart(const oCUIWindow* a_pParent, const char* a_pName)
{
    return a_pParent ? a_pParent->FindTypedDescendant<T>(a_pName) : nullptr;
}

// When either label is missing, the target keeps its old text.
void CopyText(oCUILabel* a_pTo, const oCUILabel* a_pFrom)
{
    if (a_pTo && a_pFrom)
        a_pTo->SetText(a_pFrom->GetText().GetText());
}
} // namespace oQ1SaveSlotFrameParts

void oSQ1SaveSlotFrame::Bind(oCUIWindow* a_pFrame, bool a_bOwnFilledFrame)
{
    m_pFrame = a_pFrame;
    // The filled and empty frames are settled first because almost every lookup below starts from
    // one of them.
    m_pFilledFrame = a_bOwnFilledFrame ? a_pFrame : oQ1SaveSlotFrameParts::Part(a_pFrame, "FILLED_FRAME");
    m_pEmptyFrame = a_bOwnFilledFrame ? nullptr : oQ1SaveSlotFrameParts::Part(a_pFrame, "EMPTY_FRAME");
    // The empty frame has a "TITLE_FRAME" too, so this search starts at the filled frame to reach
    // the right one.
    m_pTitleFrame = oQ1SaveSlotFrameParts::Part(m_pFilledFrame, "TITLE_FRAME");
    m_pLocationFrame = oQ1SaveSlotFrameParts::Part(m_pFilledFrame, "LOCATION");
    m_pCompletionFrame = oQ1SaveSlotFrameParts::Part(m_pFilledFrame, "COMPLETION");
    m_pTitleLabel = oQ1SaveSlotFrameParts::TypedPart<oCUILabel>(m_pTitleFrame, "TITLE");
    m_pLocationLabel = oQ1SaveSlotFrameParts::TypedPart<oCUILabel>(m_pLocationFrame, "TITLE");
    m_pCompletionLabel = oQ1SaveSlotFrameParts::TypedPart<oCUILabel>(m_pCompletionFrame, "TITLE");
    m_pTimeLabel = oQ1SaveSlotFrameParts::TypedPart<oCUILabel>(m_pFilledFrame, "TIME");
    m_pDifficultyLabel = oQ1SaveSlotFrameParts::TypedPart<oCUILabel>(m_pFilledFrame, "DIFFICULTY");
    // Searched from the whole frame, not the filled one, so a button placed outside the filled
    // frame is found as well.
    m_pButton = oQ1SaveSlotFrameParts::TypedPart<oCUIGameButton>(a_pFrame, "BUTTON");
    oCUIWindow* pPictureFrame = oQ1SaveSlotFrameParts::Part(m_pFilledFrame, "PICTURE_FRAME");
    m_pPicture = oQ1SaveSlotFrameParts::TypedPart<oCUIPicture>(pPictureFrame, "PICTURE_SAVE");
    m_pPictureBackground = oQ1SaveSlotFrameParts::Part(pPictureFrame, "PICTURE_BG");
    m_pEmptyTitleFrame = oQ1SaveSlotFrameParts::Part(m_pEmptyFrame, "TITLE_FRAME");
    m_pEmptyTitleLabel = oQ1SaveSlotFrameParts::TypedPart<oCUILabel>(m_pEmptyTitleFrame, "TITLE");
}

// Only content passes over: each frame keeps its own window pointers, and the source is not
// changed.
void oSQ1SaveSlotFrame::CopyContent(const oSQ1SaveSlotFrame& a_rFrom)
{
    oQ1SaveSlotFrameParts::CopyText(m_pTitleLabel, a_rFrom.m_pTitleLabel);
    oQ1SaveSlotFrameParts::CopyText(m_pLocationLabel, a_rFrom.m_pLocationLabel);
    oQ1SaveSlotFrameParts::CopyText(m_pDifficultyLabel, a_rFrom.m_pDifficultyLabel);
    oQ1SaveSlotFrameParts::CopyText(m_pCompletionLabel, a_rFrom.m_pCompletionLabel);
    if (m_pPicture && a_rFrom.m_pPicture)
        m_pPicture->SetTexture(a_rFrom.m_pPicture->GetTexture());
    m_uSlot = a_rFrom.m_uSlot;
    if (m_pEmptyFrame && a_rFrom.m_pEmptyFrame)
        oQ1SaveSlotFrameParts::CopyText(m_pEmptyTitleLabel, a_rFrom.m_pEmptyTitleLabel);
    // Copied even when this frame has no empty frame; ShowContent then has nothing to switch for
    // it.
    m_bEmpty = a_rFrom.m_bEmpty;
}

void oSQ1SaveSlotFrame::ShowContent()
{
    // The autosave frame is its own filled frame: it is not hidden for an
    // empty slot (it is only shown with data).
    if (m_pEmptyFrame)
        m_pEmptyFrame->SetVisible(m_bEmpty, true);
    // When the frame is its own filled frame, setting its visibility here would show or hide the
    // whole frame, which is left to the caller.
    if (m_pFilledFrame && m_pFilledFrame != m_pFrame)
        m_pFilledFrame->SetVisible(!m_bEmpty, true);
}

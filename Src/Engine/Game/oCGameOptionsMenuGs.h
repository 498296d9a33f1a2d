#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Engine/Game/oIGameState.h"

class oCOptionsMenuElementGameUi;

// The options menu. It owns its option elements (added through AddElement,
// destroyed, with their descriptions unloaded, when the menu leaves) and
// uses the two input actions that select the previous and the next value
// of the focused element; the game layer sets both. Any change of an
// element sets the change mark, which nothing here clears.
class oCGameOptionsMenuGs : public oIGameState
{
    oMETA_CLASS_DECLARE(oCGameOptionsMenuGs);

public:
    oGAME_STATE_VIRTUALS()

    ~oCGameOptionsMenuGs() override;

    void Leave(const oSTime& a_rTime) override;
    // For every element whose window has the focus (the UI's, or its
    // navigation zone's for a cell of one) and is visible: a fresh
    // previous press clicks its left button when it can decrease, a fresh
    // next press its right button when it can increase (each press consumed).
    void Update(const oSTime& a_rTime) override;

    // Takes the element over and listens to its changes.
    void AddElement(oCOptionsMenuElementGameUi* a_pElement);
    bool IsChanged() const { return m_bChanged; }

    bool m_bChanged = false;
    oCTVector<oCOptionsMenuElementGameUi*> m_vpElements;
    oSInputAction* m_pPreviousAction = nullptr;
    oSInputAction* m_pNextAction = nullptr;

private:
    void OnElementChanged(oCOptionsMenuElementGameUi* a_pElement);
    void DestroyElements();
};

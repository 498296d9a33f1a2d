#pragma once

#include "Engine/Ui/oCOptionsMenuElementGameUi.h"

#include <cstdint>

class oIGameState;
struct oSInputAction;

// The key-binding element of the options menu: it binds one key slot of an
// input action. Choosing it opens the key binder over the menu's state; the
// key struck there is stored in the slot (without modifiers), the input
// module's binding listeners are told, then the element's change listeners.
// A cancelled binder changes nothing. The element outlives the binder (the
// menu's state owns its elements and the binder sits above that state).
class oCOptionsMenuKeyBindingElementGameUi : public oCOptionsMenuElementGameUi
{
public:
    // The binding: an action and one of its three key slots.
    oSInputAction* m_pAction = nullptr;
    uint32_t m_uSlot = 0;
    bool m_bListenKeyboard = true;
    bool m_bListenMouse = true;
    bool m_bListenPad = true;
    // Refuses keys the binding may not take (null: every key).
    bool (*m_pfnFilter)(void* a_pObject, uint32_t a_uKey) = nullptr;
    void* m_pFilterObject = nullptr;

    // Pushes a key binder above a_rMenu (at the menu's next update). False
    // without a binding.
    bool OpenBinder(oIGameState& a_rMenu);
    // Whether a binder it opened is still waiting for a key.
    bool IsBinding() const { return m_bBinding; }

private:
    static void OnChosen(void* a_pElement, uint32_t a_uKey);
    static void OnCancelled(void* a_pElement);

    bool m_bBinding = false;
};

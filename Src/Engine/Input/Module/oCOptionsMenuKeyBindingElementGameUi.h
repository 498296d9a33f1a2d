#pragma once

#include "Kernel/Containers/oCTReentrantList.h"
#include "Kernel/Containers/oCTVector.h"
#include "Engine/Ui/oCOptionsMenuElementGameUi.h"

#include <cstdint>

class oCUIGameInputDisplay;
class oIGameState;
struct oSInputAction;

// The key-binding line of the options menu: it binds one key slot of an
// input action (and, when set, a key-code value of the settings). Its main
// button (validated on press) opens the key binder over the host menu's
// state; the key struck there, unless forbidden, goes first to the
// before-change listeners (element and new code), then into the value and
// the slot (without modifiers), then to the change and edit listeners and
// the input module's binding listeners. A cancelled binder changes nothing.
// While the binder is pending the value label shows, else the input display
// "INPUT_DISPLAY" of the binding. No arrows. The element outlives the
// binder (the menu's state owns its elements and the binder sits above it).
class oCOptionsMenuKeyBindingElementGameUi : public oCOptionsMenuElementGameUi
{
public:
    struct oSBeforeChangeListener
    {
        void* m_pObject = nullptr;
        void (*m_pfnCall)(void* a_pObject, oCOptionsMenuKeyBindingElementGameUi* a_pElement,
                          std::uint32_t a_uKey) = nullptr;
        bool operator==(const oSBeforeChangeListener&) const = default;
    };

    void OnWindowDescLoaded(oCUIWindow* a_pRootWindow) override;
    void OnWindowDescUnloading() override;
    void Refresh() override;

    // The binding: an action and one of its three key slots.
    oSInputAction* m_pAction = nullptr;
    uint32_t m_uSlot = 0;
    // The settings' key code, when the line edits one.
    std::uint32_t* m_puValue = nullptr;
    bool m_bListenKeyboard = true;
    bool m_bListenMouse = true;
    bool m_bListenPad = true;
    // Codes the binding may not take, and a filter of the caller's (null:
    // every key that is not forbidden).
    oCTVector<std::uint32_t> m_vuForbidden;
    bool (*m_pfnFilter)(void* a_pObject, uint32_t a_uKey) = nullptr;
    void* m_pFilterObject = nullptr;
    // The options menu's state, above which the binder opens.
    oIGameState* m_pHostMenu = nullptr;
    oCUIGameInputDisplay* m_pInputDisplay = nullptr;

    void AddBeforeChangeListener(const oSBeforeChangeListener& a_rListener) { m_vBeforeChange.Add(a_rListener); }
    bool RemoveBeforeChangeListener(const oSBeforeChangeListener& a_rListener)
    {
        return m_vBeforeChange.Remove(a_rListener);
    }

    // Pushes a key binder above a_rMenu (at the menu's next update). False
    // without a binding.
    bool OpenBinder(oIGameState& a_rMenu);
    // The main button's press: the binder above the host menu, then Refresh.
    bool StartBinding();
    // Whether a binder it opened is still waiting for a key.
    bool IsBinding() const { return m_bBinding; }
    // Whether the key may be bound.
    bool Accepts(std::uint32_t a_uKey) const;

private:
    static void OnChosen(void* a_pElement, uint32_t a_uKey);
    static void OnCancelled(void* a_pElement);
    static bool Filter(void* a_pElement, uint32_t a_uKey);
    static intptr_t OnMainButton(void* a_pElement, void* a_pButton);

    oCTReentrantList<oSBeforeChangeListener> m_vBeforeChange;
    bool m_bBinding = false;
};

#pragma once

#include <cstdint>

class oINavigableListenerHost;

// What reacts to a navigable of pad navigation: the navigable tells its
// listeners when it becomes active or inactive, when the mouse hovers it
// (click-to-focus zones) or leaves it, when it gains or loses its zone's
// focus and when it is validated. Reason of a focus change: 0 by the user
// (a direction or the mouse), 1 by the program (first focus, reset, removal
// of the focused navigable); a loss always carries 0. Every operation does
// nothing by default. Listeners are not deleted through this interface.
class oINavigableListener
{
public:
    enum EFocusReason : std::int32_t
    {
        ReasonUser = 0,
        ReasonProgram = 1,
    };

    virtual void OnNavigableEnabled(bool) {}
    virtual void OnNavigableHovered(bool) {}
    virtual void OnNavigableFocused(bool, std::int32_t) {}
    virtual void OnNavigableValidated() {}

    // The navigable the listener is attached to (set and cleared by the
    // navigable, which also clears it when it goes first).
    oINavigableListenerHost* GetNavigableHost() const { return m_pNavigableHost; }
    oINavigableListenerHost* m_pNavigableHost = nullptr;

protected:
    ~oINavigableListener() = default;
};

// The side of a navigable that its listeners attach to: windows below the
// navigable classes (the game button) find the nearest one among their
// ancestors through it.
class oINavigableListenerHost
{
public:
    // Appends the listener (once) and makes the host its navigable.
    virtual void AttachListener(oINavigableListener* a_pListener) = 0;
    // Takes the listener out; nothing when it is not attached here.
    virtual void DetachListener(oINavigableListener* a_pListener) = 0;
    // Whether the host holds its zone's focus.
    virtual bool IsZoneFocus() const = 0;
    // Whether a click validates when the button goes down (else up).
    virtual void SetClickOnPress(bool a_bOnPress) = 0;

protected:
    ~oINavigableListenerHost() = default;
};

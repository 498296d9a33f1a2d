#pragma once

#include "Kernel/Containers/oCTReentrantList.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/Game/oCGlyphAtlas.h"
#include "Engine/Input/oCInputKeyBindingTable.h"
#include "Engine/Resources/oCResourceRef.h"

#include <cstdint>

// The input icon tracker: the icon sets of the devices (one per pad model,
// a default pad set, the keyboard and mouse set), which one is current and
// who is told when that changes. The current set follows the device last
// used: with the keyboard active the keyboard set, otherwise the set named
// after the model of the input module's active pad, else the default pad
// set. The root state reports each switch between the mouse and keyboard and
// a pad (SetKeyboardActive); the options menu shows the controller picture
// that the current set's device name picks; the input displays draw the
// current set, the tracker being the key-binding table's icon source while
// it lives.
//
// One instance for the process (GetInputIcons), made and destroyed by a
// start-up hook. Listeners are (object, function) pairs called with the new
// current set in the order they were added; a listener may remove itself or
// others, add listeners (told from the next change on) or have the tracker
// destroyed while it is told. Main thread only.
class oSQ1InputIcons : public oCInputKeyBindingTable::oIIconSource
{
public:
    // The model name of the active pad, null when none.
    typedef const char* (*oFnCurrentModel)();
    typedef void (*oFnCurrentChanged)(void* a_pObject, oCGlyphAtlas* a_pCurrent);

    oSQ1InputIcons() = default;
    virtual ~oSQ1InputIcons();
    oSQ1InputIcons(const oSQ1InputIcons&) = delete;
    oSQ1InputIcons& operator=(const oSQ1InputIcons&) = delete;

    // A pad set on the texture (resolved now) with the pad cells: every pad
    // model shares one layout. Registered under the name unless it is empty
    // (replacing a set of that name).
    oCGlyphAtlas* CreatePadIconSet(const oCResourceRef& a_rTexture, oSStringRef a_Name);
    // A keyboard and mouse set on the texture with its cells; not registered
    // by name.
    oCGlyphAtlas* CreateKeyboardIconSet(const oCResourceRef& a_rTexture);
    // Stores both, makes the keyboard active, then Refresh.
    void SetIconSets(oCGlyphAtlas* a_pDefaultPad, oCGlyphAtlas* a_pKeyboard);
    // Stores it, then Refresh.
    void SetDefaultPadSet(oCGlyphAtlas* a_pSet);
    // Refresh only when the flag changes.
    void SetKeyboardActive(bool a_bActive);
    bool IsKeyboardActive() const { return m_bKeyboardActive; }
    // With the keyboard active the keyboard set (nothing changes when there
    // is none); otherwise the set of the active pad's model, else the
    // default pad set. Made current with SetCurrent.
    void Refresh();
    // When the set differs from the current one it becomes current and every
    // listener is told; nothing else.
    void SetCurrent(oCGlyphAtlas* a_pSet);
    oCGlyphAtlas* GetCurrent() const { return m_pCurrent; }
    oCGlyphAtlas* GetDefaultPadSet() const { return m_pDefaultPad; }
    oCGlyphAtlas* GetKeyboardSet() const { return m_pKeyboard; }
    // The set registered under the name, null when none.
    oCGlyphAtlas* FindSet(oSStringRef a_Name) const;
    // "KEYBOARD" for the keyboard set, else the name the set is registered
    // under; empty for none (the default pad set, null). The text is valid
    // until the set is registered again or the tracker goes.
    oSStringRef GetDeviceName(const oCGlyphAtlas* a_pSet) const;
    // Adding a pair twice tells it twice.
    void AddListener(void* a_pObject, oFnCurrentChanged a_pfnChanged);
    // Removes the first equal pair; false when there is none.
    bool RemoveListener(void* a_pObject, oFnCurrentChanged a_pfnChanged);
    // The hook's tracker asks the input layer (oGetCurrentInputDeviceModel).
    void SetCurrentModelSource(oFnCurrentModel a_pfnSource) { m_pfnCurrentModel = a_pfnSource; }

    // The icon source: the keyboard set's table, the table of the set the
    // active pad shows, the current set's, and the keyboard flag.
    const oCInputKeyBindingTable::oSIconTable* GetKeyboardIconTable() const override;
    const oCInputKeyBindingTable::oSIconTable* GetPadIconTable() const override;
    const oCInputKeyBindingTable::oSIconTable* GetCurrentIconTable() const override;
    bool IsKeyboardInUse() const override { return m_bKeyboardActive; }

private:
    struct oSNamedSet
    {
        oCString m_sName;
        oCGlyphAtlas* m_pSet = nullptr;
    };
    struct oSListener
    {
        void* m_pObject = nullptr;
        oFnCurrentChanged m_pfnChanged = nullptr;
        bool operator==(const oSListener&) const = default;
    };

    // The set the active pad shows: its model's, else the default pad set.
    oCGlyphAtlas* GetPadSet() const;
    oCGlyphAtlas* CreateSet(const oCResourceRef& a_rTexture);

    bool m_bKeyboardActive = false;
    oCTVector<oCGlyphAtlas*> m_vpSets; // owned, every set created
    oCTVector<oSNamedSet> m_vByName;
    oCGlyphAtlas* m_pCurrent = nullptr;
    oCGlyphAtlas* m_pDefaultPad = nullptr;
    oCGlyphAtlas* m_pKeyboard = nullptr;
    oFnCurrentModel m_pfnCurrentModel = nullptr;
    oCTReentrantList<oSListener> m_lListeners;
};

// The tracker between the start and the stop of its start-up hook; null
// outside.
oSQ1InputIcons* GetInputIcons();
inline constexpr std::uint32_t oQ1InputIconsHookPriority = 1701;
// Stops the tracker there is (no longer the key-binding table's icon
// source), then with a_bStart makes a fresh one that follows the input
// layer's active pad and is the icon source.
void oQ1InputIconsHook(bool a_bStart);

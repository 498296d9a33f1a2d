#pragma once

#include "Common/Kernel/Text/oCTString.h"
#include "Common/Kernel/Containers/oCTVector.h"
#include "Common/Kernel/Text/oLanguage.h"

#include <cstdint>

// Named language slots: "SYS" holds the language of the system texts, "GAM"
// the language of the game's texts. Each offers a list of languages, has one
// selected and tells its listeners of every change. Slots are registered at
// start-up, live to the end of the program and change on the main thread.

// Called after a slot's selection changed.
typedef void (*oFnLanguageChanged)(void* a_pObject, const oSStringRef& a_sSlot, uint32_t a_uOld, uint32_t a_uNew);

struct oSLanguageListener
{
    void* m_pObject = nullptr;
    oFnLanguageChanged m_pfnFunction = nullptr;
    bool operator==(const oSLanguageListener&) const = default;
};

struct oSLanguageSlot
{
    oCTString<char> m_sName;
    uint32_t m_uSelected = kNoLanguage;
    oCTVector<uint32_t> m_auAvailable;
    oCTVector<oSLanguageListener> m_aListeners;
};

// The slot of that exact name, null when none. The pointer is valid until
// the next slot is registered.
oSLanguageSlot* oFindLanguage(const oSStringRef& a_sName);
// Adds a slot (replacing the offer and selection of an existing one of that name).
oSLanguageSlot* oRegisterLanguageSlot(const oSStringRef& a_sName, const uint32_t* a_puAvailable, uint32_t a_uCount,
                                      uint32_t a_uSelected);
// Removes a slot and its listeners.
void oUnregisterLanguageSlot(const oSStringRef& a_sName);

// The user-interface language of the system, from the first of LC_ALL,
// LC_MESSAGES and LANG that is set ("fr_FR.UTF-8" gives 1, "pt_BR" 23,
// "zh_TW" 21), kNoLanguage when it names none of the engine's languages.
uint32_t oGetSystemLanguage();
// Registers "SYS", offering every language, selected from oGetSystemLanguage.
void oRegisterSystemLanguageSlot();

// Selects a language; when it changes, every listener is called in
// registration order with the old and the new index. Unknown slots are ignored.
void oSetLanguage(const oSStringRef& a_sSlot, uint32_t a_uLanguage);
// The selected language, kNoLanguage for an unknown slot.
uint32_t oGetLanguageSlotSelection(const oSStringRef& a_sSlot);
uint32_t oGetSystemLanguageSelection();
// The language to use for a slot: the system slot's selection when offered,
// else English, else French, else the first offered; English when the slot
// offers nothing.
uint32_t oPickLanguage(const oSStringRef& a_sSlot);
void oAddLanguageListener(const oSStringRef& a_sSlot, const oSLanguageListener& a_rListener);
void oRemoveLanguageListener(const oSStringRef& a_sSlot, const oSLanguageListener& a_rListener);
bool oHasLanguageSlot(const oSStringRef& a_sSlot);

// Registers "GAM" with a copy of the list, selecting its first language.
void oRegisterGameLanguageSlot(const oCTVector<uint32_t>& a_rauAvailable);
// The languages "GAM" offers (empty when not registered).
const oCTVector<uint32_t>& oGetGameLanguages();

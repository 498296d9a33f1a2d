#pragma once

#include "Kernel/Text/oCTString.h"
#include "Kernel/Containers/oCTReentrantList.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Text/oLanguage.h"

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
    // Walked by oSetLanguage while the listeners add, remove, unregister the
    // slot or register it again.
    oCTReentrantList<oSLanguageListener> m_aListeners;
};

// The slot of that exact name, null when none. The pointer is valid until
// that slot is unregistered.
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
// The platform layer's answer to "which language does the player use": the
// store's own language name ("french", oGetLanguagePlatformName), or null
// when it has none. At most one is installed; null removes it.
typedef const char* (*oFnPlatformLanguage)();
void oSetPlatformLanguageCallback(oFnPlatformLanguage a_pfnCallback);
// The game language for this run: the value of "-loc" on the command line
// without its first character ("-loc=fr" gives French) when it is a known
// code; else the platform callback's answer when it names a language; else
// the system's user-interface language (oGetSystemLanguage); else English.
uint32_t oDetectLanguage();
// Registers "SYS", offering every language, selected by oDetectLanguage.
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
// The registered slots by position (registration order): their count, the
// slot at a position (null past the end) and the position of a name (-1
// when absent).
uint32_t oGetLanguageSlotCount();
oSLanguageSlot* oGetLanguageSlotAt(uint32_t a_uPosition);
int32_t oFindLanguageSlotPosition(const oSStringRef& a_sName);
// Registers a slot that offers nothing yet, selecting a_uLanguage, or the
// "SYS" selection when a_uLanguage is kNoLanguage. An existing slot of that
// name keeps its offer and takes the selection (without telling listeners).
oSLanguageSlot* oAddLanguageSlot(const oSStringRef& a_sName, uint32_t a_uLanguage);
// Whether the slot offers the language; false for an unknown slot.
bool oHasAvailableLanguage(const oSStringRef& a_sSlot, uint32_t a_uLanguage);
// Adds a language to the slot's offer unless it is there or is not a language.
void oAddAvailableLanguage(const oSStringRef& a_sSlot, uint32_t a_uLanguage);
// The code of the "SYS" selection ("EN"); empty when "SYS" selects none.
oSStringRef oGetSystemLanguageCode();

// Registers "GAM" with a copy of the list, selecting its first language.
void oRegisterGameLanguageSlot(const oCTVector<uint32_t>& a_rauAvailable);
// The languages "GAM" offers (empty when not registered).
const oCTVector<uint32_t>& oGetGameLanguages();

// The languages the program offers the player, in the order they were added
// (the game adds its own at set-up). A value that is not a language, or one
// already listed, is not added.
void oAddOfferedLanguage(uint32_t a_uLanguage);
const oCTVector<uint32_t>& oGetOfferedLanguages();
void oClearOfferedLanguages();

// How the game's language is chosen: PlatformLanguageMode (1) when it
// follows the platform (the store's language), so that a saved profile's
// language is not applied; 0, the default, otherwise.
inline constexpr int32_t kPlatformLanguageMode = 1;
void oSetPlatformLanguageMode(int32_t a_iMode);
int32_t oGetPlatformLanguageMode();

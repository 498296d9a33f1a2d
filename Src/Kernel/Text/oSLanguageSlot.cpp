/*
 * Keeps a table of named language slots, each with the languages it offers, the selected one and
 * the listeners told when the selection changes. The "SYS" slot takes its selection from
 * oDetectLanguage when it is registered, and oPickLanguage matches that selection against what
 * another slot offers; "GAM" holds the game's languages. Slots are found by name on each call, and
 * kNoLanguage serves as both "none" and the upper limit of valid language numbers. The table, the
 * platform callback, the offered list and the mode are shared by the whole process and used
 * without a lock.
 */
#include "Kernel/Text/oSLanguageSlot.h"

#include "Kernel/Process/oSCommandLine.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
// Each slot has storage of its own, so that registering or unregistering
// other slots while a slot's listeners are told moves nothing being walked.
std::vector<std::unique_ptr<oSLanguageSlot>>& Slots()
{
    // Built on the first call, so slots can be registered even while other files' static objects
    // are still being constructed.
    static std::vector<std::unique_ptr<oSLanguageSlot>> s_apSlots;
    return s_apSlots;
}

// Linear search by exact, case-sensitive name. Lengths are compared first, so memcmp never reads
// beyond either text. Returns -1 when no slot has the name.
int32_t FindIndex(const oSStringRef& a_sName)
{
    std::vector<std::unique_ptr<oSLanguageSlot>>& rSlots = Slots();
    for (uint32_t u = 0; u < rSlots.size(); ++u)
    {
        const oCTString<char>& rsName = rSlots[u]->m_sName;
        if (rsName.Length() == a_sName.Length() && std::memcmp(rsName.GetText(), a_sName.GetText(), rsName.Length()) == 0)
            return int32_t(u);
    }
    return -1;
}

bool Offers(const oSLanguageSlot& a_rSlot, uint32_t a_uLanguage)
{
    return a_rSlot.m_auAvailable.Find(a_uLanguage);
}

struct oSLocaleName
{
    const char* m_pcCode;
    uint32_t m_uLanguage;
};

// Two-letter codes and their language numbers. Several codes may share a number ("no", "nb" and
// "nn" all give 7). 21 and 23 are absent because oGetSystemLanguage chooses them by region.
const oSLocaleName s_aLocaleNames[] = {
    {"en", 0},  {"fr", 1},  {"de", 2},  {"es", 3},  {"it", 4},  {"pt", 5},  {"nl", 6},  {"no", 7},
    {"nb", 7},  {"nn", 7},  {"sv", 8},  {"fi", 9},  {"pl", 10}, {"cs", 11}, {"sk", 12}, {"el", 13},
    {"ro", 14}, {"bg", 15}, {"hu", 16}, {"uk", 17}, {"ru", 18}, {"ja", 19}, {"zh", 20}, {"ko", 22},
    {"da", 24}, {"th", 25}, {"tr", 26},
};
oFnPlatformLanguage s_pfnPlatformLanguage = nullptr;
} // namespace

oSLanguageSlot* oFindLanguage(const oSStringRef& a_sName)
{
    const int32_t iIndex = FindIndex(a_sName);
    return iIndex < 0 ? nullptr : Slots()[uint32_t(iIndex)].get();
}

// Registering a name again keeps the slot object, its address and its listeners, and replaces only
// the offered languages and the selection. Listeners are not told; only oSetLanguage does that.
oSLanguageSlot* oRegisterLanguageSlot(const oSStringRef& a_sName, const uint32_t* a_puAvailable, uint32_t a_uCount,
                                      uint32_t a_uSelected)
{
    oSLanguageSlot* pSlot = oFindLanguage(a_sName);
    if (!pSlot)
    {
        pSlot = Slots().emplace_back(std::make_unique<oSLanguageSlot>()).get();
        pSlot->m_sName = oCTString<char>(a_sName);
    }
    pSlot->m_auAvailable.Assign(a_puAvailable, a_uCount);
    pSlot->m_uSelected = a_uSelected;
    return pSlot;
}

// Destroys the slot with its listeners, so pointers to it end here, and each later slot moves down
// one position. An unknown name is ignored.
void oUnregisterLanguageSlot(const oSStringRef& a_sName)
{
    const int32_t iIndex = FindIndex(a_sName);
    if (iIndex >= 0)
        Slots().erase(Slots().begin() + iIndex);
}

// Reads the language from the environment; the first variable that is set and not empty decides,
// even if its value is then not recognized. "pt_BR.UTF-8" gives 23, "pt_PT" gives 5, and "C" or
// "POSIX" gives kNoLanguage.
uint32_t oGetSystemLanguage()
{
    const char* pcLocale = nullptr;
    for (const char* pcVariable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        pcLocale = std::getenv(pcVariable);
        if (pcLocale && *pcLocale)
            break;
        pcLocale = nullptr;
    }
    if (!pcLocale || std::strlen(pcLocale) < 2)
        return kNoLanguage;
    // Setting bit 0x20 turns ASCII capitals into small letters, so "FR" matches "fr".
    const char acCode[3] = {char(pcLocale[0] | 0x20), char(pcLocale[1] | 0x20), 0};
    const char cAfter = pcLocale[2];
    // The code must end after two letters: "fr_CA" and "fr.UTF-8" pass, "fra" does not.
    if (cAfter != 0 && cAfter != '_' && cAfter != '-' && cAfter != '.' && cAfter != '@')
        return kNoLanguage;
    // The region is compared as written, in capitals: "zh_TW" gives 21, but "zh_tw" stays at 20.
    const char* pcRegion = (cAfter == '_' || cAfter == '-') ? pcLocale + 3 : "";
    for (const oSLocaleName& rName : s_aLocaleNames)
    {
        if (std::strcmp(rName.m_pcCode, acCode) != 0)
            continue;
        if (rName.m_uLanguage == 5 && std::strncmp(pcRegion, "BR", 2) == 0)
            return 23;
        if (rName.m_uLanguage == 20 && (std::strncmp(pcRegion, "TW", 2) == 0 || std::strncmp(pcRegion, "HK", 2) == 0 ||
                                        std::strncmp(pcRegion, "MO", 2) == 0))
            return 21;
        return rName.m_uLanguage;
    }
    return kNoLanguage;
}

void oSetPlatformLanguageCallback(oFnPlatformLanguage a_pfnCallback)
{
    s_pfnPlatformLanguage = a_pfnCallback;
}

// Asks the command line, then the platform callback, then the environment, and falls back to
// English. A source that gives no valid language passes the question on to the next, so the result
// is always below kNoLanguage or English.
uint32_t oDetectLanguage()
{
    if (const oSCommandLine* pCommandLine = oGetCommandLine())
    {
        // The first character after the switch is its separator ("-loc=fr").
        const char* pcValue = pCommandLine->GetValue("-loc");
        // The test for an empty value comes first because the code is read from the second
        // character on, which would otherwise lie past the terminator.
        if (pcValue && *pcValue)
        {
            const uint32_t uLanguage = oLanguageFromCode(oSStringRef(pcValue + 1));
            if (uLanguage < kNoLanguage)
                return uLanguage;
        }
    }
    if (s_pfnPlatformLanguage)
    {
        const char* pcName = s_pfnPlatformLanguage();
        const uint32_t uLanguage = pcName ? oLanguageFromPlatformName(oSStringRef(pcName)) : kNoLanguage;
        if (uLanguage < kNoLanguage)
            return uLanguage;
    }
    const uint32_t uSystem = oGetSystemLanguage();
    return uSystem < kNoLanguage ? uSystem : oELanguage_EN;
}

// Detection runs once, here: a platform callback set later does not change the selection of "SYS"
// until it is registered again.
void oRegisterSystemLanguageSlot()
{
    uint32_t auAll[kLanguageCount];
    for (uint32_t u = 0; u < kLanguageCount; ++u)
        auAll[u] = u;
    oRegisterLanguageSlot("SYS", auAll, kLanguageCount, oDetectLanguage());
}

// Does nothing for an unknown slot or an unchanged language. The language is not checked against
// those the slot offers.
void oSetLanguage(const oSStringRef& a_sSlot, uint32_t a_uLanguage)
{
    const int32_t iIndex = FindIndex(a_sSlot);
    if (iIndex < 0)
        return;
    oSLanguageSlot* pSlot = Slots()[uint32_t(iIndex)].get();
    const uint32_t uOld = pSlot->m_uSelected;
    if (uOld == a_uLanguage)
        return;
    // Stored before the listeners are told, so one that asks for the slot's selection gets the new
    // language.
    pSlot->m_uSelected = a_uLanguage;
    // Listeners may add or remove listeners, unregister the slot or register
    // it again while being told: one removed before its turn is not called,
    // one added waits for the next change, and the walk ends with the slot
    // (a slot registered again under its name is another one).
    const oCTString<char> sName(pSlot->m_sName);
    (void)pSlot->m_aListeners.ForEach([&](const oSLanguageListener& a_rListener) {
        if (a_rListener.m_pfnFunction)
            a_rListener.m_pfnFunction(a_rListener.m_pObject, sName, uOld, a_uLanguage);
    }); // false: the slot went, nothing of it is touched afterwards
}

uint32_t oGetLanguageSlotSelection(const oSStringRef& a_sSlot)
{
    const oSLanguageSlot* pSlot = oFindLanguage(a_sSlot);
    return pSlot ? pSlot->m_uSelected : kNoLanguage;
}

uint32_t oGetSystemLanguageSelection()
{
    return oGetLanguageSlotSelection("SYS");
}

// Chooses the system language if the slot offers it, then English, then French, then the first one
// offered. With another system language, a slot offering German and French gives French. The
// slot's own selection is neither read nor changed.
uint32_t oPickLanguage(const oSStringRef& a_sSlot)
{
    const uint32_t uSystem = oGetSystemLanguageSelection();
    const oSLanguageSlot* pSlot = oFindLanguage(a_sSlot);
    if (!pSlot || pSlot->m_auAvailable.IsEmpty())
        return oELanguage_EN;
    if (Offers(*pSlot, uSystem))
        return uSystem;
    if (Offers(*pSlot, oELanguage_EN))
        return oELanguage_EN;
    if (Offers(*pSlot, oELanguage_FR))
        return oELanguage_FR;
    return pSlot->m_auAvailable[0];
}

void oAddLanguageListener(const oSStringRef& a_sSlot, const oSLanguageListener& a_rListener)
{
    if (oSLanguageSlot* pSlot = oFindLanguage(a_sSlot))
        pSlot->m_aListeners.Add(a_rListener);
}

void oRemoveLanguageListener(const oSStringRef& a_sSlot, const oSLanguageListener& a_rListener)
{
    if (oSLanguageSlot* pSlot = oFindLanguage(a_sSlot))
        pSlot->m_aListeners.Remove(a_rListener);
}

bool oHasLanguageSlot(const oSStringRef& a_sSlot)
{
    return FindIndex(a_sSlot) >= 0;
}

// The first language of the list becomes the selection; an empty list selects kNoLanguage.
void oRegisterGameLanguageSlot(const oCTVector<uint32_t>& a_rauAvailable)
{
    const uint32_t uFirst = a_rauAvailable.IsEmpty() ? kNoLanguage : a_rauAvailable[0];
    oRegisterLanguageSlot("GAM", a_rauAvailable.Data(), a_rauAvailable.Count(), uFirst);
}

// The reference points into the slot, so it follows later changes and ends when "GAM" is
// unregistered. Without that slot it refers to a static empty list.
const oCTVector<uint32_t>& oGetGameLanguages()
{
    static const oCTVector<uint32_t> s_auNone;
    const oSLanguageSlot* pSlot = oFindLanguage("GAM");
    return pSlot ? pSlot->m_auAvailable : s_auNone;
}

namespace
{
oCTVector<uint32_t>& OfferedLanguages()
{
    static oCTVector<uint32_t> s_auOffered;
    return s_auOffered;
}
int32_t s_iPlatformLanguageMode = 0;
} // namespace

// Keeps the list free of duplicates and of values from kNoLanguage up. This list is separate from
// what each slot offers.
void oAddOfferedLanguage(uint32_t a_uLanguage)
{
    oCTVector<uint32_t>& rOffered = OfferedLanguages();
    if (a_uLanguage < kNoLanguage && !rOffered.Find(a_uLanguage))
        rOffered.Add(a_uLanguage);
}

const oCTVector<uint32_t>& oGetOfferedLanguages()
{
    return OfferedLanguages();
}

void oClearOfferedLanguages()
{
    OfferedLanguages().Clear();
}

void oSetPlatformLanguageMode(int32_t a_iMode)
{
    s_iPlatformLanguageMode = a_iMode;
}

int32_t oGetPlatformLanguageMode()
{
    return s_iPlatformLanguageMode;
}

uint32_t oGetLanguageSlotCount()
{
    return uint32_t(Slots().size());
}

// Positions shift when a slot is unregistered, so they should not be kept across such a call. A
// position past the end gives null.
oSLanguageSlot* oGetLanguageSlotAt(uint32_t a_uPosition)
{
    return a_uPosition < Slots().size() ? Slots()[a_uPosition].get() : nullptr;
}

int32_t oFindLanguageSlotPosition(const oSStringRef& a_sName)
{
    return FindIndex(a_sName);
}

// A language of kNoLanguage or above stands for the current "SYS" selection. A new slot starts
// with no offered languages; an existing one keeps its list and listeners and changes its
// selection without telling them.
oSLanguageSlot* oAddLanguageSlot(const oSStringRef& a_sName, uint32_t a_uLanguage)
{
    const uint32_t uLanguage = a_uLanguage < kNoLanguage ? a_uLanguage : oGetSystemLanguageSelection();
    oSLanguageSlot* pSlot = oFindLanguage(a_sName);
    if (!pSlot)
        return oRegisterLanguageSlot(a_sName, nullptr, 0, uLanguage);
    pSlot->m_uSelected = uLanguage;
    return pSlot;
}

bool oHasAvailableLanguage(const oSStringRef& a_sSlot, uint32_t a_uLanguage)
{
    const oSLanguageSlot* pSlot = oFindLanguage(a_sSlot);
    return pSlot && Offers(*pSlot, a_uLanguage);
}

// Ignores an unknown slot, an invalid language and one already offered, so repeated calls add no
// duplicates.
void oAddAvailableLanguage(const oSStringRef& a_sSlot, uint32_t a_uLanguage)
{
    oSLanguageSlot* pSlot = oFindLanguage(a_sSlot);
    if (pSlot && a_uLanguage < kNoLanguage && !Offers(*pSlot, a_uLanguage))
        pSlot->m_auAvailable.Add(a_uLanguage);
}

// Empty when "SYS" is not registered or has no valid selection, so oGetLanguageCode is asked only
// for numbers below kNoLanguage.
oSStringRef oGetSystemLanguageCode()
{
    const uint32_t uLanguage = oGetSystemLanguageSelection();
    return uLanguage < kNoLanguage ? oGetLanguageCode(uLanguage) : oSStringRef("");
}

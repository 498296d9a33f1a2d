#include "Kernel/Text/oSLanguageSlot.h"

#include "Kernel/Process/oSCommandLine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "TestHelpers.h"

namespace
{
struct oSCall
{
    std::string m_sSlot;
    uint32_t m_uOld;
    uint32_t m_uNew;
    int m_iListener;
    bool operator==(const oSCall&) const = default;
};
std::vector<oSCall> g_aCalls;

void Record(void* a_pObject, const oSStringRef& a_sSlot, uint32_t a_uOld, uint32_t a_uNew)
{
    g_aCalls.push_back({std::string(a_sSlot.GetText(), a_sSlot.Length()), a_uOld, a_uNew,
                        *static_cast<int*>(a_pObject)});
}

// Slots registered by a test are removed again.
class oSLanguageSlotTest : public ::testing::Test
{
protected:
    void SetUp() override { g_aCalls.clear(); }
    void TearDown() override
    {
        for (const char* pcName : {"SYS", "GAM", "TST"})
            oUnregisterLanguageSlot(pcName);
    }
    void Offer(const char* a_pcSlot, std::vector<uint32_t> a_auLanguages, uint32_t a_uSelected)
    {
        oRegisterLanguageSlot(a_pcSlot, a_auLanguages.data(), uint32_t(a_auLanguages.size()), a_uSelected);
    }
};

TEST_F(oSLanguageSlotTest, ListenersHearChangesOnly)
{
    Offer("TST", {0, 1, 2}, 0);
    int iFirst = 1;
    int iSecond = 2;
    oAddLanguageListener("TST", {&iFirst, &Record});
    oAddLanguageListener("TST", {&iSecond, &Record});
    oSetLanguage("TST", 0); // already selected: nobody is called
    EXPECT_TRUE(g_aCalls.empty());
    oSetLanguage("TST", 2);
    EXPECT_EQ(g_aCalls, (std::vector<oSCall>{{"TST", 0, 2, 1}, {"TST", 0, 2, 2}}));
    EXPECT_EQ(oGetLanguageSlotSelection("TST"), 2u);
    oRemoveLanguageListener("TST", {&iFirst, &Record});
    g_aCalls.clear();
    oSetLanguage("TST", 1);
    EXPECT_EQ(g_aCalls, (std::vector<oSCall>{{"TST", 2, 1, 2}}));
    oSetLanguage("NONE", 1); // unknown slot: nothing
}

void RemoveSelf(void* a_pObject, const oSStringRef&, uint32_t, uint32_t)
{
    ++*static_cast<int*>(a_pObject);
    oRemoveLanguageListener("TST", {a_pObject, &RemoveSelf});
}

TEST_F(oSLanguageSlotTest, ListenerMayRemoveItselfWhileCalled)
{
    Offer("TST", {0, 1}, 0);
    int iCalls = 0;
    int iOther = 7;
    oAddLanguageListener("TST", {&iCalls, &RemoveSelf});
    oAddLanguageListener("TST", {&iOther, &Record});
    oSetLanguage("TST", 1);
    EXPECT_EQ(iCalls, 1);
    EXPECT_EQ(oFindLanguage("TST")->m_aListeners.Size(), 1u);
    EXPECT_EQ(g_aCalls, (std::vector<oSCall>{{"TST", 0, 1, 7}})); // the next one is not skipped
}

// What the second of four listeners does while it is told, once.
enum class oEChange
{
    Nothing,
    RemoveSelf,
    RemoveEarlier,
    RemoveNext,
    AddOne,
    RebuildInPlace,
    Destroy,
};
struct oSChangeCase
{
    oEChange m_eChange;
    std::vector<int> m_aiFirst;  // listeners told of the change, in order
    std::vector<int> m_aiSecond; // then of the next change
};
int g_aiListener[5] = {1, 2, 3, 4, 5};
oEChange g_eChange = oEChange::Nothing;

void Change(void* a_pObject, const oSStringRef& a_sSlot, uint32_t a_uOld, uint32_t a_uNew)
{
    Record(a_pObject, a_sSlot, a_uOld, a_uNew);
    const oEChange eChange = g_eChange;
    g_eChange = oEChange::Nothing;
    switch (eChange)
    {
    case oEChange::Nothing:
        break;
    case oEChange::RemoveSelf:
        oRemoveLanguageListener("TST", {&g_aiListener[1], &Change});
        break;
    case oEChange::RemoveEarlier:
        oRemoveLanguageListener("TST", {&g_aiListener[0], &Record});
        break;
    case oEChange::RemoveNext:
        oRemoveLanguageListener("TST", {&g_aiListener[2], &Record});
        break;
    case oEChange::AddOne:
        oAddLanguageListener("TST", {&g_aiListener[4], &Record});
        break;
    case oEChange::RebuildInPlace:
    case oEChange::Destroy:
        oUnregisterLanguageSlot("TST");
        if (eChange == oEChange::RebuildInPlace)
        {
            const uint32_t auLanguages[] = {0, 1, 2};
            oRegisterLanguageSlot("TST", auLanguages, 3, 1);
            for (int u = 0; u < 4; ++u)
                oAddLanguageListener("TST", {&g_aiListener[u], &Record});
        }
        break;
    }
}

TEST_F(oSLanguageSlotTest, ListenersChangingTheSlotWhileTold)
{
    const oSChangeCase aCases[] = {
        {oEChange::Nothing, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {oEChange::RemoveSelf, {1, 2, 3, 4}, {1, 3, 4}},
        {oEChange::RemoveEarlier, {1, 2, 3, 4}, {2, 3, 4}},
        {oEChange::RemoveNext, {1, 2, 4}, {1, 2, 4}},
        {oEChange::AddOne, {1, 2, 3, 4}, {1, 2, 3, 4, 5}},
        // The slot registered again is another one: its listeners are not
        // told of a change made to the old slot.
        {oEChange::RebuildInPlace, {1, 2}, {1, 2, 3, 4}},
        {oEChange::Destroy, {1, 2}, {}},
    };
    for (const oSChangeCase& rCase : aCases)
    {
        SCOPED_TRACE(int(rCase.m_eChange));
        oUnregisterLanguageSlot("TST");
        Offer("TST", {0, 1, 2}, 0);
        oAddLanguageListener("TST", {&g_aiListener[0], &Record});
        oAddLanguageListener("TST", {&g_aiListener[1], &Change});
        for (int u = 2; u < 4; ++u)
            oAddLanguageListener("TST", {&g_aiListener[u], &Record});
        g_eChange = rCase.m_eChange;
        std::vector<int> aiTold;
        g_aCalls.clear();
        oSetLanguage("TST", 2);
        for (const oSCall& rCall : g_aCalls)
            aiTold.push_back(rCall.m_iListener);
        EXPECT_EQ(aiTold, rCase.m_aiFirst);
        aiTold.clear();
        g_aCalls.clear();
        oSetLanguage("TST", oGetLanguageSlotSelection("TST") == 0 ? 1 : 0);
        for (const oSCall& rCall : g_aCalls)
            aiTold.push_back(rCall.m_iListener);
        EXPECT_EQ(aiTold, rCase.m_aiSecond);
    }
}

TEST_F(oSLanguageSlotTest, UnknownSlotsSelectNoLanguage)
{
    EXPECT_EQ(oGetLanguageSlotSelection("NOPE"), kNoLanguage);
    EXPECT_EQ(oGetSystemLanguageSelection(), kNoLanguage);
    EXPECT_FALSE(oHasLanguageSlot("NOPE"));
    EXPECT_EQ(oFindLanguage("NOPE"), nullptr);
    Offer("TST", {3}, 3);
    EXPECT_TRUE(oHasLanguageSlot("TST"));
    EXPECT_FALSE(oHasLanguageSlot("tst")); // exact comparison
}

TEST_F(oSLanguageSlotTest, PickLanguageOrder)
{
    Offer("SYS", {0, 1, 2, 3, 4}, 2);
    Offer("TST", {1, 2}, 1);
    EXPECT_EQ(oPickLanguage("TST"), 2u); // the system's German
    oSetLanguage("SYS", 3);
    EXPECT_EQ(oPickLanguage("TST"), 1u); // Spanish not offered: French
    Offer("TST", {2, 4}, 2);
    EXPECT_EQ(oPickLanguage("TST"), 2u); // neither: the first offered
    Offer("TST", {4, 0}, 4);
    EXPECT_EQ(oPickLanguage("TST"), 0u); // English
    Offer("TST", {}, kNoLanguage);
    EXPECT_EQ(oPickLanguage("TST"), 0u); // nothing offered
    oUnregisterLanguageSlot("SYS");
    Offer("TST", {4, 1}, 4);
    EXPECT_EQ(oPickLanguage("TST"), 1u); // no system slot
}

TEST_F(oSLanguageSlotTest, GameSlotSelectsItsFirstLanguage)
{
    EXPECT_TRUE(oGetGameLanguages().IsEmpty());
    oCTVector<uint32_t> auLanguages;
    auLanguages.Add(1);
    auLanguages.Add(0);
    oRegisterGameLanguageSlot(auLanguages);
    EXPECT_EQ(oGetLanguageSlotSelection("GAM"), 1u);
    ASSERT_EQ(oGetGameLanguages().Count(), 2u);
    EXPECT_EQ(oGetGameLanguages()[1], 0u);
}

TEST_F(oSLanguageSlotTest, SystemLanguageFromTheLocaleEnvironment)
{
    struct oSCase
    {
        const char* m_pcLcAll;
        const char* m_pcLcMessages;
        const char* m_pcLang;
        uint32_t m_uExpected;
    };
    const oSCase aCases[] = {
        {"fr_FR.UTF-8", "de_DE", "es_ES", 1},
        {"", "de_DE.UTF-8", "es_ES", 2},
        {nullptr, nullptr, "pt_BR.UTF-8", 23},
        {nullptr, nullptr, "pt_PT", 5},
        {nullptr, nullptr, "zh_TW.UTF-8", 21},
        {nullptr, nullptr, "zh_CN", 20},
        {nullptr, nullptr, "nb_NO", 7},
        {nullptr, nullptr, "C", kNoLanguage},
        {nullptr, nullptr, "C.UTF-8", kNoLanguage},
        {nullptr, nullptr, "eo", kNoLanguage},
        {nullptr, nullptr, "ja", 19},
        {nullptr, nullptr, nullptr, kNoLanguage},
    };
    const char* apcNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::string asSaved[3];
    bool abHad[3];
    for (int i = 0; i < 3; ++i)
    {
        const char* pc = std::getenv(apcNames[i]);
        abHad[i] = pc != nullptr;
        asSaved[i] = pc ? pc : "";
    }
    for (const oSCase& rCase : aCases)
    {
        const char* apcValues[] = {rCase.m_pcLcAll, rCase.m_pcLcMessages, rCase.m_pcLang};
        for (int i = 0; i < 3; ++i)
        {
            if (apcValues[i])
                setenv(apcNames[i], apcValues[i], 1);
            else
                unsetenv(apcNames[i]);
        }
        EXPECT_EQ(oGetSystemLanguage(), rCase.m_uExpected) << (rCase.m_pcLang ? rCase.m_pcLang : "-");
    }
    setenv("LANG", "it_IT.UTF-8", 1);
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    oRegisterSystemLanguageSlot();
    EXPECT_EQ(oGetSystemLanguageSelection(), 4u);
    EXPECT_EQ(oFindLanguage("SYS")->m_auAvailable.Count(), kLanguageCount);
    for (int i = 0; i < 3; ++i)
    {
        if (abHad[i])
            setenv(apcNames[i], asSaved[i].c_str(), 1);
        else
            unsetenv(apcNames[i]);
    }
}
const char* g_pcPlatformLanguage = nullptr;
const char* PlatformLanguage()
{
    return g_pcPlatformLanguage;
}

TEST_F(oSLanguageSlotTest, DetectLanguageTriesTheSwitchThePlatformThenTheLocale)
{
    struct oSCase
    {
        const char* m_pcArgument; // the second argument, null for none
        const char* m_pcPlatform; // the platform's answer; "-" for no callback
        const char* m_pcLang;
        uint32_t m_uExpected;
    };
    const oSCase aCases[] = {
        {"-loc=fr", "german", "es_ES", 1},
        {"-loc:PT-BR", "-", "es_ES", 23},
        {"-loc=xx", "german", "es_ES", 2},  // unknown code: the platform
        {"-loc=", "german", "es_ES", 2},
        {"-loc", "german", "es_ES", 2},
        {nullptr, "klingon", "es_ES", 3},   // not a platform name: the locale
        {nullptr, nullptr, "es_ES", 3},     // the platform has none
        {nullptr, "-", "ja_JP.UTF-8", 19},
        {nullptr, "-", "C", 0},             // nothing known: English
        {"-locale=fr", "-", "C", 0},        // "le=fr" after the separator: no code
    };
    const char* pcSavedLang = std::getenv("LANG");
    const std::string sSavedLang = pcSavedLang ? pcSavedLang : "";
    const char* pcSavedAll = std::getenv("LC_ALL");
    const std::string sSavedAll = pcSavedAll ? pcSavedAll : "";
    const char* pcSavedMessages = std::getenv("LC_MESSAGES");
    const std::string sSavedMessages = pcSavedMessages ? pcSavedMessages : "";
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    const oSCommandLine* pSaved = oGetCommandLine();
    for (const oSCase& rCase : aCases)
    {
        const char* apcArgs[] = {"game", rCase.m_pcArgument};
        oSCommandLine oLine;
        oLine.Set(rCase.m_pcArgument ? 2 : 1, apcArgs);
        oSetCommandLine(&oLine);
        const bool bCallback = std::string(rCase.m_pcPlatform ? rCase.m_pcPlatform : "") != "-";
        g_pcPlatformLanguage = rCase.m_pcPlatform;
        oSetPlatformLanguageCallback(bCallback ? &PlatformLanguage : nullptr);
        setenv("LANG", rCase.m_pcLang, 1);
        EXPECT_EQ(oDetectLanguage(), rCase.m_uExpected) << (rCase.m_pcArgument ? rCase.m_pcArgument : "-") << " "
                                                        << rCase.m_pcLang;
    }
    oSetPlatformLanguageCallback(nullptr);
    oSetCommandLine(pSaved);
    for (const auto& [pcName, pcHad, sValue] :
         {std::tuple{"LANG", pcSavedLang, sSavedLang}, std::tuple{"LC_ALL", pcSavedAll, sSavedAll},
          std::tuple{"LC_MESSAGES", pcSavedMessages, sSavedMessages}})
    {
        if (pcHad)
            setenv(pcName, sValue.c_str(), 1);
        else
            unsetenv(pcName);
    }
}

TEST_F(oSLanguageSlotTest, SlotsByPositionAndTheirOffers)
{
    Offer("SYS", {0, 1, 2}, 2);
    EXPECT_EQ(oAddLanguageSlot("TST", kNoLanguage)->m_uSelected, 2u); // none takes the system's
    EXPECT_EQ(oGetLanguageSlotCount(), 2u);
    EXPECT_EQ(oFindLanguageSlotPosition("TST"), 1);
    EXPECT_EQ(oFindLanguageSlotPosition("GAM"), -1);
    EXPECT_EQ(oGetLanguageSlotAt(1), oFindLanguage("TST"));
    EXPECT_EQ(oGetLanguageSlotAt(2), nullptr);
    EXPECT_FALSE(oHasAvailableLanguage("TST", 4));
    oAddAvailableLanguage("TST", 4);
    oAddAvailableLanguage("TST", 4);
    oAddAvailableLanguage("TST", kNoLanguage);
    EXPECT_TRUE(oHasAvailableLanguage("TST", 4));
    EXPECT_EQ(oFindLanguage("TST")->m_auAvailable.Count(), 1u);
    EXPECT_FALSE(oHasAvailableLanguage("GAM", 4));
    EXPECT_EQ(Text(oGetSystemLanguageCode()), "DE");
    oSetLanguage("SYS", kNoLanguage);
    EXPECT_EQ(Text(oGetSystemLanguageCode()), "");
    EXPECT_EQ(oAddLanguageSlot("TST", 7)->m_auAvailable.Count(), 1u); // an existing slot keeps its offer
    EXPECT_EQ(oGetLanguageSlotSelection("TST"), 7u);
}
} // namespace

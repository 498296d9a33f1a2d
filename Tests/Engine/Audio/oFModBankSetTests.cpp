#include "oFModEventTestTree.h"

#include "Engine/Audio/oCFModEventCooker.h"
#include "Common/Files/oFileSystem.h"
#include "Kernel/Diagnostics/oRunFault.h"

#include <chrono>
#include <filesystem>

namespace
{
// A bank of one looping 2D event at a_pPath, tone file a_pTone.
oSAudioBank oBankSetTestBank(const char* a_pPath, uint32_t a_uId, const char* a_pTone, bool a_b3d = false)
{
    oSAudioBank o;
    o.m_asBuses = {"bus:/SFX"};
    o.m_aEvents.push_back(oTestBankEvent(a_pPath, a_uId, a_pTone, a_b3d));
    o.m_aEvents.back().m_sBus = "bus:/SFX";
    return o;
}

// Two sets, "A.bankset" (event "a/one", id 1) and "B.bankset" ("b/two",
// id 2), each of one bank playing a one-second tone; the root mounted.
void oBankSetTestWriteTwoSets(oSFModEventTestTree& a_rTree)
{
    a_rTree.WriteTone("Audio/tone.wav", 440.0f, 1.0f);
    a_rTree.WriteBank("Audio/A.bank", oBankSetTestBank("a/one", 1, "tone.wav"));
    a_rTree.WriteBank("Audio/B.bank", oBankSetTestBank("b/two", 2, "tone.wav"));
    a_rTree.WriteBankSet("Audio/A.bankset", {"B=A.bank"});
    a_rTree.WriteBankSet("Audio/B.bankset", {"B=B.bank"});
    a_rTree.Mount();
}

struct oSBankSetCalls
{
    static inline int s_iLoaded = 0;
    static inline int s_iUnloaded = 0;
    static void OnLoaded(void*, oCFModEventProject*) { ++s_iLoaded; }
    static void OnUnloaded(void*, oCFModEventProject*) { ++s_iUnloaded; }
    oSBankSetCalls()
    {
        s_iLoaded = s_iUnloaded = 0;
        oCFModEventProject::GetLoadedList().Add({nullptr, &OnLoaded});
        oCFModEventProject::GetUnloadList().Add({nullptr, &OnUnloaded});
    }
    ~oSBankSetCalls()
    {
        oCFModEventProject::GetLoadedList().Clear();
        oCFModEventProject::GetUnloadList().Clear();
    }
};

std::vector<std::string> oBankSetTestBankPaths(const oCFModEventProject& a_rProject)
{
    std::vector<std::string> v;
    for (uint32_t i = 0; i < a_rProject.GetBanks().Count(); ++i)
    {
        const std::string& s = a_rProject.GetBanks()[i]->GetPathText();
        v.push_back(s.substr(s.find("/Audio/") + 7));
    }
    return v;
}
} // namespace

TEST(FModBankSet, ReaderLoadsBanksSymbolsAndRefusesBadLines)
{
    struct oSCase
    {
        const char* m_pName;
        const char* m_pFirst;
        std::vector<std::string> m_vLines;
        bool m_bRead;
        std::vector<std::string> m_vBanks; // under "Audio/"
        const char* m_pSymbol, *m_pBare, *m_pPrefix, *m_pSuffix;
    };
    const oSCase aCases[] = {
        // The first line must match exactly.
        {"space", "[BANKSET] ", {"B=Main.bank"}, false, {}, "", "", "", ""},
        {"plain", "[BANKSET]", {"B=Main.bank", "; comment", "L=ignored"}, true, {"Main.bank"}, "", "", "", ""},
        // "[LOC]" is the current language's code (1: "FR"), both separators work.
        {"loc", "[BANKSET]", {"B=Sub/Dir/[LOC]/Voice.bank"}, true, {"Sub/Dir/FR/Voice.bank"}, "", "", "", ""},
        {"platform", "[BANKSET]", {"B=[PLATFORM]\\\\Main.bank"}, true, {"Win32/Main.bank"}, "", "", "", ""},
        {"symbol", "[BANKSET]", {"LOCSYMBOL=EN", "LOCSYMBOL=_LOC_"}, true, {}, "_LOC_", "LOC", "_", "_"},
        // A failing bank is skipped; the others load.
        {"failing", "[BANKSET]", {"B=Missing.bank", "B=Broken.bank", "B=Main.bank"}, true, {"Main.bank"}, "", "", "", ""},
        // A bank outside the resource root is refused, even when it exists.
        {"escape", "[BANKSET]", {"B=../../Outside.bank", "B=../Audio/Main.bank"}, true, {"Main.bank"}, "", "", "", ""},
    };
    for (const oSCase& r : aCases)
    {
        oSFModEventTestTree oTree(r.m_pName, 1);
        oTree.WriteTone("Audio/tone.wav", 440.0f, 0.1f);
        oTree.WriteBank("Audio/Main.bank", oBankSetTestBank("main", 1, "tone.wav"));
        oTree.WriteTone("Audio/Sub/Dir/FR/tone.wav", 440.0f, 0.1f);
        oTree.WriteBank("Audio/Sub/Dir/FR/Voice.bank", oBankSetTestBank("voice", 2, "tone.wav"));
        oTree.WriteTone("Audio/Win32/tone.wav", 440.0f, 0.1f);
        oTree.WriteBank("Audio/Win32/Main.bank", oBankSetTestBank("win", 3, "tone.wav"));
        oTree.WriteFile("Audio/Broken.bank", "bank 1\nnonsense\n");
        // Beside the root, reachable only by climbing out of it.
        const std::string sOutside = oTree.Native("../Outside.bank");
        oSAudioBank oOutside;
        oOutside.m_asBuses = {"bus:/OUTSIDE"};
        std::ofstream(sOutside) << oWriteAudioBank(oOutside);
        oTree.WriteBankSet("Audio/Test.bankset", r.m_vLines, r.m_pFirst);
        oTree.Mount();
        oCTResourceRef<oCFModEventProject> rSet;
        oCFModEventProject* pSet = oTree.Resolve(rSet, "Test.bankset");
        ASSERT_NE(pSet, nullptr) << r.m_pName;
        EXPECT_EQ(pSet->m_uLoaded != 0 && !pSet->m_bDefaultContent, r.m_bRead) << r.m_pName;
        oSBankSetCalls oCalls;
        EXPECT_EQ(oBankSetTestBankPaths(*pSet), r.m_vBanks) << r.m_pName;
        EXPECT_STREQ(pSet->GetLocSymbol().GetText(), r.m_pSymbol) << r.m_pName;
        EXPECT_STREQ(pSet->GetBareSymbol().GetText(), r.m_pBare) << r.m_pName;
        EXPECT_STREQ(pSet->GetSymbolPrefix().GetText(), r.m_pPrefix) << r.m_pName;
        EXPECT_STREQ(pSet->GetSymbolSuffix().GetText(), r.m_pSuffix) << r.m_pName;
        EXPECT_EQ(pSet->GetBuses().Count(), r.m_vBanks.size()) << r.m_pName;
        // Unloading tells the unload list; reading again tells the loaded
        // list, whatever the outcome.
        EXPECT_TRUE(pSet->Unload());
        EXPECT_EQ(pSet->GetBanks().Count(), 0u);
        EXPECT_EQ(oCalls.s_iUnloaded, 1);
        EXPECT_EQ(pSet->ReadFile(oCString(oTree.Native("Audio/Test.bankset").c_str())),
                  r.m_bRead ? oCFModEventProject::oERead::Read : oCFModEventProject::oERead::NotRead);
        EXPECT_EQ(oCalls.s_iLoaded, 1);
        EXPECT_EQ(oBankSetTestBankPaths(*pSet), r.m_vBanks) << r.m_pName;
        rSet.ReleaseResource();
        std::remove(sOutside.c_str());
    }
}

// A bank the set names that is not in the root or does not load, and a set
// that names no bank, are said with their files through the run's fault
// report: the run ends with its fault code, the other banks load.
TEST(FModBankSet, ABankThatDoesNotLoadIsSaidWithItsFileAndFailsTheRun)
{
    struct oSCase
    {
        const char* m_pName;
        std::vector<std::string> m_vLines;
        std::vector<std::string> m_vSaid; // empty: nothing said, exit code 0
    };
    const oSCase aCases[] = {
        {"whole", {"B=Main.bank"}, {}},
        {"missing", {"B=Missing.bank", "B=Main.bank"},
         {"Audio: the sound bank \"Missing.bank\" of the bank set ", "Test.bankset is not in the resource root; its "
                                                                     "sounds are not played"}},
        // Named with its language put in (1: "FR").
        {"missing in a language", {"B=[LOC]/Missing.bank", "B=Main.bank"},
         {"Audio: the sound bank \"FR\\Missing.bank\" of the bank set "}},
        {"broken", {"B=Broken.bank", "B=Main.bank"},
         {"Audio\\Broken.bank is damaged (line 2: unknown statement); its sounds are not played"}},
        {"a folder", {"B=Folder.bank"}, {"Audio\\Folder.bank is a folder; its sounds are not played"}},
        {"no bank", {"; a comment"}, {"Test.bankset names no bank; none of its sounds is played"}},
        // Bytes that are not UTF-8 text (inverted ASCII), even in a comment:
        // the line is skipped, the others read.
        {"not UTF-8 text", {"; \x9E\x8C\x9A", "B=Main.bank"},
         {"Test.bankset is damaged (line 2: a line that is not UTF-8 text); the line is skipped"}},
    };
    for (const oSCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pName);
        oSFModEventTestTree oTree("said", 1);
        oTree.WriteTone("Audio/tone.wav", 440.0f, 0.1f);
        oTree.WriteBank("Audio/Main.bank", oBankSetTestBank("main", 1, "tone.wav"));
        oTree.WriteFile("Audio/Broken.bank", "bank 1\nnonsense\n");
        std::filesystem::create_directories(oTree.Native("Audio/Folder.bank"));
        oTree.WriteBankSet("Audio/Test.bankset", r.m_vLines);
        oTree.Mount();
        oClearRunExitCode();
        testing::internal::CaptureStderr();
        oCTResourceRef<oCFModEventProject> rSet;
        oCFModEventProject* pSet = oTree.Resolve(rSet, "Test.bankset");
        const std::string sSaid = testing::internal::GetCapturedStderr();
        ASSERT_NE(pSet, nullptr);
        EXPECT_EQ(oGetRunExitCode(), r.m_vSaid.empty() ? 0 : oRunFaultExitCode) << sSaid;
        for (const std::string& rPart : r.m_vSaid)
            EXPECT_NE(sSaid.find(rPart), std::string::npos) << rPart << "\n" << sSaid;
        if (r.m_vSaid.empty())
            EXPECT_EQ(sSaid.find("Audio: "), std::string::npos) << sSaid;
        rSet.ReleaseResource();
        oClearRunExitCode();
    }
}

// An event whose bank set the root does not hold (gone, or a folder in its
// place, which the archives do not list) plays nothing: that is said once,
// with the set, through the run's fault report; a set the root holds is not.
TEST(FModBankSet, ASetTheRootDoesNotHoldIsSaidOnce)
{
    struct oSCase
    {
        const char* m_pName;
        const char* m_pSet;
        const char* m_pSaid; // null: nothing said
    };
    const oSCase aCases[] = {
        {"held", "Test.bankset", nullptr},
        {"gone", "Gone.bankset", "Gone.bankset is not in the resource root; none of its sounds is played"},
        {"a folder", "Folder.bankset", "Folder.bankset is not in the resource root; none of its sounds is played"},
    };
    for (const oSCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pName);
        oSFModEventTestTree oTree("absent", 1);
        oTree.WriteTone("Audio/tone.wav", 440.0f, 0.1f);
        oTree.WriteBank("Audio/Main.bank", oBankSetTestBank("main", 1, "tone.wav"));
        oTree.WriteBankSet("Audio/Test.bankset", {"B=Main.bank"});
        std::filesystem::create_directories(oTree.Native("Audio/Folder.bankset"));
        oTree.Mount();
        oClearRunExitCode();
        testing::internal::CaptureStderr();
        oCFModEvent aEvents[2];
        for (oCFModEvent& rEvent : aEvents)
        {
            rEvent.SetProject(oCResourceRef(oSStringRef("Audio"), oSStringRef(r.m_pSet), nullptr));
            rEvent.SetId(oTestEventId(1));
            rEvent.Load();
        }
        const std::string sSaid = testing::internal::GetCapturedStderr();
        EXPECT_EQ(oGetRunExitCode(), r.m_pSaid ? oRunFaultExitCode : 0) << sSaid;
        if (r.m_pSaid)
        {
            const std::size_t uAt = sSaid.find(r.m_pSaid);
            EXPECT_NE(uAt, std::string::npos) << sSaid;
            EXPECT_NE(sSaid.find("Audio: the bank set "), std::string::npos) << sSaid;
            EXPECT_EQ(sSaid.find(r.m_pSaid, uAt + 1), std::string::npos) << "said once\n" << sSaid;
        }
        else
            EXPECT_EQ(sSaid.find("Audio: "), std::string::npos) << sSaid;
        for (oCFModEvent& rEvent : aEvents)
            rEvent.Unload();
        oClearRunExitCode();
    }
}

TEST(FModBankSet, ReaderWithoutStudioSystemFailsAndStillReports)
{
    oSFModEventTestTree oTree("nostudio", -1, false);
    oTree.WriteTone("Audio/tone.wav", 440.0f, 0.1f);
    oTree.WriteBank("Audio/Main.bank", oBankSetTestBank("main", 1, "tone.wav"));
    oTree.WriteBankSet("Audio/Test.bankset", {"B=Main.bank"});
    oTree.Mount();
    oCTResourceRef<oCFModEventProject> rSet;
    oCFModEventProject* pSet = oTree.Resolve(rSet, "Test.bankset");
    ASSERT_NE(pSet, nullptr);
    EXPECT_EQ(oGetFModStudioSystem(), nullptr);
    EXPECT_TRUE(pSet->m_bDefaultContent);
    oSBankSetCalls oCalls;
    EXPECT_EQ(pSet->ReadFile(oCString(oTree.Native("Audio/Test.bankset").c_str())), oCFModEventProject::oERead::NotRead);
    EXPECT_EQ(oCalls.s_iLoaded, 1);
    EXPECT_EQ(pSet->GetBanks().Count(), 0u);
    EXPECT_EQ(pSet->FindEvent("main"), nullptr);
}

TEST(FModBankSet, FindEventLocalisesWithFallbacks)
{
    struct oSCase
    {
        const char* m_pName;
        int32_t m_iLanguage;
        const char* m_pSymbol;
        const char* m_pPath;
        const char* m_pFound; // path found, "" for none
    };
    // Events: "vo/Line_EN_", "vo/Line_FR_", "vo/Line_LOC_", "vo/Only_EN_", "vo/Solo_LOC_", "sfx/boom".
    const oSCase aCases[] = {
        {"fr", 1, "_LOC_", "vo/Line_LOC_", "event:/vo/Line_FR_"},
        // No German line: English instead.
        {"de", 2, "_LOC_", "vo/Line_LOC_", "event:/vo/Line_EN_"},
        {"onlyen", 1, "_LOC_", "vo/Only_LOC_", "event:/vo/Only_EN_"},
        // Language 0 tries once, then the path as it stands.
        {"lang0", 0, "_LOC_", "vo/Only_LOC_", "event:/vo/Only_EN_"},
        {"lang0none", 0, "_LOC_", "vo/None_LOC_", ""},
        {"literal", 1, "_LOC_", "vo/Solo_LOC_", "event:/vo/Solo_LOC_"},
        {"lang0line", 0, "_LOC_", "vo/Line_LOC_", "event:/vo/Line_EN_"},
        // The current code equals the bare symbol: no attempt at all.
        {"bare", 1, "_FR_", "vo/Line_FR_", "event:/vo/Line_FR_"},
        // A symbol of "EN" with French active: French when there, else the "EN" path.
        {"enfr", 1, "_EN_", "vo/Line_EN_", "event:/vo/Line_FR_"},
        {"enonly", 1, "_EN_", "vo/Only_EN_", "event:/vo/Only_EN_"},
        // Prefix forms find the same event.
        {"bare-path", 1, "", "sfx/boom", "event:/sfx/boom"},
        {"prefixed", 1, "", "event:/sfx/boom", "event:/sfx/boom"},
        {"missing", 1, "", "sfx/none", ""},
    };
    for (const oSCase& r : aCases)
    {
        oSFModEventTestTree oTree(r.m_pName, r.m_iLanguage);
        oTree.WriteTone("Audio/tone.wav", 440.0f, 0.1f);
        oSAudioBank oBank;
        uint32_t uId = 1;
        for (const char* p : {"vo/Line_EN_", "vo/Line_FR_", "vo/Line_LOC_", "vo/Only_EN_", "vo/Solo_LOC_", "sfx/boom"})
            oBank.m_aEvents.push_back(oTestBankEvent(p, uId++, "tone.wav"));
        oTree.WriteBank("Audio/Main.bank", oBank);
        std::vector<std::string> vLines = {"B=Main.bank"};
        if (*r.m_pSymbol)
            vLines.push_back(std::string("LOCSYMBOL=") + r.m_pSymbol);
        oTree.WriteBankSet("Audio/Test.bankset", vLines);
        oTree.Mount();
        oCTResourceRef<oCFModEventProject> rSet;
        oCFModEventProject* pSet = oTree.Resolve(rSet, "Test.bankset");
        ASSERT_NE(pSet, nullptr);
        const oCAudioEventDescription* pFound = pSet->FindEvent(r.m_pPath);
        EXPECT_EQ(pFound ? pFound->GetDefinition().m_sPath : std::string(), r.m_pFound) << r.m_pName;
        // By identifier, a localised event is redirected the same way.
        if (*r.m_pFound && *r.m_pSymbol && std::string(r.m_pPath).find(r.m_pSymbol) != std::string::npos)
        {
            oCAudioEventDescription* pById = nullptr;
            oGetFModStudioSystem()->GetEvent((std::string("event:/") + r.m_pPath).c_str(), &pById);
            if (pById != nullptr)
            {
                oSAudioGuid oId;
                pById->GetId(&oId);
                EXPECT_EQ(pSet->FindEventById(oId), pFound) << r.m_pName;
            }
        }
        rSet.ReleaseResource();
    }
}

TEST(FModBankSet, LongLocalisedPathsTakeTheLongRoad)
{
    oSFModEventTestTree oTree("longpath", 1);
    oTree.WriteTone("Audio/tone.wav", 440.0f, 0.1f);
    const std::string sLong = "vo/" + std::string(600, 'x');
    oSAudioBank oBank;
    oBank.m_aEvents.push_back(oTestBankEvent((sLong + "_FR_").c_str(), 1, "tone.wav"));
    oBank.m_aEvents.push_back(oTestBankEvent("vo/a_FR_b_FR_", 2, "tone.wav"));
    oTree.WriteBank("Audio/Main.bank", oBank);
    oTree.WriteBankSet("Audio/Test.bankset", {"B=Main.bank", "LOCSYMBOL=_LOC_"});
    oTree.Mount();
    oCTResourceRef<oCFModEventProject> rSet;
    oCFModEventProject* pSet = oTree.Resolve(rSet, "Test.bankset");
    ASSERT_NE(pSet, nullptr);
    const oCAudioEventDescription* pLong = pSet->FindEvent((sLong + "_LOC_").c_str());
    ASSERT_NE(pLong, nullptr);
    EXPECT_EQ(pLong->GetDefinition().m_sPath, "event:/" + sLong + "_FR_");
    // Every occurrence of the symbol is replaced.
    const oCAudioEventDescription* pTwice = pSet->FindEvent("vo/a_LOC_b_LOC_");
    ASSERT_NE(pTwice, nullptr);
    EXPECT_EQ(pTwice->GetDefinition().m_sPath, "event:/vo/a_FR_b_FR_");
    EXPECT_EQ(pSet->FindLocalisedEvent("event:/vo/a_LOC_b_LOC_", "FR"), pTwice);
    EXPECT_EQ(pSet->FindEvent(std::string(700, 'y').c_str()), nullptr);
}

TEST(FModBankSet, UnloadingOneSetKeepsTheOthersBanks)
{
    oSFModEventTestTree oTree("twosets");
    oBankSetTestWriteTwoSets(oTree);
    oCTResourceRef<oCFModEventProject> rA, rB;
    oCFModEventProject* pA = oTree.Resolve(rA, "A.bankset");
    oCFModEventProject* pB = oTree.Resolve(rB, "B.bankset");
    ASSERT_TRUE(pA && pB);
    oCFModEvent oEvent;
    oEvent.SetProject(rB);
    oEvent.SetId(oTestEventId(2));
    oEvent.Load();
    ASSERT_NE(oEvent.GetDescription(), nullptr);
    // Lookups go to the whole studio system: B finds A's event until A goes.
    EXPECT_NE(pB->FindEvent("a/one"), nullptr);
    EXPECT_TRUE(pA->Unload());
    EXPECT_EQ(pA->FindEvent("a/one"), nullptr);
    EXPECT_EQ(pB->FindEvent("a/one"), nullptr);
    int32_t iBanks = 0;
    oGetFModStudioSystem()->GetBankCount(&iBanks);
    EXPECT_EQ(iBanks, 1);
    // The other set still plays its events.
    ASSERT_EQ(pB->FindEvent("b/two"), oEvent.GetDescription());
    oSFModEventInstance oHolder;
    ASSERT_TRUE(oEvent.Start(oHolder));
    EXPECT_GT(oFModTestPeak(oTree.Run(2)), 0.3f);
    oHolder.Stop(true);
    oEvent.Unload();
}

TEST(FModBankSet, PoolsKeepHoldersUntilTheyEndOrFailToStart)
{
    oSFModEventTestTree oTree("pools");
    oTree.WriteTone("Audio/tone.wav", 440.0f, 0.05f);
    oSAudioBank oBank = oBankSetTestBank("ui/click", 1, "tone.wav");
    oBank.m_aEvents[0].m_aSounds[0].m_bLoop = false;
    oTree.WriteBank("Audio/A.bank", oBank);
    oTree.WriteBankSet("Audio/A.bankset", {"B=A.bank"});
    oTree.Mount();
    oCTResourceRef<oCFModEventProject> rSet;
    oCFModEventProject* pSet = oTree.Resolve(rSet, "A.bankset");
    ASSERT_NE(pSet, nullptr);
    // An idle holder stays in its pool's list.
    oSFModEventInstance* pIdle = pSet->AcquirePooledInstance(0);
    ASSERT_NE(pIdle, nullptr);
    EXPECT_EQ(pSet->GetPool(0).m_lNodes.GetCount(), 1u);
    EXPECT_EQ(pSet->GetPool(1).m_lNodes.GetCount(), 0u);
    // A played holder leaves its pool when its instance ends.
    oCFModEvent oEvent;
    oEvent.SetProject(rSet);
    oEvent.SetId(oTestEventId(1));
    oEvent.Load();
    oSFModEventInstance* pPlayed = pSet->StartPooled(1, oEvent);
    ASSERT_NE(pPlayed, nullptr);
    EXPECT_EQ(pSet->GetPool(1).m_lNodes.GetCount(), 1u);
    oTree.Run(4);
    EXPECT_EQ(pSet->GetPool(1).m_lNodes.GetCount(), 0u);
    // A start that makes no instance gives its holder back at once: failed
    // presses never grow the pool.
    oCFModEvent oSilent;
    oSilent.SetProject(rSet);
    oSilent.SetId(oTestEventId(99));
    oSilent.Load();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pSet->StartPooled(0, oSilent), nullptr);
    EXPECT_EQ(pSet->GetPool(0).m_lNodes.GetCount(), 1u);
    // Unloading empties the pools.
    oSFModEventInstance* pLooping = pSet->StartPooled(0, oEvent);
    ASSERT_NE(pLooping, nullptr);
    EXPECT_TRUE(pSet->Unload());
    EXPECT_EQ(pSet->GetPool(0).m_lNodes.GetCount(), 0u);
    oSilent.Unload();
    oEvent.Unload();
}

// Emptying the pools gives back every holder that plays: the end each holder's
// listeners hear may give back or take holders of the same pool, or destroy
// the set. Holders A, B, C play in pool 0 (A first in the walk); A's
// listener acts once; every holder's listener notes its name.
namespace
{
enum class oEPoolEnd
{
    Nothing,
    GiveBackTheNext,
    TakeOne,
    GiveBackTheNextAndTakeOneInItsPlace,
    DestroyTheSet,
};

struct oSPoolScene
{
    oEPoolEnd m_eDo = oEPoolEnd::Nothing;
    bool m_bActed = false;
    std::string m_sHeard;
    oCFModEventProject* m_pSet = nullptr;
    oCFModEvent* m_pEvent = nullptr;
    oSFModEventInstance* m_apHolders[4] = {}; // A, B, C, then D once taken

    void Take(int a_i)
    {
        oSFModEventInstance* pHolder = m_pSet->AcquirePooledInstance(0);
        ASSERT_NE(pHolder, nullptr);
        ASSERT_TRUE(m_pEvent->Start(*pHolder));
        pHolder->AddListener({this, &Heard});
        m_apHolders[a_i] = pHolder;
    }
    static void Heard(void* a_pObject, oSFModEventInstance* a_pHolder, int32_t)
    {
        oSPoolScene& r = *static_cast<oSPoolScene*>(a_pObject);
        int i = 0;
        while (i < 4 && r.m_apHolders[i] != a_pHolder)
            ++i;
        r.m_sHeard += i < 4 ? char('A' + i) : '?';
        if (i != 0 || r.m_bActed)
            return;
        r.m_bActed = true;
        switch (r.m_eDo)
        {
        case oEPoolEnd::Nothing:
            break;
        case oEPoolEnd::GiveBackTheNext:
            r.m_apHolders[1]->Release();
            r.m_apHolders[1] = nullptr;
            break;
        case oEPoolEnd::TakeOne:
            r.Take(3);
            break;
        case oEPoolEnd::GiveBackTheNextAndTakeOneInItsPlace:
            // The pool's node allocator hands B's storage out again.
            r.m_apHolders[1]->Release();
            r.m_apHolders[1] = nullptr;
            r.Take(3);
            break;
        case oEPoolEnd::DestroyTheSet:
            delete r.m_pSet;
            r.m_pSet = nullptr;
            break;
        }
    }
};
} // namespace

TEST(FModBankSet, EmptyingThePoolsSurvivesWhatTheEndsListenersDo)
{
    oSFModEventTestTree oTree("poolends");
    oTree.WriteTone("Audio/tone.wav", 440.0f, 1.0f);
    oTree.WriteBank("Audio/A.bank", oBankSetTestBank("ui/loop", 1, "tone.wav"));
    oTree.WriteBankSet("Audio/A.bankset", {"B=A.bank"});
    oTree.Mount();
    oCTResourceRef<oCFModEventProject> rSet;
    ASSERT_NE(oTree.Resolve(rSet, "A.bankset"), nullptr);
    oCFModEvent oEvent;
    oEvent.SetProject(rSet);
    oEvent.SetId(oTestEventId(1));
    oEvent.Load();
    struct oSCase
    {
        const char* m_pName;
        oEPoolEnd m_eDo;
        const char* m_pHeard; // a holder taken meanwhile is freed without a word
    };
    const oSCase aCases[] = {
        {"nothing", oEPoolEnd::Nothing, "ABC"},
        {"give-back-the-next", oEPoolEnd::GiveBackTheNext, "ABC"},
        {"take-one", oEPoolEnd::TakeOne, "ABC"},
        {"give-back-the-next-and-take-one-in-its-place", oEPoolEnd::GiveBackTheNextAndTakeOneInItsPlace, "ABC"},
        {"destroy-the-set", oEPoolEnd::DestroyTheSet, "ABC"},
    };
    for (const oSCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pName);
        oSPoolScene oScene;
        oScene.m_eDo = r.m_eDo;
        oScene.m_pEvent = &oEvent;
        oScene.m_pSet = new oCFModEventProject();
        for (int i = 2; i >= 0; --i)
            oScene.Take(i);
        ASSERT_EQ(&oScene.m_pSet->GetPool(0).m_lNodes.GetFirst()->m_oHolder, oScene.m_apHolders[0]);
        EXPECT_EQ(oScene.m_pSet->Unload(), r.m_eDo != oEPoolEnd::DestroyTheSet);
        EXPECT_EQ(oScene.m_sHeard, r.m_pHeard);
        if (oScene.m_pSet != nullptr)
        {
            EXPECT_EQ(oScene.m_pSet->GetPool(0).m_lNodes.GetCount(), 0u);
            delete oScene.m_pSet;
        }
    }
    oEvent.Unload();
}

TEST(FModBankSet, IndicesNumberEveryEventOfEveryBank)
{
    oSFModEventTestTree oTree("indices");
    oTree.WriteTone("Audio/tone.wav", 440.0f, 0.05f);
    oSAudioBank oBank = oBankSetTestBank("a/one", 1, "tone.wav");
    oBank.m_aEvents.push_back(oTestBankEvent("a/two", 2, "tone.wav"));
    oTree.WriteBank("Audio/A.bank", oBank);
    oTree.WriteBank("Audio/B.bank", oBankSetTestBank("b/three", 3, "tone.wav"));
    oTree.WriteBankSet("Audio/A.bankset", {"B=A.bank", "B=B.bank"});
    oTree.Mount();
    oCTResourceRef<oCFModEventProject> rSet;
    oCFModEventProject* pSet = oTree.Resolve(rSet, "A.bankset");
    ASSERT_NE(pSet, nullptr);
    for (int32_t i = 0; i < 3; ++i)
    {
        oCAudioEventDescription* p = pSet->GetEventByIndex(i);
        ASSERT_NE(p, nullptr) << i;
        EXPECT_EQ(pSet->GetEventIndex(p), i);
    }
    EXPECT_STREQ(pSet->GetEventByIndex(2)->GetDefinition().m_sPath.c_str(), "event:/b/three");
    EXPECT_EQ(pSet->GetEventByIndex(3), nullptr);
    EXPECT_EQ(pSet->GetEventIndex(nullptr), -1);
}

TEST(FModBankSet, CookerTestsAndCopiesTheSetAndItsBanks)
{
    oSFModEventTestTree oTree("cooker", 1);
    const std::string sSource = oTree.Native("Src/"), sTarget = oTree.Native("Cooked/");
    oTree.WriteFile("Src/Set.bankset", oBankSetText({"B=Main.bank", "", "; note", "LOCSYMBOL=_LOC_", "B=[LOC]/Voice.bank"}));
    oTree.WriteFile("Src/Main.bank", "main");
    oTree.WriteFile("Src/FR/Voice.bank", "voice");
    std::filesystem::create_directories(sTarget);
    oCFModEventCooker oCooker;
    const oCTVector<oCString> vNone;
    const oCString sSet((sSource + "Set.bankset").c_str()), sCooked((sTarget + "Set.bankset").c_str());
    EXPECT_FALSE(oCooker.IsRequestUpToDate(oSStringRef(sSet), oSStringRef(sCooked), vNone));
    ASSERT_TRUE(oCooker.CookRequest(oSStringRef(sSet), oSStringRef(sCooked), vNone));
    EXPECT_TRUE(std::filesystem::exists(sTarget + "Main.bank"));
    EXPECT_TRUE(std::filesystem::exists(sTarget + "FR/Voice.bank"));
    EXPECT_TRUE(oCooker.IsRequestUpToDate(oSStringRef(sSet), oSStringRef(sCooked), vNone));
    // A source newer than its copy makes the set out of date (file times are
    // the later of the modification and status-change times).
    oTree.WriteFile("Src/Main.bank", "main2");
    std::filesystem::last_write_time(sSource + "Main.bank",
                                     std::filesystem::file_time_type::clock::now() + std::chrono::hours(1));
    EXPECT_FALSE(oCooker.IsRequestUpToDate(oSStringRef(sSet), oSStringRef(sCooked), vNone));
    EXPECT_TRUE(oCooker.CookRequest(oSStringRef(sSet), oSStringRef(sCooked), vNone));
    std::ifstream oCopy(sTarget + "Main.bank");
    std::string sCopy;
    oCopy >> sCopy;
    EXPECT_EQ(sCopy, "main2");
    // Lines the cooker does not know, missing banks and climbing names fail.
    struct oSCase
    {
        const char* m_pName;
        std::vector<std::string> m_vLines;
    };
    const oSCase aBad[] = {{"other", {"B=Main.bank", "X=1"}}, {"missing", {"B=None.bank"}}, {"climb", {"B=../Main.bank"}}};
    for (const oSCase& r : aBad)
    {
        const std::string sName = std::string("Src/") + r.m_pName + ".bankset";
        oTree.WriteFile(sName, oBankSetText(r.m_vLines));
        const oCString sBad(oTree.Native(sName).c_str()), sOut((sTarget + r.m_pName + ".bankset").c_str());
        EXPECT_FALSE(oCooker.CookRequest(oSStringRef(sBad), oSStringRef(sOut), vNone)) << r.m_pName;
        EXPECT_FALSE(oCooker.IsRequestUpToDate(oSStringRef(sBad), oSStringRef(sOut), vNone)) << r.m_pName;
    }
    oTree.WriteFile("Src/Wrong.bankset", oBankSetText({"B=Main.bank"}, "[BANKSET] "));
    EXPECT_FALSE(oCooker.CookRequest(oSStringRef(oCString(oTree.Native("Src/Wrong.bankset").c_str())),
                                     oSStringRef(oCString((sTarget + "Wrong.bankset").c_str())), vNone));
}

TEST(FModBankSet, CopyFileStampedReplacesReadOnlyTargetsAndStampsNow)
{
    oCResourcesTestTree oTree;
    oTree.Write("a.txt", "new");
    oTree.Write("b.txt", "old");
    const std::string sA = oTree.m_oFolder.Native("a.txt"), sB = oTree.m_oFolder.Native("b.txt");
    std::filesystem::last_write_time(sA, std::filesystem::file_time_type::clock::now() - std::chrono::hours(24));
    std::filesystem::permissions(sB, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    ASSERT_TRUE(oCopyFileStamped(oSStringRef(sA.c_str()), oSStringRef(sB.c_str())));
    std::ifstream oIn(sB);
    std::string s;
    oIn >> s;
    EXPECT_EQ(s, "new");
    EXPECT_GT(std::filesystem::last_write_time(sB), std::filesystem::last_write_time(sA) + std::chrono::hours(1));
    EXPECT_FALSE(oCopyFileStamped(oSStringRef(oTree.m_oFolder.Native("none.txt").c_str()), oSStringRef(sB.c_str())));
}

namespace
{
enum class oEBankSetDelegate
{
    Nothing,
    RemoveItself,
    RemoveTheNext,
    AddOne,
    RemoveAndAddTheNextAgain,
    DestroyTheSet,
};

// Unload delegates: each notes its letter, the first does what it is told.
struct oSBankSetDelegate
{
    char m_cName = '?';
    oEBankSetDelegate m_eDo = oEBankSetDelegate::Nothing;
    std::string* m_pCalls = nullptr;
    oSBankSetDelegate* m_pNext = nullptr;
    oSBankSetDelegate* m_pAdded = nullptr;
    oCFModEventProject** m_ppSet = nullptr;

    oCFModEventProject::oSDelegate Delegate() { return {this, &On}; }
    static void On(void* a_pObject, oCFModEventProject* a_pSet)
    {
        auto* p = static_cast<oSBankSetDelegate*>(a_pObject);
        *p->m_pCalls += p->m_cName;
        EXPECT_EQ(a_pSet, *p->m_ppSet);
        oCTReentrantList<oCFModEventProject::oSDelegate>& rList = oCFModEventProject::GetUnloadList();
        const oEBankSetDelegate eDo = p->m_eDo;
        p->m_eDo = oEBankSetDelegate::Nothing; // once
        switch (eDo)
        {
        case oEBankSetDelegate::Nothing:
            break;
        case oEBankSetDelegate::RemoveItself:
            rList.Remove(p->Delegate());
            break;
        case oEBankSetDelegate::RemoveTheNext:
            rList.Remove(p->m_pNext->Delegate());
            break;
        case oEBankSetDelegate::AddOne:
            rList.Add(p->m_pAdded->Delegate());
            break;
        case oEBankSetDelegate::RemoveAndAddTheNextAgain:
            rList.Remove(p->m_pNext->Delegate());
            rList.Add(p->m_pNext->Delegate());
            break;
        case oEBankSetDelegate::DestroyTheSet:
            delete *p->m_ppSet;
            *p->m_ppSet = nullptr;
            break;
        }
    }
};
} // namespace

TEST(FModBankSet, UnloadDelegatesMayChangeTheListOrDestroyTheSet)
{
    struct oSCase
    {
        const char* m_pName;
        oEBankSetDelegate m_eDo; // the first delegate's, at the first unload
        const char* m_pFirst;    // the delegates called by the first unload
        const char* m_pSecond;   // ... and by the second
    };
    const oSCase aCases[] = {
        {"nothing", oEBankSetDelegate::Nothing, "ab", "ab"},
        {"remove-itself", oEBankSetDelegate::RemoveItself, "ab", "b"},
        {"remove-the-next", oEBankSetDelegate::RemoveTheNext, "a", "a"},
        {"add-one", oEBankSetDelegate::AddOne, "ab", "abc"},
        {"remove-and-add-again", oEBankSetDelegate::RemoveAndAddTheNextAgain, "a", "ab"},
        {"destroy-the-set", oEBankSetDelegate::DestroyTheSet, "a", ""},
    };
    for (const oSCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pName);
        oCFModEventProject* pSet = new oCFModEventProject();
        std::string sCalls;
        oSBankSetDelegate oA{'a', r.m_eDo, &sCalls, nullptr, nullptr, &pSet};
        oSBankSetDelegate oB{'b', oEBankSetDelegate::Nothing, &sCalls, nullptr, nullptr, &pSet};
        oSBankSetDelegate oC{'c', oEBankSetDelegate::Nothing, &sCalls, nullptr, nullptr, &pSet};
        oA.m_pNext = &oB;
        oA.m_pAdded = &oC;
        oCFModEventProject::GetUnloadList().Add(oA.Delegate());
        oCFModEventProject::GetUnloadList().Add(oB.Delegate());
        EXPECT_EQ(pSet->Unload(), r.m_eDo != oEBankSetDelegate::DestroyTheSet);
        EXPECT_EQ(sCalls, r.m_pFirst);
        sCalls.clear();
        if (pSet != nullptr)
            EXPECT_TRUE(pSet->Unload());
        EXPECT_EQ(sCalls, r.m_pSecond);
        oCFModEventProject::GetUnloadList().Clear();
        delete pSet;
    }
}

namespace
{
// A delegate on one list of the bank sets that, the first time it hears a
// set of the case, gives that set or the other one back to the library.
struct oSBankSetFreer
{
    enum class oEDo
    {
        Nothing,
        FreeItself,
        FreeTheOther,
    };
    oEDo m_eDo = oEDo::Nothing;
    oCFModEventProject* m_apSets[2] = {};
    std::string m_sHeard; // '0' or '1' per call for a set of the case

    oCFModEventProject::oSDelegate Delegate() { return {this, &On}; }
    static void On(void* a_pObject, oCFModEventProject* a_pSet)
    {
        auto* p = static_cast<oSBankSetFreer*>(a_pObject);
        const int iSet = a_pSet == p->m_apSets[0] ? 0 : a_pSet == p->m_apSets[1] ? 1 : -1;
        if (iSet < 0)
            return;
        p->m_sHeard += char('0' + iSet);
        const oEDo eDo = p->m_eDo;
        p->m_eDo = oEDo::Nothing; // once
        oCFModEventProject* pFreed = eDo == oEDo::FreeItself     ? a_pSet
                                     : eDo == oEDo::FreeTheOther ? p->m_apSets[1 - iSet]
                                                                 : nullptr;
        if (pFreed != nullptr)
        {
            // Nobody holds the set: the library frees it now.
            EXPECT_TRUE(oGetFModEventProjectLibrary().RemoveIfUnused(pFreed));
            p->m_apSets[pFreed == p->m_apSets[0] ? 0 : 1] = nullptr;
        }
    }
};
} // namespace

// The language switch reloads every set of the library: a delegate that
// frees the set reloading, or one still to come, ends that set's part of the
// walk, and the others reload. The set's reset hears it too.
TEST(FModBankSet, TheLanguageSwitchAndTheResetStopAtASetADelegateFreed)
{
    struct oSCase
    {
        const char* m_pName;
        bool m_bLoadedList; // else the unload list
        oSBankSetFreer::oEDo m_eDo;
        const char* m_pHeard; // the sets heard, the first one heard is 0
        bool m_abKept[2];
    };
    using oEDo = oSBankSetFreer::oEDo;
    const oSCase aCases[] = {
        {"nothing", false, oEDo::Nothing, "01", {true, true}},
        // Its reset unloads it again (the unload list hears it once more).
        {"unload-frees-itself", false, oEDo::FreeItself, "001", {false, true}},
        {"unload-frees-the-other", false, oEDo::FreeTheOther, "01", {true, false}},
        {"loaded-frees-itself", true, oEDo::FreeItself, "01", {false, true}},
        {"loaded-frees-the-other", true, oEDo::FreeTheOther, "0", {true, false}},
    };
    for (const oSCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pName);
        oSFModEventTestTree oTree(r.m_pName, 0);
        oBankSetTestWriteTwoSets(oTree);
        oCTResourceRef<oCFModEventProject> rA, rB;
        oCFModEventProject* pA = oTree.Resolve(rA, "A.bankset");
        oCFModEventProject* pB = oTree.Resolve(rB, "B.bankset");
        ASSERT_TRUE(pA && pB);
        rA.ReleaseResource();
        rB.ReleaseResource();
        // The switch walks the sets in the library's order: 0 comes first.
        std::vector<oCFModEventProject*> vOrder;
        for (oIResource* pResource : oGetFModEventProjectLibrary().GetLoaded())
            if (pResource == pA || pResource == pB)
                vOrder.push_back(static_cast<oCFModEventProject*>(pResource));
        ASSERT_EQ(vOrder.size(), 2u);
        oSBankSetFreer oFreer{r.m_eDo, {vOrder[0], vOrder[1]}, {}};
        oCTReentrantList<oCFModEventProject::oSDelegate>& rList =
            r.m_bLoadedList ? oCFModEventProject::GetLoadedList() : oCFModEventProject::GetUnloadList();
        rList.Add(oFreer.Delegate());
        oCFModEventProject* apSets[2] = {vOrder[0], vOrder[1]};
        oTree.m_pModule->AddLanguage(1);
        oTree.m_pModule->SetLanguage(1);
        EXPECT_EQ(oFreer.m_sHeard, r.m_pHeard);
        for (int i = 0; i < 2; ++i)
        {
            EXPECT_EQ(oFreer.m_apSets[i] != nullptr, r.m_abKept[i]) << i;
            if (oFreer.m_apSets[i] != nullptr)
                EXPECT_EQ(apSets[i]->GetBanks().Count(), 1u) << i << ": reloaded";
        }
        rList.Clear();
    }
    // The reset the library calls: a set destroyed by an unload delegate is
    // not reset further.
    oCFModEventProject* pSet = new oCFModEventProject();
    pSet->m_uLoaded = 1;
    oCFModEventProject::GetUnloadList().Add({&pSet, [](void* a_pObject, oCFModEventProject* a_pSet) {
                                                 auto* ppSet = static_cast<oCFModEventProject**>(a_pObject);
                                                 EXPECT_EQ(a_pSet, *ppSet);
                                                 delete *ppSet;
                                                 *ppSet = nullptr;
                                             }});
    pSet->ResetContent();
    EXPECT_EQ(pSet, nullptr);
    oCFModEventProject::GetUnloadList().Clear();
}

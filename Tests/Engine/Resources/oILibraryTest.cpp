#include "Common/Files/oCArchive.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Resources/oIGlobalResourceRef.h"
#include "Engine/Resources/oILibrary.h"
#include "ResourcesTestClasses.h"
#include "ResourcesTestHolder.h"
#include "ResourcesTestTree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
std::string LibraryStr(const oSStringRef& a_Text)
{
    return std::string(a_Text.GetText(), a_Text.Length());
}

// A root with archives Ui and Levels, loaded into the global archive
// manager; the resource manager knows the test library. Everything the
// library made is freed afterwards.
class oILibraryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_oTree.Write("Ui/Menus/Main.txt", "main");
        m_oTree.Write("Ui/Broken.txt", "bad");
        m_oTree.Write("Levels/One.txt", "one");
        m_oTree.MountGlobal();
        oSResourceManager::Get().Start();
    }
    void TearDown() override
    {
        oSResourceManager::Get().ReleaseEverything();
        oSArchiveManager::Get().Shutdown();
        oSArchiveManager::Get().m_vOverrides.Clear();
    }

    oCTestResource* Get(const char* a_pCategory, const char* a_pPath, oCTResourcePtr<oIResource>& a_rHolder,
                        std::uint32_t a_uFlags = oRESOURCE_CREATE_API_OBJECT)
    {
        const oCResourceRef oRef(oSStringRef(a_pCategory), oSStringRef(a_pPath), oCTestResource::GetStaticMetaClass());
        oCResourceRef::Resolve(oRef, oCTestResource::GetStaticMetaClass(), a_rHolder, &a_uFlags);
        return static_cast<oCTestResource*>(a_rHolder.Get());
    }
    static std::string Label(const oIResource* a_pResource)
    {
        oCTString<char> sLabel;
        a_pResource->AppendLabel(sLabel);
        return LibraryStr(sLabel);
    }

    oCResourcesTestTree m_oTree;
};
} // namespace

TEST_F(oILibraryTest, SamePathAndFlagsShareOneResource)
{
    oCTResourcePtr<oIResource> pA, pB, pC, pD;
    oCTestResource* pFirst = Get("Ui", "Menus\\Main.txt", pA);
    ASSERT_NE(nullptr, pFirst);
    EXPECT_EQ("main", pFirst->m_sContent);
    EXPECT_EQ(1u, pFirst->m_uLoaded);
    EXPECT_EQ(1u, pFirst->m_uApiObjectCreated);
    EXPECT_EQ(pFirst, Get("ui", "menus/MAIN.txt", pB));
    EXPECT_EQ(2, pFirst->GetRefCount());
    EXPECT_EQ(1, pFirst->m_iLoads);
    // Other flags: another resource for the same file.
    oCTestResource* pOther = Get("Ui", "Menus\\Main.txt", pC, 0);
    EXPECT_NE(pFirst, pOther);
    EXPECT_EQ(0u, pOther->m_uApiObjectCreated);
    EXPECT_EQ("Menus\\Main.txt", Label(pFirst));
    // Assigning the held resource again keeps it.
    pA.Assign(pA.Get());
    EXPECT_EQ(2, pFirst->GetRefCount());
    (void)pD;
}

TEST_F(oILibraryTest, DynamicReferencesAlwaysCreate)
{
    oCTResourcePtr<oIResource> pA, pB;
    oCResourceRef::Resolve(oCResourceRef::GetDynamic(), oCTestResource::GetStaticMetaClass(), pA, nullptr);
    oCResourceRef::Resolve(oCResourceRef::GetDynamic(), oCTestResource::GetStaticMetaClass(), pB, nullptr);
    ASSERT_NE(nullptr, pA.Get());
    EXPECT_NE(pA.Get(), pB.Get());
    EXPECT_EQ(1u, pA->m_uLoaded);
    EXPECT_EQ(nullptr, pA->m_pEntry);
    EXPECT_EQ("[dynamic Test resource]", Label(pA.Get()));
    EXPECT_EQ(2u, oGetTestResourceLibrary().GetDynamic().GetCount());
}

TEST_F(oILibraryTest, FoldersAndUnknownCategoriesGiveTheDefaultResource)
{
    oCTResourcePtr<oIResource> pA, pB, pC;
    oCTestResource* pFolder = Get("Ui", "Menus\\", pA);
    ASSERT_NE(nullptr, pFolder);
    EXPECT_TRUE(pFolder->m_bDefaultContent);
    EXPECT_EQ(0u, pFolder->m_uLoaded);
    EXPECT_EQ(pFolder, Get("NoSuchArchive", "x.txt", pB));
    EXPECT_EQ(pFolder, Get(">DEFARCHIVE", "x.txt", pC));
    EXPECT_EQ(">DEFARCHIVE", LibraryStr(oGetTestResourceLibrary().GetDefaultRef().GetCategory()));
    EXPECT_EQ(">DEFRSC", LibraryStr(oGetTestResourceLibrary().GetDefaultRef().GetPath()));
}

// The tests' holder gives two references into an archive that is not
// mounted two resources of their own, never the shared placeholder, and
// leaves the archive unmounted again once it goes.
TEST_F(oILibraryTest, TheTestHolderGivesEachUnmountedReferenceItsOwnResource)
{
    oCTLibrary<oCTestResource>& rLibrary = oGetTestResourceLibrary();
    const oCResourceRef oA(oSStringRef("Unmounted"), oSStringRef("A.txt"), oCTestResource::GetStaticMetaClass());
    const oCResourceRef oB(oSStringRef("Unmounted"), oSStringRef("Sub\\B.txt"), oCTestResource::GetStaticMetaClass());
    oIResource* pPlaceholder = rLibrary.GetDefaultResource();
    const std::uint32_t uLoaded = rLibrary.GetLoaded().GetCount();
    {
        oCResourcesTestHolder oResources;
        const oCTResourcePtr<oIResource> pA = oResources.Hold(rLibrary, oA);
        const oCTResourcePtr<oIResource> pB = oResources.Hold(rLibrary, oB);
        ASSERT_NE(nullptr, pA.Get());
        ASSERT_NE(nullptr, pB.Get());
        EXPECT_NE(pA.Get(), pB.Get());
        EXPECT_NE(pPlaceholder, pA.Get());
        EXPECT_NE(pPlaceholder, pB.Get());
        EXPECT_FALSE(pA->m_bDefaultContent);
        EXPECT_TRUE(pPlaceholder->m_bDefaultContent);
        // The library itself finds them for the same references.
        oCTResourcePtr<oIResource> pAgain;
        rLibrary.FindOrCreateTyped(oA, nullptr, pAgain);
        EXPECT_EQ(pA.Get(), pAgain.Get());
    }
    EXPECT_EQ(nullptr, oSArchiveManager::Get().FindArchive(oSStringRef("Unmounted"), true));
    EXPECT_EQ(uLoaded, rLibrary.GetLoaded().GetCount());
    oCTResourcePtr<oIResource> pGone;
    rLibrary.FindOrCreateTyped(oA, nullptr, pGone);
    EXPECT_EQ(pPlaceholder, pGone.Get());
}

TEST_F(oILibraryTest, MissingAndBrokenFilesGetPlaceholders)
{
    oCTResourcePtr<oIResource> pA, pB, pC;
    oCTestResource* pMissing = Get("Ui", "Menus\\Gone.txt", pA);
    ASSERT_NE(nullptr, pMissing);
    EXPECT_TRUE(pMissing->m_bDefaultContent);
    EXPECT_EQ(0u, pMissing->m_uLoaded);
    EXPECT_FALSE(pMissing->m_bLocked);
    EXPECT_EQ("Menus\\Gone.txt", Label(pMissing));
    EXPECT_EQ(m_oTree.Root() + "Ui\\Menus\\Gone.txt", LibraryStr(pMissing->m_pEntry->m_sSourcePath));
    EXPECT_EQ(pMissing, Get("Ui", "Menus/gone.txt", pB));
    EXPECT_EQ(0, pMissing->m_iLoads);

    oCTestResource* pBroken = Get("Ui", "Broken.txt", pC);
    EXPECT_TRUE(pBroken->m_bDefaultContent);
    EXPECT_EQ(1u, pBroken->m_uLoaded);
    EXPECT_FALSE(pBroken->m_bLocked);
}

TEST_F(oILibraryTest, SearchAllArchivesFindsAFileByName)
{
    oCTResourcePtr<oIResource> pA;
    oCTestResource* pFound =
        Get("Ui", "Elsewhere\\One.txt", pA, oRESOURCE_CREATE_API_OBJECT | oRESOURCE_SEARCH_ALL_ARCHIVES);
    ASSERT_NE(nullptr, pFound);
    EXPECT_EQ("one", pFound->m_sContent);
    EXPECT_EQ("Levels", LibraryStr(pFound->m_pEntry->m_pArchive->m_sName));
}

TEST_F(oILibraryTest, ReleasePassesFreeWhatNobodyHolds)
{
    oSResourceManager& rManager = oSResourceManager::Get();
    oCTLibrary<oCTestResource>& rLibrary = oGetTestResourceLibrary();
    {
        oCTResourcePtr<oIResource> pNamed, pDefault;
        Get("Ui", "Menus\\Main.txt", pNamed);
        Get("Ui", "Menus\\", pDefault);
    }
    // Named resources stay cached until a full pass.
    EXPECT_EQ(2u, rLibrary.GetLoaded().GetCount());
    EXPECT_EQ(0u, rManager.ReleaseQueued(true));
    EXPECT_EQ(2u, rManager.ReleaseAllUnused());
    EXPECT_EQ(0u, rLibrary.GetLoaded().GetCount());
    oCTResourcePtr<oIResource> pAgain;
    EXPECT_TRUE(Get("Ui", "Menus\\", pAgain)->m_bDefaultContent); // made again

    // A dynamic resource holding another of a library released earlier in
    // the pass: one pass frees the outer, a repeated call both.
    for (const bool bRepeat : {false, true})
    {
        oCTResourcePtr<oIResource> pOuter, pInner;
        rLibrary.CreateDynamic(pOuter);
        oGetOtherTestResourceLibrary().CreateDynamic(pInner);
        static_cast<oCTestResource*>(pOuter.Get())->m_pHeld = pInner;
        pInner.Release();
        pOuter.Release();
        EXPECT_EQ(1u, rLibrary.GetReleaseQueue().GetCount());
        EXPECT_EQ(bRepeat ? 2u : 1u, rManager.ReleaseQueued(bRepeat));
        EXPECT_EQ(bRepeat ? 0u : 1u, oGetOtherTestResourceLibrary().GetReleaseQueue().GetCount());
        rManager.ReleaseQueued(true);
    }
}

// A process that makes resources but never starts the manager (a tool, a
// reader's replay) still frees them at exit while every library exists. The
// second test library is built after the first, so it ends before it: a
// queued resource of the first that holds one of the second's would be freed
// by the first library's own end, after the second had freed what it holds.
namespace
{
[[noreturn]] void oExitWithAQueuedHolderOfTheSecondLibrary()
{
    oCTResourcePtr<oIResource> pOuter, pInner;
    oGetTestResourceLibrary().CreateDynamic(pOuter);
    oGetOtherTestResourceLibrary().CreateDynamic(pInner);
    static_cast<oCTestResource*>(pOuter.Get())->m_pHeld = pInner;
    pInner.Release();
    pOuter.Release();
    std::exit(0);
}
} // namespace

TEST(oILibraryAtExit, AManagerNeverStartedStillFreesHoldersBeforeWhatTheyHold)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(oExitWithAQueuedHolderOfTheSecondLibrary(), testing::ExitedWithCode(0), "");
}

TEST_F(oILibraryTest, ReloadTellsListenersAroundANewLoad)
{
    oCTResourcePtr<oIResource> pA;
    oCTestResource* pResource = Get("Ui", "Menus\\Main.txt", pA);
    struct oSSeen
    {
        std::string m_sEvents;
        static void Note(void* a_pSelf, const oSResourceEvent& a_rEvent)
        {
            static_cast<oSSeen*>(a_pSelf)->m_sEvents += std::to_string(a_rEvent.m_uEvent);
        }
    } oSeen;
    pResource->AddListener({&oSeen, &oSSeen::Note});
    m_oTree.Write("Ui/Menus/Main.txt", "changed");
    oGetTestResourceLibrary().ReloadAll();
    EXPECT_EQ("13", oSeen.m_sEvents);
    EXPECT_EQ("changed", pResource->m_sContent);
    EXPECT_EQ(2, pResource->m_iApiCreates);
    EXPECT_EQ(1u, pResource->m_uApiObjectCreated);
}

// Listeners that change the listener list, notice again or end the resource
// while they are told. Three listeners A, B, C; A acts once, on the first
// notice; then a second notice shows what the list became.
namespace
{
enum class ETellAct
{
    RemoveSelf,
    RemoveNext,
    AddOne,
    RemoveNextAndAddItAgain,
    NoticeAgain,
    DestroyResource,
    DestroyResourceDuringAReload,
};

struct oSTellScene;

struct oSTold
{
    oSTellScene* m_pScene = nullptr;
    char m_cName = 0;
    static void Note(void* a_pSelf, const oSResourceEvent& a_rEvent);
};

struct oSTellScene
{
    oCTestResource* m_pResource = nullptr;
    ETellAct m_eAct = ETellAct::RemoveSelf;
    bool m_bActed = false;
    std::string m_sTold;
    oSTold m_aTold[4];
    oSResourceListener Listener(int a_i) { return {&m_aTold[a_i], &oSTold::Note}; }
};

void oSTold::Note(void* a_pSelf, const oSResourceEvent& a_rEvent)
{
    oSTold& rTold = *static_cast<oSTold*>(a_pSelf);
    oSTellScene& rScene = *rTold.m_pScene;
    rScene.m_sTold += rTold.m_cName;
    if (rTold.m_cName != 'A' || rScene.m_bActed)
        return;
    rScene.m_bActed = true;
    oIResource* pResource = a_rEvent.m_pResource;
    switch (rScene.m_eAct)
    {
    case ETellAct::RemoveSelf:
        pResource->RemoveListener(rScene.Listener(0));
        break;
    case ETellAct::RemoveNext:
        pResource->RemoveListener(rScene.Listener(1));
        break;
    case ETellAct::AddOne:
        pResource->AddListener(rScene.Listener(3));
        break;
    case ETellAct::RemoveNextAndAddItAgain:
        pResource->RemoveListener(rScene.Listener(1));
        pResource->AddListener(rScene.Listener(1));
        break;
    case ETellAct::NoticeAgain:
        EXPECT_TRUE(pResource->Notify(a_rEvent.m_uEvent));
        break;
    case ETellAct::DestroyResource:
    case ETellAct::DestroyResourceDuringAReload:
        delete pResource;
        break;
    }
}
} // namespace

TEST_F(oILibraryTest, ListenersChangeWhileTheyAreTold)
{
    struct oSCase
    {
        const char* m_pName;
        ETellAct m_eAct;
        const char* m_pTold; // both notices
    };
    const oSCase aCases[] = {
        {"A removes itself", ETellAct::RemoveSelf, "ABCBC"},
        {"A removes B", ETellAct::RemoveNext, "ACAC"},
        // Listeners added during a notice hear the next one.
        {"A adds D", ETellAct::AddOne, "ABCABCD"},
        {"A takes B out and adds it again", ETellAct::RemoveNextAndAddItAgain, "ACACB"},
        {"A notices again", ETellAct::NoticeAgain, "AABCBCABC"},
        {"A ends the resource", ETellAct::DestroyResource, "A"},
        {"A ends the resource as a reload starts", ETellAct::DestroyResourceDuringAReload, "A"},
    };
    for (const oSCase& rCase : aCases)
    {
        oSTellScene oScene;
        oScene.m_pResource = new oCTestResource;
        oScene.m_eAct = rCase.m_eAct;
        for (int i = 0; i < 4; ++i)
            oScene.m_aTold[i] = {&oScene, static_cast<char>('A' + i)};
        for (int i = 0; i < 3; ++i)
            oScene.m_pResource->AddListener(oScene.Listener(i));
        const bool bEnds =
            rCase.m_eAct == ETellAct::DestroyResource || rCase.m_eAct == ETellAct::DestroyResourceDuringAReload;
        if (rCase.m_eAct == ETellAct::DestroyResourceDuringAReload)
        {
            // The reload stops: it reads nothing of the ended resource,
            // never tells event 3, and says the resource went.
            EXPECT_FALSE(oGetTestResourceLibrary().Reload(oScene.m_pResource)) << rCase.m_pName;
        }
        else
        {
            const bool bFirst = oScene.m_pResource->Notify(1);
            EXPECT_EQ(!bEnds, bFirst) << rCase.m_pName;
            if (bFirst)
            {
                EXPECT_TRUE(oScene.m_pResource->Notify(1)) << rCase.m_pName;
                delete oScene.m_pResource;
            }
        }
        EXPECT_EQ(rCase.m_pTold, oScene.m_sTold) << rCase.m_pName;
    }
}

// Reloads whose listeners free or load resources of the library being
// walked. A, B and C are loaded and unreferenced (A newest, so first in the
// walk); A's listener acts once, on the event the case names. Each listener
// notes its name and the event it hears.
namespace
{
enum class EReloadAct
{
    Nothing,
    FreeSelf,
    FreeNext,
    Load,
    FreeNextAndLoadInItsPlace,
    FreeEveryOne,
};

struct oSReloadScene;

struct oSReloadHeard
{
    oSReloadScene* m_pScene = nullptr;
    char m_cName = 0;
    static void Note(void* a_pSelf, const oSResourceEvent& a_rEvent);
};

struct oSReloadScene
{
    EReloadAct m_eAct = EReloadAct::Nothing;
    std::uint32_t m_uActOn = 1; // the event A acts on
    bool m_bActed = false;
    std::string m_sHeard;
    oIResource* m_apResources[4] = {}; // A, B, C, then D once loaded
    oSReloadHeard m_aHeard[4];

    oIResource* LoadAndListen(int a_i)
    {
        const std::string sPath = std::string(1, static_cast<char>('A' + a_i)) + ".txt";
        const oCResourceRef oRef(oSStringRef("Ui"), oSStringRef(sPath.c_str()), oCTestResource::GetStaticMetaClass());
        oCTResourcePtr<oIResource> pHolder;
        std::uint32_t uFlags = oRESOURCE_CREATE_API_OBJECT;
        oCResourceRef::Resolve(oRef, oCTestResource::GetStaticMetaClass(), pHolder, &uFlags);
        m_aHeard[a_i] = {this, static_cast<char>('A' + a_i)};
        m_apResources[a_i] = pHolder.Get();
        m_apResources[a_i]->AddListener({&m_aHeard[a_i], &oSReloadHeard::Note});
        return m_apResources[a_i]; // named: cached once the holder lets go
    }
    void Free(int a_i)
    {
        EXPECT_TRUE(oGetTestResourceLibrary().RemoveIfUnused(m_apResources[a_i]));
        m_apResources[a_i] = nullptr;
    }
};

void oSReloadHeard::Note(void* a_pSelf, const oSResourceEvent& a_rEvent)
{
    oSReloadHeard& rHeard = *static_cast<oSReloadHeard*>(a_pSelf);
    oSReloadScene& rScene = *rHeard.m_pScene;
    rScene.m_sHeard += rHeard.m_cName;
    rScene.m_sHeard += static_cast<char>('0' + a_rEvent.m_uEvent);
    if (rHeard.m_cName != 'A' || rScene.m_bActed || a_rEvent.m_uEvent != rScene.m_uActOn)
        return;
    rScene.m_bActed = true;
    switch (rScene.m_eAct)
    {
    case EReloadAct::Nothing:
        break;
    case EReloadAct::FreeSelf:
        rScene.Free(0);
        break;
    case EReloadAct::FreeNext:
        rScene.Free(1);
        break;
    case EReloadAct::Load:
        rScene.LoadAndListen(3);
        break;
    case EReloadAct::FreeNextAndLoadInItsPlace:
        // The library's node pool hands B's storage out again.
        rScene.Free(1);
        rScene.LoadAndListen(3);
        break;
    case EReloadAct::FreeEveryOne:
        rScene.Free(1);
        rScene.Free(2);
        rScene.Free(0);
        break;
    }
}
} // namespace

// Each resource is reloaded by ReloadAll, by a Reload of its own (A only),
// or by the restore of the platform objects after the context came back (a
// restore that reloads, as a texture without its source does).
TEST_F(oILibraryTest, ReloadingEveryResourceSurvivesListenersThatFreeOrLoadResources)
{
    for (const char* pName : {"A", "B", "C", "D"})
        m_oTree.Write(std::string("Ui/") + pName + ".txt", pName);
    struct oSCase
    {
        const char* m_pName;
        EReloadAct m_eAct;
        std::uint32_t m_uActOn;
        const char* m_pHeard;
        bool m_bAAnswer; // what Reload of A alone answers
    };
    // A resource freed or made during the walk is not reloaded by it.
    const oSCase aCases[] = {
        {"nothing", EReloadAct::Nothing, 1, "A1A3B1B3C1C3", true},
        {"A frees itself as it starts", EReloadAct::FreeSelf, 1, "A1B1B3C1C3", false},
        {"A frees itself when reloaded", EReloadAct::FreeSelf, 3, "A1A3B1B3C1C3", false},
        {"A frees B", EReloadAct::FreeNext, 1, "A1A3C1C3", true},
        {"A loads D", EReloadAct::Load, 1, "A1A3B1B3C1C3", true},
        {"A frees B and loads D in its place", EReloadAct::FreeNextAndLoadInItsPlace, 1, "A1A3C1C3", true},
        {"A frees every one", EReloadAct::FreeEveryOne, 1, "A1", false},
    };
    enum class EHow
    {
        ReloadAll,
        ReloadA,
        Resume,
    };
    struct oSResumeReloads
    {
        oSResumeReloads() { oCTestResource::m_bReloadOnRestore = true; }
        ~oSResumeReloads() { oCTestResource::m_bReloadOnRestore = false; }
    } oResumeReloads;
    for (const EHow eHow : {EHow::ReloadAll, EHow::ReloadA, EHow::Resume})
        for (const oSCase& rCase : aCases)
        {
            const std::string sCase = std::string(rCase.m_pName) + (eHow == EHow::ReloadAll ? " (every resource)"
                                                                    : eHow == EHow::ReloadA ? " (A alone)"
                                                                                            : " (resume)");
            oSReloadScene oScene;
            oScene.m_eAct = rCase.m_eAct;
            oScene.m_uActOn = rCase.m_uActOn;
            for (int i = 2; i >= 0; --i)
                oScene.LoadAndListen(i);
            ASSERT_EQ(oScene.m_apResources[0], oGetTestResourceLibrary().GetLoaded().GetFirst()) << sCase;
            if (eHow == EHow::ReloadA)
                EXPECT_EQ(rCase.m_bAAnswer, oGetTestResourceLibrary().Reload(oScene.m_apResources[0])) << sCase;
            else
            {
                if (eHow == EHow::ReloadAll)
                    oGetTestResourceLibrary().ReloadAll();
                else
                {
                    oGetTestResourceLibrary().SuspendGpuObjects();
                    oGetTestResourceLibrary().ResumeGpuObjects();
                }
                EXPECT_EQ(rCase.m_pHeard, oScene.m_sHeard) << sCase;
            }
            // What is left is whole: each resource still there holds its file.
            for (int i = 0; i < 4; ++i)
                if (oIResource* pLeft = oScene.m_apResources[i])
                {
                    EXPECT_EQ(std::string(1, static_cast<char>('A' + i)), static_cast<oCTestResource*>(pLeft)->m_sContent)
                        << sCase << " " << i;
                    EXPECT_FALSE(pLeft->m_bApiObjectLost) << sCase << " " << i;
                }
            (void)oGetTestResourceLibrary().FreeUnreferenced();
        }
}

namespace
{
// A pass over the library's resources (freeing what nobody holds, or
// releasing the platform objects) whose call out on A acts once.
struct oSFreeScene
{
    EReloadAct m_eAct = EReloadAct::Nothing;
    bool m_bActed = false;
    std::string m_sReset; // the contents told, in order
    oIResource* m_apResources[4] = {}; // A, B, C, then D once loaded
    bool m_bDInBsStorage = false;

    static inline oSFreeScene* s_pActive = nullptr;

    void Load(int a_i)
    {
        const std::string sPath = std::string(1, static_cast<char>('A' + a_i)) + ".txt";
        const oCResourceRef oRef(oSStringRef("Ui"), oSStringRef(sPath.c_str()), oCTestResource::GetStaticMetaClass());
        oCTResourcePtr<oIResource> pHolder;
        std::uint32_t uFlags = oRESOURCE_CREATE_API_OBJECT;
        oCResourceRef::Resolve(oRef, oCTestResource::GetStaticMetaClass(), pHolder, &uFlags);
        m_apResources[a_i] = pHolder.Get(); // named: cached once the holder lets go
    }
    void Free(int a_i)
    {
        EXPECT_TRUE(oGetTestResourceLibrary().RemoveIfUnused(m_apResources[a_i]));
        m_apResources[a_i] = nullptr;
    }
    static void Act(oCTestResource& a_rResource)
    {
        oSFreeScene& rScene = *s_pActive;
        rScene.m_sReset += a_rResource.m_sContent;
        if (&a_rResource != rScene.m_apResources[0] || rScene.m_bActed)
            return;
        rScene.m_bActed = true;
        switch (rScene.m_eAct)
        {
        case EReloadAct::Load:
            rScene.Load(3);
            break;
        case EReloadAct::FreeNext:
            rScene.Free(1);
            break;
        case EReloadAct::FreeNextAndLoadInItsPlace:
        {
            // The library's node pool hands B's storage out again.
            const void* pB = rScene.m_apResources[1];
            rScene.Free(1);
            rScene.Load(3);
            rScene.m_bDInBsStorage = rScene.m_apResources[3] == pB;
            break;
        }
        case EReloadAct::FreeSelf:
            rScene.Free(0);
            break;
        case EReloadAct::FreeEveryOne: // but A
            rScene.Free(1);
            rScene.Free(2);
            break;
        case EReloadAct::Nothing:
            break;
        }
    }
};
} // namespace

// A content reset (a resource's delegates) frees or loads resources of the
// library while a pass frees what nobody holds.
TEST_F(oILibraryTest, FreeingTheUnreferencedSurvivesResetsThatFreeOrLoadResources)
{
    for (const char* pName : {"A", "B", "C", "D"})
        m_oTree.Write(std::string("Ui/") + pName + ".txt", pName);
    struct oSCase
    {
        const char* m_pName;
        EReloadAct m_eAct;
        const char* m_pReset;
        std::uint32_t m_uFreed; // what the pass answers: the ones it freed itself
        const char* m_pLeft;    // the contents still loaded
    };
    // One freed during the pass is not freed again; one loaded waits.
    const oSCase aCases[] = {
        {"nothing", EReloadAct::Nothing, "ABC", 3, ""},
        {"A frees B", EReloadAct::FreeNext, "ABC", 2, ""},
        {"A loads D", EReloadAct::Load, "ABC", 3, "D"},
        {"A frees B and loads D in its place", EReloadAct::FreeNextAndLoadInItsPlace, "ABC", 2, "D"},
        {"A frees every other one", EReloadAct::FreeEveryOne, "ABC", 1, ""},
    };
    struct oSHook
    {
        oSHook() { oCTestResource::m_pfnOnReset = &oSFreeScene::Act; }
        ~oSHook()
        {
            oCTestResource::m_pfnOnReset = nullptr;
            oSFreeScene::s_pActive = nullptr;
        }
    } oHook;
    for (const oSCase& rCase : aCases)
    {
        oSFreeScene oScene;
        oScene.m_eAct = rCase.m_eAct;
        oSFreeScene::s_pActive = &oScene;
        for (int i = 2; i >= 0; --i)
            oScene.Load(i);
        ASSERT_EQ(oScene.m_apResources[0], oGetTestResourceLibrary().GetLoaded().GetFirst()) << rCase.m_pName;
        EXPECT_EQ(rCase.m_uFreed, oGetTestResourceLibrary().FreeUnreferenced()) << rCase.m_pName;
        EXPECT_EQ(rCase.m_pReset, oScene.m_sReset) << rCase.m_pName;
        if (rCase.m_eAct == EReloadAct::FreeNextAndLoadInItsPlace)
            EXPECT_TRUE(oScene.m_bDInBsStorage) << "the case needs the storage handed out again";
        std::string sLeft;
        for (oIResource* pLeft : oGetTestResourceLibrary().GetLoaded())
            sLeft += static_cast<oCTestResource*>(pLeft)->m_sContent;
        EXPECT_EQ(rCase.m_pLeft, sLeft) << rCase.m_pName;
        oScene.m_sReset.clear();
        oScene.m_bActed = true;
        (void)oGetTestResourceLibrary().FreeUnreferenced();
        EXPECT_TRUE(oGetTestResourceLibrary().GetLoaded().IsEmpty()) << rCase.m_pName;
    }
}

// A release of a platform object (the render module's) frees or loads
// resources of the library while the library lets go of them all (the
// context was lost).
TEST_F(oILibraryTest, SuspendingThePlatformObjectsSurvivesReleasesThatFreeOrLoadResources)
{
    for (const char* pName : {"A", "B", "C", "D"})
        m_oTree.Write(std::string("Ui/") + pName + ".txt", pName);
    struct oSCase
    {
        const char* m_pName;
        EReloadAct m_eAct;
        const char* m_pTold; // the releases, in order
        const char* m_pLost; // the contents marked lost, in list order
    };
    // One freed before its turn is not released again; one loaded waits.
    const oSCase aCases[] = {
        {"nothing", EReloadAct::Nothing, "ABC", "ABC"},
        {"A frees itself", EReloadAct::FreeSelf, "AABC", "BC"},
        {"A frees B", EReloadAct::FreeNext, "ABC", "AC"},
        {"A loads D", EReloadAct::Load, "ABC", "ABC"},
        {"A frees B and loads D in its place", EReloadAct::FreeNextAndLoadInItsPlace, "ABC", "AC"},
        {"A frees every other one", EReloadAct::FreeEveryOne, "ABC", "A"},
    };
    struct oSHook
    {
        oSHook() { oCTestResource::m_pfnOnReleaseApi = &oSFreeScene::Act; }
        ~oSHook()
        {
            oCTestResource::m_pfnOnReleaseApi = nullptr;
            oSFreeScene::s_pActive = nullptr;
        }
    } oHook;
    for (const oSCase& rCase : aCases)
    {
        oSFreeScene oScene;
        oScene.m_eAct = rCase.m_eAct;
        oSFreeScene::s_pActive = &oScene;
        for (int i = 2; i >= 0; --i)
            oScene.Load(i);
        ASSERT_EQ(oScene.m_apResources[0], oGetTestResourceLibrary().GetLoaded().GetFirst()) << rCase.m_pName;
        oGetTestResourceLibrary().SuspendGpuObjects();
        EXPECT_EQ(rCase.m_pTold, oScene.m_sReset) << rCase.m_pName;
        if (rCase.m_eAct == EReloadAct::FreeNextAndLoadInItsPlace)
            EXPECT_TRUE(oScene.m_bDInBsStorage) << "the case needs the storage handed out again";
        std::string sLost;
        for (oIResource* pLeft : oGetTestResourceLibrary().GetLoaded())
        {
            if (pLeft->m_bApiObjectLost)
                sLost += static_cast<oCTestResource*>(pLeft)->m_sContent;
            // Released: created again by the resume, once.
            EXPECT_EQ(pLeft->m_bApiObjectLost ? 0u : 1u, pLeft->m_uApiObjectCreated) << rCase.m_pName;
        }
        EXPECT_EQ(rCase.m_pLost, sLost) << rCase.m_pName;
        oScene.m_bActed = true;
        oGetTestResourceLibrary().ResumeGpuObjects();
        for (oIResource* pLeft : oGetTestResourceLibrary().GetLoaded())
            EXPECT_FALSE(pLeft->m_bApiObjectLost) << rCase.m_pName;
        (void)oGetTestResourceLibrary().FreeUnreferenced();
        EXPECT_TRUE(oGetTestResourceLibrary().GetLoaded().IsEmpty()) << rCase.m_pName;
    }
}

// --- References -------------------------------------------------------------------------

TEST_F(oILibraryTest, SetFromFilePathCases)
{
    struct oSCase
    {
        std::string m_sPath;
        bool m_bResult;
        const char* m_pCategory; // expected afterwards
        const char* m_pPath;
    };
    const std::string sRoot = m_oTree.Root();
    const oSCase aCases[] = {
        {sRoot + "Ui\\Menus\\a.level.ot", true, "Ui", "Menus\\a.level.ot"},
        {"@Ui\\x.png", true, "Ui", "x.png"},
        {"Ui/x.png", true, "Ui", "x.png"},
        {"x.png", false, "Old", "old.png"},
        {"Ui\\..\\x.png", false, "", ""},
        {"", false, "", ""},
        {"D:\\Game\\CommonResources\\Fonts\\f.fnt", true, "Fonts", "f.fnt"},
        {sRoot + "Levels\\One.txt", true, "Levels", "One.txt"},
        {"C:\\Elsewhere\\z.png", false, "", ""},
    };
    for (const oSCase& rCase : aCases)
    {
        oCResourceRef oRef(oSStringRef("Old"), oSStringRef("old.png"), nullptr);
        EXPECT_EQ(rCase.m_bResult, oRef.SetFromFilePath(oSStringRef(rCase.m_sPath))) << rCase.m_sPath;
        EXPECT_EQ(rCase.m_pCategory, LibraryStr(oRef.GetCategory())) << rCase.m_sPath;
        EXPECT_EQ(rCase.m_pPath, LibraryStr(oRef.GetPath())) << rCase.m_sPath;
    }
    // A source path outside the root is found through the entries.
    oCResourceRef oRef;
    oCTResourcePtr<oIResource> pHolder;
    Get("Levels", "One.txt", pHolder);
    EXPECT_TRUE(oRef.SetFromFilePath(oSStringRef(sRoot + "Levels\\One.txt")));
}

TEST_F(oILibraryTest, ReferenceTextsAndEquality)
{
    oCResourceRef oEmpty;
    oCString sText;
    oEmpty.GetDisplayText(sText);
    EXPECT_EQ("(Empty)", LibraryStr(sText));
    const oCResourceRef oUi(oSStringRef("Ui"), oSStringRef("x.png"), nullptr);
    oUi.GetDisplayText(sText);
    EXPECT_EQ("Ui/x.png", LibraryStr(sText));
    EXPECT_FALSE(oUi == oCResourceRef(oSStringRef("UI"), oSStringRef("x.png"), nullptr));
    EXPECT_TRUE(oUi == oCResourceRef(oSStringRef("Ui"), oSStringRef("x.png"), nullptr));
    EXPECT_EQ("a.level.ot", LibraryStr(oCResourceRef(oSStringRef("Ui"), oSStringRef("Menus\\a.level.ot"), nullptr).GetFileName()));
    EXPECT_EQ("", LibraryStr(oCResourceRef(oSStringRef("Ui"), oSStringRef("a.level.ot"), nullptr).GetFileName()));
    EXPECT_FALSE(oCResourceRef(oSStringRef(), oSStringRef("p"), nullptr).IsEmpty());

    const oCResourceRef oMissing(oSStringRef("Ui"), oSStringRef("Gone.png"), oCTestResource::GetStaticMetaClass());
    oCString sMessage;
    EXPECT_FALSE(oMissing.CheckFileExists(sMessage));
    EXPECT_EQ("oCTestResourceRef 'Gone.png' not found", LibraryStr(sMessage));
    oMissing.GetFullPath(sText);
    EXPECT_EQ(m_oTree.Root() + "Ui\\Gone.png", LibraryStr(sText));
    oCResourceRef(oSStringRef("NoArchive"), oSStringRef("y.png"), nullptr).GetFullPath(sText);
    EXPECT_EQ(m_oTree.Root() + "NoArchive\\y.png", LibraryStr(sText));
    EXPECT_TRUE(oCResourceRef(oSStringRef("Ui"), oSStringRef("Broken.txt"), nullptr).FileExists());
}

TEST_F(oILibraryTest, ReferencesFromDataNeverReachAFileOutsideTheRoot)
{
    // A file beside the root, and a folder link inside Ui that leads to it.
    oCFilesTestFolder oOutside;
    oOutside.Write("x.txt", "secret");
    std::filesystem::create_directory_symlink(oOutside.Native(), m_oTree.m_oFolder.Native("Ui/OutLink"));
    std::string sOutside = oOutside.Native();
    sOutside.pop_back();
    const std::string sName = sOutside.substr(sOutside.rfind('/') + 1);
    struct oSCase
    {
        std::string m_sCategory;
        std::string m_sPath;
    };
    const oSCase aCases[] = {
        {"Ui", "..\\..\\" + sName + "\\x.txt"},
        {"Ui", "../../" + sName + "/x.txt"},
        {"Ui", "Menus\\..\\..\\..\\" + sName + "\\x.txt"},
        {"Ui", "OutLink\\x.txt"},
        {"Ui", sOutside + "/x.txt"},
        {"NoArchive", "..\\..\\" + sName + "\\x.txt"},
        {"..", sName + "\\x.txt"},
    };
    for (const oSCase& rCase : aCases)
    {
        const std::string sCase = rCase.m_sCategory + " | " + rCase.m_sPath;
        const oCResourceRef oRef(oSStringRef(rCase.m_sCategory.c_str()), oSStringRef(rCase.m_sPath.c_str()),
                                 oCTestResource::GetStaticMetaClass());
        oCString sFull;
        oRef.GetFullPath(sFull);
        EXPECT_TRUE(sFull.IsEmpty()) << sCase << " -> " << sFull.GetText();
        EXPECT_FALSE(oRef.StaysUnderRoot()) << sCase;
        EXPECT_FALSE(oRef.FileExists()) << sCase;
        oCString sMessage;
        EXPECT_FALSE(oRef.CheckFileExists(sMessage)) << sCase;
        // Loading and reloading never read the outside file.
        oCTResourcePtr<oIResource> pHolder;
        oCTestResource* pResource = Get(rCase.m_sCategory.c_str(), rCase.m_sPath.c_str(), pHolder);
        ASSERT_NE(nullptr, pResource) << sCase;
        EXPECT_TRUE(pResource->m_bDefaultContent) << sCase;
        oGetTestResourceLibrary().ReloadAll();
        EXPECT_NE("secret", pResource->m_sContent) << sCase;
        oCResourceRef oFromPath;
        EXPECT_FALSE(oFromPath.SetFromFilePath(oSStringRef((rCase.m_sCategory + "\\" + rCase.m_sPath).c_str())))
            << sCase;
    }
    // What stays inside is still found, links inside included.
    std::filesystem::create_symlink(m_oTree.m_oFolder.Native("Ui/Menus/Main.txt"), m_oTree.m_oFolder.Native("Ui/Alias.txt"));
    EXPECT_TRUE(oCResourceRef(oSStringRef("Ui"), oSStringRef("Menus\\..\\Broken.txt"), nullptr).FileExists());
    EXPECT_TRUE(oCResourceRef(oSStringRef("Ui"), oSStringRef("Alias.txt"), nullptr).FileExists());
    oCResourceRef oInside;
    EXPECT_TRUE(oInside.SetFromFilePath(oSStringRef("Ui\\Menus\\..\\Broken.txt")));
}

TEST_F(oILibraryTest, TypedReferenceDropsItsResourceOnAssignment)
{
    oCTResourceRef<oCTestResource> oRef;
    EXPECT_EQ(oCTestResource::GetStaticMetaClass(), oRef.GetMetaClass());
    oRef = oCResourceRef(oSStringRef("Ui"), oSStringRef("Menus\\Main.txt"), nullptr);
    oRef.Resolve();
    ASSERT_NE(nullptr, oRef.GetResource());
    oCTestResource* pOld = oRef.GetResource();
    EXPECT_EQ(1, pOld->GetRefCount());
    {
        oCTResourceRef<oCTestResource> oCopy(oRef);
        EXPECT_EQ(2, pOld->GetRefCount());
    }
    oRef = oCResourceRef(oSStringRef("Levels"), oSStringRef("One.txt"), nullptr);
    EXPECT_EQ(nullptr, oRef.GetResource());
    EXPECT_EQ(0, pOld->GetRefCount());
    oRef = oCResourceRef();
    oRef.Resolve();
    EXPECT_EQ(nullptr, oRef.GetResource());
}

TEST_F(oILibraryTest, GlobalReferencesBindResolveAndRelease)
{
    static const std::uint32_t s_uFlags = oRESOURCE_CREATE_API_OBJECT | 0x4;
    oCTGlobalResourceRef<oCTestResource> oA(oSStringRef("Ui"), oSStringRef("Menus\\Main.txt"));
    oCTGlobalResourceRef<oCTestResource> oB(oSStringRef("Ui"), oSStringRef("Menus\\Main.txt"));
    oCTGlobalResourceRef<oCTestResource, oIGlobalResourceRef::EditorIconGroup> oC(oSStringRef("Ui"),
                                                                                  oSStringRef("Menus\\Main.txt"),
                                                                                  &s_uFlags);
    EXPECT_EQ(nullptr, oA.GetMetaClass());
    oBindGlobalResourceRefs();
    EXPECT_EQ(oCTestResource::GetStaticMetaClass(), oA.GetMetaClass());
    oA.Resolve();
    oA.Resolve();
    oB.Resolve();
    oC.Resolve();
    ASSERT_NE(nullptr, oA.GetResource());
    EXPECT_EQ(oA.GetResource(), oB.GetResource());
    EXPECT_NE(oA.GetResource(), oC.GetResource());
    EXPECT_EQ(2, oA.GetResource()->GetRefCount());
    EXPECT_EQ(oIGlobalResourceRef::EditorIconGroup, oC.GetGroup());
    oShutdownGlobalResourceRefs();
    EXPECT_EQ(nullptr, oA.GetResource());
    EXPECT_EQ(nullptr, oC.GetResource());
    EXPECT_EQ(2u, oSResourceManager::Get().ReleaseAllUnused());
}

// --- Loading ---------------------------------------------------------------------------------

TEST_F(oILibraryTest, CookedFormsLoadFromTheGeneratedOrRecordedPath)
{
    oCTestResource::m_bUsesCooking = true;
    oCTResourcePtr<oIResource> pA, pB;
    // Cooking: the generated path under "_Cooking"; no cooked file, so a placeholder.
    oCTestResource* pCooked = Get("Ui", "Menus\\Main.txt", pA);
    const std::string sGenerated = m_oTree.Root() + "_Cooking\\Ui\\Menus\\Main.txt.TestResource.gen;";
    EXPECT_EQ(sGenerated, pCooked->m_sCookedPath);
    EXPECT_TRUE(pCooked->m_bDefaultContent);
    EXPECT_EQ(0, pCooked->m_iLoads);
    // Flag 0x8 reads the source whatever the class says.
    oCTestResource* pSource = Get("Ui", "Menus\\Main.txt", pB, oRESOURCE_CREATE_API_OBJECT | oRESOURCE_NO_COOKING);
    EXPECT_EQ("main", pSource->m_sContent);
    EXPECT_TRUE(pSource->m_sCookedPath.empty());

    // Cache mode: the recorded path first, the generated one when that
    // fails; none recorded fails at once.
    oSArchiveManager::Get().m_bUseResourceCache = true;
    oSArchiveEntry* pEntry = pSource->m_pEntry;
    pEntry->m_sCookedPath = oCString(oSStringRef(m_oTree.Root() + "_Cooking\\Ui\\[RSCTYPE].ob"));
    pSource->m_sCookedPath.clear();
    EXPECT_FALSE(pSource->LoadWithCooking(true));
    EXPECT_EQ(m_oTree.Root() + "_Cooking\\Ui\\TestResource.ob;" + sGenerated, pSource->m_sCookedPath);
    pEntry->m_sCookedPath.Reset();
    pSource->m_sCookedPath.clear();
    EXPECT_FALSE(pSource->LoadWithCooking(true));
    EXPECT_TRUE(pSource->m_sCookedPath.empty());
    oSArchiveManager::Get().m_bUseResourceCache = false;
    oCTestResource::m_bUsesCooking = false;
}

// A class read from its source may still be taken from the resource cache
// when it says so: the cache's recorded cooked file is tried first (here it
// is missing, so the source is read after it); a class that says nothing
// never looks at the record.
TEST_F(oILibraryTest, TheResourceCacheServesOnlyTheClassesThatMayUseIt)
{
    oSArchiveManager::Get().m_bUseResourceCache = true;
    const std::string sRecorded = m_oTree.Root() + "_Cooking\\Ui\\TestResource.ob";
    for (bool bMay : {false, true})
    {
        SCOPED_TRACE(bMay);
        oCTestResource::m_bCanUseResourceCache = bMay;
        oCTResourcePtr<oIResource> pHolder;
        oCTestResource* pResource = Get("Ui", "Menus\\Main.txt", pHolder);
        ASSERT_NE(nullptr, pResource);
        pResource->m_pEntry->m_sCookedPath = oCString(oSStringRef(m_oTree.Root() + "_Cooking\\Ui\\[RSCTYPE].ob"));
        pResource->ResetContent();
        pResource->m_sCookedPath.clear();
        EXPECT_TRUE(pResource->LoadWithCooking(false));
        EXPECT_EQ(bMay ? sRecorded + ";" : std::string(), pResource->m_sCookedPath);
        EXPECT_EQ("main", pResource->m_sContent);
        pResource->m_pEntry->m_sCookedPath.Reset();
    }
    oCTestResource::m_bCanUseResourceCache = false;
    oSArchiveManager::Get().m_bUseResourceCache = false;
}

TEST_F(oILibraryTest, LoadingProgressCanCancelALoad)
{
    oSLoadProgress& rProgress = oGetLoadProgress();
    static int s_iCalls = 0;
    s_iCalls = 0;
    rProgress.m_fRange = 2.0f;
    rProgress.m_fPosition = 0.0f;
    rProgress.m_pfnCallback = [](int a_iPhase, float a_fRange, float a_fStep, float) {
        ++s_iCalls;
        return a_iPhase == 1 && a_fRange == 2.0f && a_fStep == 1.0f ? 2 : 0;
    };
    oCTResourcePtr<oIResource> pA;
    oCTestResource* pResource = Get("Ui", "Menus\\Main.txt", pA);
    rProgress = oSLoadProgress();
    EXPECT_EQ(1, s_iCalls);
    EXPECT_TRUE(pResource->m_bLoadCancelled);
    EXPECT_TRUE(pResource->m_bDefaultContent);
    EXPECT_EQ(0, pResource->m_iLoads);
}

TEST_F(oILibraryTest, VideoLibraryReadsWebmAsOgv)
{
    const oCResourceRef oRef(oSStringRef("Videos"), oSStringRef("Intro.webm"), nullptr);
    EXPECT_EQ("Intro.ogv", LibraryStr(oVideoReferenceAsOgv(oRef).GetPath()));
    EXPECT_EQ("Videos", LibraryStr(oVideoReferenceAsOgv(oRef).GetCategory()));
}

// A reference from data may name a class no library serves (a localised
// sentence read when no text library is registered): it stays unresolved and
// says so, instead of stopping the program on an assertion.
TEST_F(oILibraryTest, AReferenceWhoseClassHasNoLibraryStaysUnresolvedAndIsSaid)
{
    oCTResourcePtr<oIResource> pHeld;
    Get("Ui", "Menus\\Main.txt", pHeld);
    ASSERT_NE(nullptr, pHeld.Get());
    oIMetaClass* const apClasses[] = {oCResourceRef::GetStaticMetaClass(), nullptr};
    for (oIMetaClass* pClass : apClasses)
    {
        SCOPED_TRACE(pClass ? "a class without a library" : "no class");
        const oCResourceRef oRef(oSStringRef("Texts"), oSStringRef("Menu~GAM.csv"), pClass);
        testing::internal::CaptureStdout();
        oCResourceRef::Resolve(oRef, pClass, pHeld, nullptr);
        const std::string sOut = testing::internal::GetCapturedStdout();
        EXPECT_EQ(nullptr, pHeld.Get());
        EXPECT_NE(std::string::npos, sOut.find("Menu~GAM.csv has no library")) << sOut;
        Get("Ui", "Menus\\Main.txt", pHeld);
    }
}

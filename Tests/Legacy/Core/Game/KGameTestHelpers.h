#pragma once

#include "Kernel/Time/oIClock.h"
#include "Legacy/Core/CFileIOManager.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKGameManager.h"
#include "Legacy/Core/IKLevelSectors.h"
#include "Legacy/Core/KCallRecord.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Core/Game/CDefaultGameManager.h"
#include "Legacy/Core/Game/CKGameLoop.h"
#include "Legacy/Core/Game/KLegacyStart.h"
#include "Legacy/Graphics/Textures/GfxDevice.h"
#include "Legacy/Gameplay/Framework/IKHook.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Tools/LegacyRecords/oLegacyLevelRecords.h"
#include "Tools/LegacyRecords/oLegacySampleLevel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// Test objects and a fixture that runs legacy games written by the record
// builder into a scratch folder, with a fake clock and frame time.

// Time that only moves when something sleeps (the loader's 1 ms polls).
class KGameTestClock : public oIClock
{
public:
    std::int64_t NowMicroseconds() override { return m_iNow.load(); }
    void SleepMicroseconds(std::int64_t a_iMicroseconds) override
    {
        m_iNow += a_iMicroseconds > 0 ? a_iMicroseconds : 1;
        std::this_thread::yield();
    }
    std::atomic<std::int64_t> m_iNow{1000000};
};

// A game manager whose tracked position a test moves (12, 60).
class KTestGameManager : public CDefaultGameManager
{
public:
    int GetClassId() const override { return 60; }
    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == KMakeClassWord(12, 60) || CDefaultGameManager::IsKindOf(a_uClassWord);
    }
    KV3d GetRespawnPoint() const override { return s_oPosition; }
    // Declares the extra objects (each twice) besides its players.
    int DeclareSave(int a_iKind) override
    {
        CDefaultGameManager::DeclareSave(a_iKind);
        if (IKSavingInterfaces* pSaving = oGetLegacyYellowPages()->GetSavingManager())
            for (IKBaseClass* pObject : s_vDeclared)
            {
                pSaving->RegisterObject(pObject, nullptr);
                pSaving->RegisterObject(pObject, nullptr);
            }
        return 1;
    }
    void SetLevel(IKBaseClass* a_pLevel) { m_pLevel = a_pLevel; }
    // s_fnOnUpdate, when set, runs before the manager's own update.
    void Update(IKTime* a_pTime) override
    {
        if (s_fnOnUpdate)
            s_fnOnUpdate(*this);
        CDefaultGameManager::Update(a_pTime);
    }
    static inline std::function<void(KTestGameManager&)> s_fnOnUpdate;
    static inline KV3d s_oPosition;
    static inline std::vector<IKBaseClass*> s_vDeclared;
};

// An object that records the sector messages it receives and its life
// (12, 70; storage mode 1): "Note.<message>(<parameter>)", "Note.Clear".
class KTestNotified : public IKSerializable
{
public:
    void Clear() override
    {
        KRecordCall("Note.Clear");
        if (s_fnOnClear)
            s_fnOnClear(*this);
    }
    int Prepare(int a_iKind) override
    {
        if (s_fnOnPrepare)
            s_fnOnPrepare(*this);
        return IKSerializable::Prepare(a_iKind);
    }
    // Heard by each Clear / Prepare when set (the game tests clear them).
    static inline std::function<void(KTestNotified&)> s_fnOnClear;
    static inline std::function<void(KTestNotified&)> s_fnOnPrepare;
    int GetClassCategory() const override { return 12; }
    int GetClassId() const override { return 70; }
    int DeclareSave(int) override { return 1; }
    // Saves: the value and a reference to m_pRef.
    int Save(IKFile* a_pFile, int) override
    {
        a_pFile->WriteValues(&m_uValue, 4, 1);
        a_pFile->WriteInt(m_pRef);
        return 1;
    }
    int Load(IKFile* a_pFile, int a_iKind) override
    {
        // Level files: a 32-bit value (an object that may read less than its
        // record); saves: the value and the reference.
        a_pFile->ReadValues(&m_uValue, 4, 1);
        if (a_iKind >= KSaveCheckpoint)
            a_pFile->ReadInt(&m_pRef);
        return 1;
    }
    IKBaseClass* m_pRef = nullptr;
    int OnMessage(int a_iMessage, void* a_pParameter) override
    {
        KRecordCall("Note." + std::to_string(a_iMessage) + "(" + std::to_string(std::intptr_t(a_pParameter)) + ")");
        return 0;
    }
    std::uint32_t m_uValue = 0;
};

// A sector object whose read waits until the read is aborted (12, 71;
// storage mode 2).
class KTestSlowObject : public IKSerializable
{
public:
    void Clear() override { KRecordCall("Slow.Clear"); }
    int GetClassCategory() const override { return 12; }
    int GetClassId() const override { return 71; }
    std::uint8_t GetStorageMode() const override { return KStorageSectorsShare; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile*, int) override
    {
        s_bEntered = true;
        const CKYellowPages* pPages = oGetLegacyYellowPages();
        const CKLoadingManager* pLoader =
            pPages ? dynamic_cast<const CKLoadingManager*>(pPages->GetLoadingManager()) : nullptr;
        while (s_bBlock && pLoader && !pLoader->IsAbortRequested())
            oGetClock().SleepMicroseconds(1000);
        return 1;
    }
    static inline std::atomic<bool> s_bEntered{false};
    static inline std::atomic<bool> s_bBlock{false};
};

// A hook that records its frames (2, 250): "Hook<value>.Update", then runs
// s_fnOnUpdate when one is set (the game tests clear it).
class KTestHook : public IKHook
{
public:
    void Clear() override {}
    int GetClassCategory() const override { return 2; }
    int GetClassId() const override { return 250; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile* a_pFile, int) override
    {
        a_pFile->ReadValues(&m_uValue, 4, 1);
        IKBaseClass* pNext = nullptr;
        a_pFile->ReadInt(&pNext);
        m_pNextHook = dynamic_cast<IKHook*>(pNext);
        return 1;
    }
    // The sector tests' hooks carry no node.
    int Prepare(int) override { return 1; }
    void UpdateHook(IKTime*) override
    {
        KRecordCall("Hook" + std::to_string(m_uValue) + ".Update");
        if (s_fnOnUpdate)
            s_fnOnUpdate(*this);
    }
    std::uint32_t m_uValue = 0;
    static inline std::function<void(KTestHook&)> s_fnOnUpdate;
};

// Runs legacy games: installs the fake clock and frame time, records calls,
// writes files under a scratch root; stops the game at the end.
class KLegacyGameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oRestoreLegacyCore();
        m_pOldClock = oSetClock(&m_oClock);
        KLegacyGameLayer& rLayer = KGetLegacyGameLayer();
        rLayer = KLegacyGameLayer();
        rLayer.m_pfnFrameTime = []() { return s_fFrameTime; };
        rLayer.m_pfnCurrentSector = [](int a_iSector) { KRecordCall("Layer.CurrentSector(" + std::to_string(a_iSector) + ")"); };
        s_fFrameTime = 0.02f;
        KTestGameManager::s_oPosition = KV3d();
        KTestSlowObject::s_bEntered = false;
        KTestSlowObject::s_bBlock = false;
        KTakeRecordedCalls();
        KSetCallRecording(true);
    }
    void TearDown() override
    {
        KTestHook::s_fnOnUpdate = nullptr;
        KTestNotified::s_fnOnClear = nullptr;
        KTestGameManager::s_fnOnUpdate = nullptr;
        KTestNotified::s_fnOnPrepare = nullptr;
        StopLegacyGame();
        KSetCallRecording(false);
        KTakeRecordedCalls();
        KGetLegacyGameLayer() = KLegacyGameLayer();
        oSetClock(m_pOldClock);
        oRestoreLegacyCore();
    }

    // The root (with a separator at its end).
    std::string Root() const { return m_oFolder.File("") ; }
    void WriteFile(const std::string& a_rName, const std::vector<std::uint8_t>& a_rBytes) const
    {
        std::string sPath = a_rName;
        for (char& c : sPath)
            if (c == '\\')
                c = '/';
        std::filesystem::create_directories(std::filesystem::path(m_oFolder.File(sPath)).parent_path());
        m_oFolder.Write(sPath, std::string(a_rBytes.begin(), a_rBytes.end()));
    }
    void WriteSample() const
    {
        for (const auto& rFile : oBuildLegacySampleGame())
            WriteFile(rFile.first, rFile.second);
    }
    // The calls recorded since the last take, without those that match none
    // of the prefixes given (all when none is given).
    static std::vector<std::string> Calls(std::initializer_list<const char*> a_oPrefixes = {})
    {
        std::vector<std::string> vKept;
        for (std::string& r : KTakeRecordedCalls())
        {
            bool bKeep = a_oPrefixes.size() == 0;
            for (const char* p : a_oPrefixes)
                bKeep = bKeep || r.rfind(p, 0) == 0;
            if (bKeep)
                vKept.push_back(std::move(r));
        }
        return vKept;
    }
    static CKLoadingManager* Loader()
    {
        return KGetGameLoop() ? KGetGameLoop()->GetLoadingManager() : nullptr;
    }
    // Runs frames of the started game until the sector, which streams in on
    // the loader thread, is current and loaded: 5000 frames (10 s) at most.
    static ::testing::AssertionResult RunUntilSectorLoaded(int a_iSector)
    {
        const auto Loaded = [a_iSector]
        {
            const IKLevelSectors* pLevel = KGetLevelSectors();
            KLevelSectorView oView;
            return pLevel && pLevel->GetCurrentSector() == a_iSector && pLevel->GetSectorView(a_iSector, oView) &&
                   oView.m_bLoaded;
        };
        for (int i = 0; i < 5000 && !Loaded(); ++i)
        {
            if (!LegacyFrameStep())
                return ::testing::AssertionFailure() << "a frame failed before sector " << a_iSector << " was in";
            if (!Loaded())
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (!Loaded())
            return ::testing::AssertionFailure() << "sector " << a_iSector << " is not in after 5000 frames";
        return ::testing::AssertionSuccess();
    }

    static inline float s_fFrameTime = 0.02f;
    KGameTestClock m_oClock;
    oIClock* m_pOldClock = nullptr;
    KScratchFolder m_oFolder;
};

// Sets one of a game manager's level objects (its protected table) as a
// level record would: the sample tests lend the manager a heroes' group.
struct KLevelObjectAccess : IKGameManager
{
    static void SetLevelObject(IKGameManager* a_pManager, int a_iIndex, IKBaseClass* a_pObject)
    {
        (a_pManager->*(&KLevelObjectAccess::m_apLevelObjects))[a_iIndex] = a_pObject;
    }
};

// Legacy games on the sample level with rasters kept in memory, and the
// level's objects by reference.
class KLegacySampleTest : public KLegacyGameTest
{
protected:
    void SetUp() override
    {
        KLegacyGameTest::SetUp();
        GfxDeviceSetPixelMemory(true);
    }
    void TearDown() override
    {
        KLegacyGameTest::TearDown();
        GfxDeviceSetPixelMemory(false);
    }
    template<class T>
    static T* Object(std::uint32_t a_uCategory, std::uint32_t a_uClassId, std::uint32_t a_uIndex = 0)
    {
        return Loader() ? dynamic_cast<T*>(Loader()->ResolveObjectRef(oLegacyRef(a_uCategory, a_uClassId, a_uIndex)))
                        : nullptr;
    }
};

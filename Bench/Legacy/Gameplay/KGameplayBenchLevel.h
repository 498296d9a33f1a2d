#pragma once

#include "Legacy/Core/CFileInMem.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKFileMem.h"
#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Services/CKServiceLife.h"
#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <cstring>
#include <memory>
#include <vector>

// The legacy side of a gameplay benchmark that reads a level: the core
// restored, the graphics library started (the nodes have frames), a life
// service the registry finds (the lives join it as they load), and a level
// file built from class records, read through a loading manager of its own
// that stays the registry's current one. Only one lives at a time (the
// registry and the graphics library are the process's); it tears down in
// the reverse order, after the owner's own teardown.
class KGameplayBenchLevel
{
public:
    KGameplayBenchLevel()
    {
        oRestoreLegacyCore();
        int iWindow = 0;
        m_bStarted = GfxEngineInit(nullptr) && GfxEngineOpen(&iWindow) && GfxEngineStart();
        if (!m_bStarted)
            return;
        m_pLives = dynamic_cast<CKServiceLife*>(oGetLegacyFactory()->Create(1, 1));
        s_pLives = m_pLives;
        CKYellowPages* pPages = oGetLegacyYellowPages();
        pPages->SetServiceManager(m_pLives);
        pPages->SetFindService([](IKBaseClass*, int a_iClassId) -> IKBaseClass* { return a_iClassId == 1 ? s_pLives : nullptr; });
        m_bStarted = m_pLives != nullptr;
    }
    ~KGameplayBenchLevel()
    {
        CKYellowPages* pPages = oGetLegacyYellowPages();
        pPages->SetCurrentLoadingManager(nullptr);
        if (m_pLives)
            m_pLives->Clear();
        m_pLoader.reset();
        pPages->SetServiceManager(nullptr);
        pPages->SetFindService(nullptr);
        if (m_pLives)
            oGetLegacyFactory()->Destroy(m_pLives);
        s_pLives = nullptr;
        if (GfxEngineGetState() == GfxEngineStateStarted)
            GfxEngineStop();
        if (GfxEngineGetState() == GfxEngineStateOpened)
            GfxEngineClose();
        GfxEngineTerm();
    }
    KGameplayBenchLevel(const KGameplayBenchLevel&) = delete;
    KGameplayBenchLevel& operator=(const KGameplayBenchLevel&) = delete;

    bool IsStarted() const { return m_bStarted; }
    // Builds the level file of the classes and reads it; false when the
    // level did not start or the read fails.
    bool Load(const std::vector<oSLegacyClassRecords>& a_rClasses)
    {
        if (!m_bStarted)
            return false;
        const std::vector<std::uint8_t> vFile = oBuildLegacyLevelFile(1, 0, a_rClasses);
        m_pLoader = std::make_unique<CKLoadingManager>();
        oGetLegacyYellowPages()->SetCurrentLoadingManager(m_pLoader.get());
        CFileInMem oRecord;
        CKFileMem oFile;
        oRecord.Init(int(vFile.size()), 16);
        std::memcpy(oRecord.m_pData, vFile.data(), vFile.size());
        oRecord.m_iUsed = int(vFile.size());
        oFile.Open(&oRecord, 0, 0);
        return m_pLoader->ImportLevelFile(&oFile, 1) == 1;
    }
    // The loaded object a reference names, or null (none, or of another
    // class).
    template<class T>
    T* Object(std::uint32_t a_uRef) const
    {
        return m_pLoader ? dynamic_cast<T*>(m_pLoader->ResolveObjectRef(a_uRef)) : nullptr;
    }

private:
    bool m_bStarted = false;
    std::unique_ptr<CKLoadingManager> m_pLoader;
    CKServiceLife* m_pLives = nullptr;
    static inline CKServiceLife* s_pLives = nullptr;
};

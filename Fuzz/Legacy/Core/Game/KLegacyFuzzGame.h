#pragma once

// The legacy objects the level readers' fuzz targets read into: the core
// objects with a level, a service manager (services 1-5), the default game
// manager in the registry and the graphics library started with the plugins
// and the animation module the graphics module attaches (the sample level's
// nodes hold atomics, skeletons and clones) and with the 2D toolkit open (its
// text buttons read their brushes through it), made once per process; memory
// files over the input.
#include "Legacy/Core/CFileInMem.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKFileMem.h"
#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/CKSavingManager.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKGameManager.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/Game/CKServiceManager.h"
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Extensions/GfxClone.h"
#include "Legacy/Graphics/Extensions/GfxMatFX.h"
#include "Legacy/Graphics/Extensions/GfxParticleEmitter.h"
#include "Legacy/Graphics/Extensions/GfxParticleEx.h"
#include "Legacy/Graphics/Extensions/GfxParticleTank.h"
#include "Legacy/Graphics/Extensions/GfxSkin.h"
#include "Legacy/Graphics/Frames/GfxAnimation.h"
#include "Legacy/Graphics/Frames/GfxHierarchy.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dContext.h"
#include "Legacy/Graphics/World/GfxWorldLibrary.h"
#include "Tools/LegacyRecords/oLegacySampleLevel.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

inline void KFuzzLegacySetUp()
{
    static bool s_bMade = false;
    if (s_bMade)
        return;
    s_bMade = true;
    oRestoreLegacyCore();
    CKYellowPages* pPages = oGetLegacyYellowPages();
    const CKCoreFactory* pFactory = oGetLegacyFactory();
    pPages->SetLevel(pFactory->Create(12, 5));
    auto* pServices = static_cast<CKServiceManager*>(pFactory->Create(0, 1));
    pServices->Init(nullptr);
    pPages->SetServiceManager(pServices);
    auto* pManager = dynamic_cast<IKGameManager*>(pFactory->Create(12, 49));
    pManager->Init();
    pPages->SetGameManager(pManager);
    static int s_iWindow = 0;
    (void)(GfxEngineInit(nullptr) && GfxWorldLibraryAttach() && GfxSkinAttach() && GfxHierarchyAttach()
           && GfxMatFXAttach() && GfxParticleTankAttach() && GfxParticlesAttach() && GfxParticleExAttach()
           && GfxCloneAttach() && GfxAnimModuleAttach() && GfxEngineOpen(&s_iWindow) && GfxEngineStart()
           && Gfx2dOpen(nullptr));
}

// A memory file over the bytes.
struct KFuzzMemFile
{
    KFuzzMemFile(const std::uint8_t* a_pData, std::size_t a_uSize)
    {
        m_oRecord.Init(int(a_uSize), 0);
        if (a_uSize)
            std::memcpy(m_oRecord.m_pData, a_pData, a_uSize);
        m_oRecord.m_iUsed = int(a_uSize);
        m_oFile.Open(&m_oRecord, 0, 0);
    }
    CFileInMem m_oRecord;
    CKFileMem m_oFile;
};

// A live scene for the saved-list readers: the sample level loaded by the
// registry's loading manager, with a saving manager in the registry (it
// tells which objects take part in each save kind), made once per process.
inline CKLoadingManager* KFuzzLegacyLiveScene()
{
    static CKLoadingManager* s_pLoader = nullptr;
    if (s_pLoader)
        return s_pLoader;
    KFuzzLegacySetUp();
    CKYellowPages* pPages = oGetLegacyYellowPages();
    s_pLoader = new CKLoadingManager();
    pPages->SetLoadingManager(s_pLoader);
    pPages->SetSavingManager(new CKSavingManager());
    for (const auto& rFile : oBuildLegacySampleGame())
        if (rFile.first == "LVL001\\LVL01.KWN")
        {
            KFuzzMemFile oLevel(rFile.second.data(), rFile.second.size());
            if (s_pLoader->ImportLevelFile(&oLevel.m_oFile, 1) != 1)
                __builtin_trap();
        }
    return s_pLoader;
}

// Two frames of the live scene's services after a read: what a list left
// behind is used as the next frames would use it.
inline void KFuzzLegacySceneFrames()
{
    IKUpdatable* pServices = dynamic_cast<IKUpdatable*>(oGetLegacyYellowPages()->GetServiceManager());
    if (!pServices)
        return;
    CKTime oTime;
    oTime.Init(nullptr);
    for (int i = 0; i < 2; ++i)
    {
        oTime.Update();
        pServices->Update(&oTime);
    }
}

#pragma once

// The legacy objects the level readers' fuzz targets read into: the core
// objects with a level, a service manager (services 1-5), the default game
// manager in the registry and the graphics library started with the plugins
// the sample level's scene needs (its node holds an atomic), made once per
// process; memory files over the input.
#include "Legacy/Core/CFileInMem.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKFileMem.h"
#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKGameManager.h"
#include "Legacy/Core/Game/CKServiceManager.h"
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Extensions/GfxParticleTank.h"
#include "Legacy/Graphics/World/GfxWorldLibrary.h"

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
    (void)(GfxEngineInit(nullptr) && GfxWorldLibraryAttach() && GfxParticleTankAttach() && GfxEngineOpen(&s_iWindow)
           && GfxEngineStart());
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

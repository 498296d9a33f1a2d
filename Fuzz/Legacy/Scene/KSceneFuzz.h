#pragma once

// What the scene records' fuzz targets read into: the core objects with the
// default game manager in the registry (hero outfits), the graphics library
// started with the plugins the scene needs, and a level file built around
// the input (record builder) read by a loading manager; all made once per
// process.
#include "Legacy/Core/CFileInMem.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKFileMem.h"
#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKGameManager.h"
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Extensions/GfxMatFX.h"
#include "Legacy/Graphics/Extensions/GfxParticleTank.h"
#include "Legacy/Graphics/World/GfxWorldLibrary.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

inline void KSceneFuzzSetUp(bool a_bStartLibrary = true, bool a_bMaterialEffects = false)
{
    static bool s_bMade = false;
    if (s_bMade)
        return;
    s_bMade = true;
    oRestoreLegacyCore();
    CKYellowPages* pPages = oGetLegacyYellowPages();
    auto* pManager = dynamic_cast<IKGameManager*>(oGetLegacyFactory()->Create(12, 49));
    pManager->Init();
    pManager->SetHeroSkins(0x09); // hero 0 outfit 1, hero 1 outfit 2
    pPages->SetGameManager(pManager);
    static int s_iWindow = 0;
    if (a_bStartLibrary)
        (void)(GfxEngineInit(nullptr) && GfxWorldLibraryAttach() && GfxParticleTankAttach()
               && (!a_bMaterialEffects || GfxMatFXAttach()) && GfxEngineOpen(&s_iWindow) && GfxEngineStart());
    // Two view planes: x <= 10 and z <= 10.
    oSPlaneSet& rPlanes = KGetSceneGameLayer().m_oViewPlanes;
    rPlanes.m_aPlanes[0].m_v3Normal = oCVec3(1.0f, 0.0f, 0.0f);
    rPlanes.m_aPlanes[0].m_fDistance = 10.0f;
    rPlanes.m_aPlanes[1].m_v3Normal = oCVec3(0.0f, 0.0f, 1.0f);
    rPlanes.m_aPlanes[1].m_fDistance = 10.0f;
    rPlanes.m_uCount = 2;
}

// A memory file over bytes.
struct KSceneFuzzFile
{
    explicit KSceneFuzzFile(const std::vector<std::uint8_t>& a_rBytes)
    {
        m_oRecord.Init(int(a_rBytes.size()), 0);
        if (!a_rBytes.empty())
            std::memcpy(m_oRecord.m_pData, a_rBytes.data(), a_rBytes.size());
        m_oRecord.m_iUsed = int(a_rBytes.size());
        m_oFile.Open(&m_oRecord, 0, 0);
    }
    KSceneFuzzFile() : KSceneFuzzFile(std::vector<std::uint8_t>{}) {}
    std::vector<std::uint8_t> Used() const
    {
        return std::vector<std::uint8_t>(m_oRecord.m_pData, m_oRecord.m_pData + m_oRecord.m_iUsed);
    }
    CFileInMem m_oRecord;
    CKFileMem m_oFile;
};

// The input split into records at each "\xFE\xFE\xFE\xFE" word (at most
// a_uMost records; the last takes the rest).
inline std::vector<std::vector<std::uint8_t>> KSceneFuzzSplit(const std::uint8_t* a_pData, std::size_t a_uSize,
                                                             std::size_t a_uMost)
{
    std::vector<std::vector<std::uint8_t>> v(1);
    for (std::size_t i = 0; i < a_uSize; ++i)
    {
        if (v.size() < a_uMost && i + 4 <= a_uSize && std::memcmp(a_pData + i, "\xFE\xFE\xFE\xFE", 4) == 0)
        {
            v.emplace_back();
            i += 3;
            continue;
        }
        v.back().push_back(a_pData[i]);
    }
    return v;
}

// Reads a level file; true when it loaded. A read that fails must leave no
// level behind.
inline bool KSceneFuzzLoad(CKLoadingManager& a_rLoader, const std::vector<std::uint8_t>& a_rLevel)
{
    KSceneFuzzFile oFile(a_rLevel);
    if (a_rLoader.ImportLevelFile(&oFile.m_oFile, 1) == 1)
        return true;
    if (a_rLoader.IsLevelLoaded())
        __builtin_trap();
    return false;
}

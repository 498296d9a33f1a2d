// The HUD settings object and the root settings object, with every record
// they embed (HUD skins and combo items; skins, loading-level items, extra
// materials, challenge names and difficulty values), from arbitrary bytes:
// the first byte picks the object (bit 1) and the loader (bit 0: text or
// binary); the rest is the object file, whose class table gives the stored
// versions. An object that loads is asked every lookup at indices in and
// out of its tables, written out and read back with the same answers, then
// registered in a scene (its references resolved) and unregistered (all
// released).
#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Kernel/Threads/oThread.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/World/Levels/oSLevelManager.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Game/FrontEnd/oCQ1BasicHudSettingsGo.h"
#include "Game/World/oCQ1RootSettingsGo.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
void HudFuzzCheck(bool a_bCondition)
{
    if (!a_bCondition)
        std::abort();
}

constexpr std::int32_t kHudIndices[] = {-2147483647 - 1, -1, 0, 1, 2, 3, 9, 10, 11, 100, 2147483647};

bool SamePath(const oCResourceRef& a_rA, const oCResourceRef& a_rB)
{
    return a_rA.IsEmpty() == a_rB.IsEmpty() && a_rA.GetCategory().Equals(a_rB.GetCategory()) &&
           a_rA.GetPath().Equals(a_rB.GetPath());
}

void CompareHud(const oCQ1BasicHudSettingsGo& a_rA, const oCQ1BasicHudSettingsGo& a_rB)
{
    HudFuzzCheck(a_rA.m_vComboLevelItems.Count() == a_rB.m_vComboLevelItems.Count());
    for (std::int32_t iLevel : kHudIndices)
    {
        HudFuzzCheck(SamePath(a_rA.GetHudSkin(iLevel).m_rBorderPic, a_rB.GetHudSkin(iLevel).m_rBorderPic));
        for (std::int32_t iIndex : kHudIndices)
            HudFuzzCheck(SamePath(a_rA.GetComboPicture(iLevel, iIndex), a_rB.GetComboPicture(iLevel, iIndex)));
    }
    HudFuzzCheck(a_rA.m_uCount1 == a_rB.m_uCount1 && a_rA.m_uCount2 == a_rB.m_uCount2);
    HudFuzzCheck(a_rA.m_sText3.Equals(a_rB.m_sText3));
}

void CompareRoot(const oCQ1RootSettingsGo& a_rA, const oCQ1RootSettingsGo& a_rB)
{
    HudFuzzCheck(a_rA.m_vLoadingLevelItems.Count() == a_rB.m_vLoadingLevelItems.Count());
    HudFuzzCheck(a_rA.m_vExtraMaterialItems.Count() == a_rB.m_vExtraMaterialItems.Count());
    HudFuzzCheck(SamePath(a_rA.GetLoadingPicture(nullptr), a_rB.GetLoadingPicture(nullptr)));
    for (const oCQ1LoadingLevelItemDesc& rItem : a_rA.m_vLoadingLevelItems)
        HudFuzzCheck(SamePath(a_rA.GetLoadingPicture(&rItem.m_sLevelPath), a_rB.GetLoadingPicture(&rItem.m_sLevelPath)));
    for (std::int32_t i : kHudIndices)
    {
        HudFuzzCheck(SamePath(a_rA.GetSkin(i).m_rGrumboCoopPic, a_rB.GetSkin(i).m_rGrumboCoopPic));
        HudFuzzCheck(a_rA.GetEnemyLimit(i) == a_rB.GetEnemyLimit(i));
        HudFuzzCheck(a_rA.IsMarkedLevelChallenge(i, 1) == a_rB.IsMarkedLevelChallenge(i, 1));
    }
}

template <class T> bool LoadObject(T* a_pObject, bool a_bText, const std::uint8_t* a_pData, std::size_t a_uSize)
{
    if (a_bText)
    {
        const std::string sText(reinterpret_cast<const char*>(a_pData), a_uSize);
        return LoadFromText(oCString(oSStringRef(sText)), a_pObject);
    }
    oCTVector<std::uint8_t> vBytes;
    for (std::size_t i = 0; i < a_uSize; ++i)
        vBytes.Add(a_pData[i]);
    return LoadFromBinaryBuffer(vBytes, a_pObject);
}

// Written and read back, then registered and unregistered in a scene.
template <class T, class Compare>
void Exercise(T* a_pObject, Compare&& a_fnCompare)
{
    oCTVector<std::uint8_t> vBytes;
    HudFuzzCheck(SaveToBinaryBuffer(a_pObject, vBytes));
    T* pBack = oTCreateSerializable<T>();
    HudFuzzCheck(LoadFromBinaryBuffer(vBytes, pBack));
    a_fnCompare(*a_pObject, *pBack);
    oDestroySerializable(pBack);
    {
        oCGameScene oScene;
        oSLoadedLevel* pLevel = oScene.GetLevelManager().CreateEmptyLevel();
        HudFuzzCheck(pLevel != nullptr);
        pLevel->m_oLevel.AddObject(a_pObject);
        oScene.RunPostRegisterPass();
        pLevel->m_oLevel.RemoveObject(a_pObject);
        (void)oScene.GetLevelManager().UnloadAll(); // a teardown goes on
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    oSetMainThreadId(oGetCurrentThreadId());
    // References resolve through the libraries (a texture not found is the
    // library's placeholder).
    oSResourceManager::Get().Start();
    HudFuzzCheck(oCQ1BasicHudSettingsGo::GetStaticMetaClass() != nullptr);
    HudFuzzCheck(oCQ1RootSettingsGo::GetStaticMetaClass() != nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    if (a_uSize == 0 || a_uSize > 65536)
        return 0;
    const bool bText = (a_pData[0] & 1) == 0;
    const bool bHud = (a_pData[0] & 2) == 0;
    if (bHud)
    {
        auto* pHud = oTCreateSerializable<oCQ1BasicHudSettingsGo>();
        if (LoadObject(pHud, bText, a_pData + 1, a_uSize - 1))
            Exercise(pHud, CompareHud);
        oDestroySerializable(pHud);
    }
    else
    {
        auto* pRoot = oTCreateSerializable<oCQ1RootSettingsGo>();
        if (LoadObject(pRoot, bText, a_pData + 1, a_uSize - 1))
            Exercise(pRoot, CompareRoot);
        oDestroySerializable(pRoot);
    }
    oSResourceManager::Get().ReleaseAllUnused();
    return 0;
}

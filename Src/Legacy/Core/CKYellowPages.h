#pragma once

#include <cstdint>

class IKBaseClass;
class IKLoadingInterfaces;
class IKSavingInterfaces;
class CKCoreFactory;
class CKCoreManager;
class CFileIOManager;
struct KStartParams;

// The legacy engine's registry: a fixed table of pointers to its singletons
// (modules, managers, services, the level, the game manager), all null until
// their owners fill them; an owner clears its field when it is destroyed.
// One instance, created with the core objects (CreateCoreSingletons) and
// reached through oGetLegacyYellowPages().
//
// FindObject routes an object query by (category, identifier) to the
// singleton that owns such objects.
class CKYellowPages
{
public:
    // The service lookup of the service manager (its first service with the
    // identifier, or null). The service manager installs it.
    using oFnFindService = IKBaseClass* (*)(IKBaseClass* a_pServiceManager, int a_iClassId);

    CKYellowPages() = default;
    CKYellowPages(const CKYellowPages&) = delete;
    CKYellowPages& operator=(const CKYellowPages&) = delete;
    virtual ~CKYellowPages() = default;

    // The registry-wide object query (see IKBaseClass::QueryObject for
    // a_iCount and a_pOut):
    //   0/1-4: the service manager, graphics, sound, input module; other
    //          identifiers of 0: the game loop's QueryObject;
    //   1/2, 1/3: the collision and camera services; other identifiers of 1:
    //          the service manager's service of that identifier;
    //   2, 4, 12: the core manager's QueryObject;
    //   10, 13, and 11 but 11/6: the graphics module's QueryObject;
    //   11/6: the collision service's QueryObject;
    //   other categories: no object, true only for a count of 0.
    // A fixed answer or the service lookup is true when the object exists; a
    // routed query answers what the owner answers (false without an owner).
    bool FindObject(int a_iCategory, int a_iClassId, int a_iCount, void* a_pOut) const;

    void SetFindService(oFnFindService a_pfnFindService) { m_pfnFindService = a_pfnFindService; }

    // The fields, in the registry's order.
    IKLoadingInterfaces* GetCurrentLoadingManager() const { return m_pCurrentLoadingManager; }
    void SetCurrentLoadingManager(IKLoadingInterfaces* a_p) { m_pCurrentLoadingManager = a_p; }
    IKBaseClass* GetGraphicsModule() const { return m_pGraphicsModule; }
    void SetGraphicsModule(IKBaseClass* a_p) { m_pGraphicsModule = a_p; }
    IKBaseClass* GetSceneRoot() const { return m_pSceneRoot; }
    void SetSceneRoot(IKBaseClass* a_p) { m_pSceneRoot = a_p; }
    IKBaseClass* GetFirstSectorRoot() const { return m_pFirstSectorRoot; }
    void SetFirstSectorRoot(IKBaseClass* a_p) { m_pFirstSectorRoot = a_p; }
    IKBaseClass* GetInputModule() const { return m_pInputModule; }
    void SetInputModule(IKBaseClass* a_p) { m_pInputModule = a_p; }
    IKBaseClass* GetSoundModule() const { return m_pSoundModule; }
    void SetSoundModule(IKBaseClass* a_p) { m_pSoundModule = a_p; }
    CKCoreFactory* GetFactory() const { return m_pFactory; }
    void SetFactory(CKCoreFactory* a_p) { m_pFactory = a_p; }
    IKBaseClass* GetServiceManager() const { return m_pServiceManager; }
    void SetServiceManager(IKBaseClass* a_p) { m_pServiceManager = a_p; }
    IKBaseClass* GetServiceLife() const { return m_pServiceLife; }
    void SetServiceLife(IKBaseClass* a_p) { m_pServiceLife = a_p; }
    CKCoreManager* GetCoreManager() const { return m_pCoreManager; }
    void SetCoreManager(CKCoreManager* a_p) { m_pCoreManager = a_p; }
    CFileIOManager* GetFileIOManager() const { return m_pFileIOManager; }
    void SetFileIOManager(CFileIOManager* a_p) { m_pFileIOManager = a_p; }
    IKBaseClass* GetGameLoop() const { return m_pGameLoop; }
    void SetGameLoop(IKBaseClass* a_p) { m_pGameLoop = a_p; }
    IKBaseClass* GetManager2d() const { return m_pManager2d; }
    void SetManager2d(IKBaseClass* a_p) { m_pManager2d = a_p; }
    void* GetTextureManager() const { return m_pTextureManager; }
    void SetTextureManager(void* a_p) { m_pTextureManager = a_p; }
    IKBaseClass* GetAnimationManager() const { return m_pAnimationManager; }
    void SetAnimationManager(IKBaseClass* a_p) { m_pAnimationManager = a_p; }
    void* GetTimeManager() const { return m_pTimeManager; }
    void SetTimeManager(void* a_p) { m_pTimeManager = a_p; }
    IKLoadingInterfaces* GetLoadingManager() const { return m_pLoadingManager; }
    void SetLoadingManager(IKLoadingInterfaces* a_p) { m_pLoadingManager = a_p; }
    IKSavingInterfaces* GetSavingManager() const { return m_pSavingManager; }
    void SetSavingManager(IKSavingInterfaces* a_p) { m_pSavingManager = a_p; }
    KStartParams* GetStartParams() const { return m_pStartParams; }
    void SetStartParams(KStartParams* a_p) { m_pStartParams = a_p; }
    IKBaseClass* GetCollisionService() const { return m_pCollisionService; }
    void SetCollisionService(IKBaseClass* a_p) { m_pCollisionService = a_p; }
    IKBaseClass* GetDetectionService() const { return m_pDetectionService; }
    void SetDetectionService(IKBaseClass* a_p) { m_pDetectionService = a_p; }
    IKBaseClass* GetEffectsService() const { return m_pEffectsService; }
    void SetEffectsService(IKBaseClass* a_p) { m_pEffectsService = a_p; }
    IKBaseClass* GetProjectilesService() const { return m_pProjectilesService; }
    void SetProjectilesService(IKBaseClass* a_p) { m_pProjectilesService = a_p; }
    IKBaseClass* GetPathFindingService() const { return m_pPathFindingService; }
    void SetPathFindingService(IKBaseClass* a_p) { m_pPathFindingService = a_p; }
    IKBaseClass* GetCameraService() const { return m_pCameraService; }
    void SetCameraService(IKBaseClass* a_p) { m_pCameraService = a_p; }
    IKBaseClass* GetEventService() const { return m_pEventService; }
    void SetEventService(IKBaseClass* a_p) { m_pEventService = a_p; }
    IKBaseClass* GetMarkerService() const { return m_pMarkerService; }
    void SetMarkerService(IKBaseClass* a_p) { m_pMarkerService = a_p; }
    IKBaseClass* GetAvoidanceService() const { return m_pAvoidanceService; }
    void SetAvoidanceService(IKBaseClass* a_p) { m_pAvoidanceService = a_p; }
    IKBaseClass* GetBeaconService() const { return m_pBeaconService; }
    void SetBeaconService(IKBaseClass* a_p) { m_pBeaconService = a_p; }
    void* GetTrcManager() const { return m_pTrcManager; }
    void SetTrcManager(void* a_p) { m_pTrcManager = a_p; }
    IKBaseClass* GetCinematicService() const { return m_pCinematicService; }
    void SetCinematicService(IKBaseClass* a_p) { m_pCinematicService = a_p; }
    IKBaseClass* GetSequenceService() const { return m_pSequenceService; }
    void SetSequenceService(IKBaseClass* a_p) { m_pSequenceService = a_p; }
    IKBaseClass* GetShadowService() const { return m_pShadowService; }
    void SetShadowService(IKBaseClass* a_p) { m_pShadowService = a_p; }
    IKBaseClass* GetGameManager() const { return m_pGameManager; }
    void SetGameManager(IKBaseClass* a_p) { m_pGameManager = a_p; }
    IKBaseClass* GetLevel() const { return m_pLevel; }
    void SetLevel(IKBaseClass* a_p) { m_pLevel = a_p; }
    IKBaseClass* GetLocManager() const { return m_pLocManager; }
    void SetLocManager(IKBaseClass* a_p) { m_pLocManager = a_p; }
    IKBaseClass* GetErrorManager() const { return m_pErrorManager; }
    void SetErrorManager(IKBaseClass* a_p) { m_pErrorManager = a_p; }

private:
    IKLoadingInterfaces* m_pCurrentLoadingManager = nullptr; // the reader files opened for reading take
    IKBaseClass* m_pGraphicsModule = nullptr;                 // (0, 2)
    IKBaseClass* m_pSceneRoot = nullptr;                      // the scene graph's root branch
    IKBaseClass* m_pFirstSectorRoot = nullptr;                // scene root of the level's first sector
    IKBaseClass* m_pInputModule = nullptr;                    // (0, 4)
    IKBaseClass* m_pSoundModule = nullptr;                    // (0, 3)
    CKCoreFactory* m_pFactory = nullptr;
    IKBaseClass* m_pServiceManager = nullptr; // (0, 1)
    IKBaseClass* m_pServiceLife = nullptr;    // (1, 1)
    CKCoreManager* m_pCoreManager = nullptr;
    CFileIOManager* m_pFileIOManager = nullptr;
    IKBaseClass* m_pGameLoop = nullptr;
    IKBaseClass* m_pManager2d = nullptr; // (13, 16)
    void* m_pTextureManager = nullptr;
    IKBaseClass* m_pAnimationManager = nullptr; // (13, 8)
    void* m_pTimeManager = nullptr;
    IKLoadingInterfaces* m_pLoadingManager = nullptr;
    IKSavingInterfaces* m_pSavingManager = nullptr;
    KStartParams* m_pStartParams = nullptr;
    IKBaseClass* m_pCollisionService = nullptr;   // (1, 2)
    IKBaseClass* m_pDetectionService = nullptr;   // (1, 7)
    IKBaseClass* m_pEffectsService = nullptr;     // (1, 14)
    IKBaseClass* m_pProjectilesService = nullptr; // (1, 13)
    [[maybe_unused]] void* m_pReserved = nullptr; // always null
    IKBaseClass* m_pPathFindingService = nullptr; // (1, 6)
    IKBaseClass* m_pCameraService = nullptr;      // (1, 3)
    IKBaseClass* m_pEventService = nullptr;       // (1, 5)
    IKBaseClass* m_pMarkerService = nullptr;      // (1, 8)
    IKBaseClass* m_pAvoidanceService = nullptr;   // (1, 9)
    IKBaseClass* m_pBeaconService = nullptr;      // (1, 11)
    void* m_pTrcManager = nullptr;                // the cross-thread call manager
    IKBaseClass* m_pCinematicService = nullptr;   // (1, 4)
    IKBaseClass* m_pSequenceService = nullptr;    // (1, 10)
    IKBaseClass* m_pShadowService = nullptr;      // (1, 12)
    IKBaseClass* m_pGameManager = nullptr;
    IKBaseClass* m_pLevel = nullptr;
    IKBaseClass* m_pLocManager = nullptr; // (12, 59)
    IKBaseClass* m_pErrorManager = nullptr;

    oFnFindService m_pfnFindService = nullptr;
};

// The registry of the legacy core (defined with the core factory).
CKYellowPages* oGetLegacyYellowPages();

// The entry of one slot of the registry as T (the slot's getter names it);
// null without a registry, with an empty slot or one of another class.
template<class T, class TEntry>
T* KFindInPages(TEntry* (CKYellowPages::*a_pfnGet)() const)
{
    const CKYellowPages* pPages = oGetLegacyYellowPages();
    return pPages ? dynamic_cast<T*>((pPages->*a_pfnGet)()) : nullptr;
}

// A service's own entry in the registry, through the accessors of its slot:
// filed when it is made, and taken out when it goes only while the slot
// still holds it (a successor filed meanwhile stays). Nothing without a
// registry.
inline void KFileInPages(void (CKYellowPages::*a_pfnSet)(IKBaseClass*), IKBaseClass* a_pService)
{
    if (CKYellowPages* pPages = oGetLegacyYellowPages())
        (pPages->*a_pfnSet)(a_pService);
}
inline void KWithdrawFromPages(IKBaseClass* (CKYellowPages::*a_pfnGet)() const,
                               void (CKYellowPages::*a_pfnSet)(IKBaseClass*), const IKBaseClass* a_pService)
{
    if (CKYellowPages* pPages = oGetLegacyYellowPages(); pPages && (pPages->*a_pfnGet)() == a_pService)
        (pPages->*a_pfnSet)(nullptr);
}

#pragma once

#include "Legacy/Core/IKGameLoop.h"

#include <cstdint>

class CKServiceManager;
class CKLoadingManager;
class CKSavingManager;
class CKErrorManager;
class IKGameManager;
class DODezedid;

// The legacy game loop (12, 1; class word 76): creates and owns the modules
// and managers of the legacy engine, runs one legacy frame per engine frame
// in a fixed order, passes the life cycle on to the level, the game
// manager, the time and the modules, and shuts them down in order.
//
// The input (0, 4) and sound (0, 3) modules are optional: when one is not
// registered or its Init fails it is dropped, and every frame step and
// life-cycle call skips it. Main thread only.
class CKGameLoop : public IKGameLoop
{
public:
    static constexpr int Category = 12;
    static constexpr int ClassId = 1;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::uint32_t ScratchSize = ScratchMemorySize;
    static constexpr std::uint32_t BlankColour = 0xFF000000u;

    ~CKGameLoop() override;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKGameLoop::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassCategory() const override { return Category; }
    int GetClassId() const override { return ClassId; }
    std::uint8_t GetStorageMode() const override { return KStorageFoundByQuery; }
    int DeclareSave(int a_iKind) override;
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile*, int) override { return 1; }
    void Start() override;
    void Restart() override;
    void Stop() override;
    void Pause() override;
    void Resume() override;
    void Update(IKTime*) override {}

    // Creates the scratch block, call manager, error manager, time,
    // graphics module with its renderer, input, sound, service manager,
    // loading and saving managers and the level, in that order. 1; 0 when
    // the time, the graphics or the service manager fails (the loop then
    // holds what it made until Shutdown).
    int Init(void* a_pStartParams);
    // Releases the level's module data, then destroys everything Init made,
    // in order. 1.
    int Shutdown();
    // ReleaseLevel of graphics, input and sound, the localisation's level
    // texts, then each service's level release in identifier order.
    void ReleaseLevelModules();

    // One full legacy frame. False when no legacy frame ran: a hold took
    // effect, or a queued call still waits (an idle frame was presented).
    bool FrameStep();
    // The end of every frame (full or idle), while a debug text output
    // exists: the renderer's statistics line of this frame, then the end of
    // the debug text (drawn when the renderer shows statistics, else
    // emptied; emptied without a renderer).
    void WriteDebugText();

    // IKGameLoop.
    void SetGameManager(IKBaseClass* a_pGameManager) override;
    IKBaseClass* GetGameManager() const override;
    void RunIdleFrameStep() override;
    void RequestHold(float a_fRealTime) override;
    CTimeManager* GetTimeManager() const override { return m_pTimeManager; }
    CKTrcManager* GetTrcManager() const override { return m_pTrcManager; }
    CKTime* GetTime() const override;

    CKServiceManager* GetServiceManager() const { return m_pServiceManager; }
    DODezedid* GetGraphics() const { return m_pGraphics; }
    IKModule* GetInput() const { return m_pInput; }
    IKModule* GetSound() const { return m_pSound; }
    CKLoadingManager* GetLoadingManager() const { return m_pLoadingManager; }
    CKSavingManager* GetSavingManager() const { return m_pSavingManager; }
    bool IsIdleStep() const { return m_uIdleStep != 0; }
    void SetHoldEnabled(bool a_bEnabled) { m_uHoldEnabled = a_bEnabled ? 1 : 0; }
    static void* GetScratchBlock();
    void* GetScratchMemory() const override { return GetScratchBlock(); }

private:
    // The level, then the game manager (the time and modules follow).
    template<class TCall>
    void Cascade(TCall a_fnCall);
    IKUpdatable* GetLevel() const;
    void DestroyModule(IKModule*& a_rpModule);

    CKServiceManager* m_pServiceManager = nullptr;
    CTimeManager* m_pTimeManager = nullptr;
    DODezedid* m_pGraphics = nullptr;
    IKModule* m_pInput = nullptr;
    IKModule* m_pSound = nullptr;
    CKLoadingManager* m_pLoadingManager = nullptr;
    CKSavingManager* m_pSavingManager = nullptr;
    IKGameManager* m_pGameManager = nullptr;
    CKErrorManager* m_pErrorManager = nullptr;
    CKTrcManager* m_pTrcManager = nullptr;
    std::uint8_t m_uHoldRequest = 0;
    std::uint8_t m_uHoldEnabled = 1;
    float m_fHoldMark = 0.0f;
    std::uint8_t m_uIdleStep = 0;
};

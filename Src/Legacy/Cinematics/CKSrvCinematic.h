#pragma once

#include "Kernel/Memory/oCLifeGuard.h"
#include "Legacy/Services/IKService.h"

#include <cstdint>
#include <utility>
#include <vector>

class CKCinematicScene;
class IKCinematicElement;
class IKNode2d;

// The cinematic service (1, 4; class words 257, 1, 1022, 12; priority 110):
// the level's cinematic scenes (scene n is the n-th of its table), started
// by messages 0x5NN or by the level table at the level's start, updated
// every frame, skipped with the bound control, and the letterbox overlay
// (two legacy 2D bars, mirrored by the game layer's bar windows) shown
// while a scene wants it.
//
// Level record (kind 0): the scene count, the scenes, then the top bar,
// bottom bar and fade quad (2D nodes, category 13). A count the record
// cannot hold, a record cut short or references of another kind fail the
// load.
class CKSrvCinematic : public IKService
{
public:
    static constexpr int ClassId = 4;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(1, ClassId);
    static constexpr std::uint8_t OverlayShown = 0x1;
    // The input action of the skip control, in Windows-1252.
    static constexpr const char* SkipActionName = "Service Cin\xE9matique";

    CKSrvCinematic();
    ~CKSrvCinematic() override;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKService::IsKindOf(a_uClassWord);
    }
    // Frees the scene table, forgets the three nodes and the overlay bit.
    void Clear() override;
    int GetClassCategory() const override { return 1; }
    int GetClassId() const override { return ClassId; }
    // Registers with the saving manager; kinds 0 and 4 reset every scene
    // and the three nodes.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    // Family 5: n below the scene count plays scene n, otherwise stops scene
    // n - count when it runs. 1 for every message.
    int OnMessage(int a_iMessage, void* a_pParameter) override;

    // Plays every scene whose level-table byte for the current level number
    // is set and which does not run.
    void Start() override;
    // Stops every running scene.
    void Restart() override;
    // Aborts every running scene; the overlay bit cleared.
    void Stop() override;
    void Pause() override {}
    void Resume() override {}
    void Update(IKTime* a_pTime) override;
    // Clears every field. 1.
    int Init() override;
    void Shutdown() override {}
    // The level's scenes go with the level (traced as
    // "Service4.ReleaseLevel" while calls are recorded).
    void ReleaseLevel() override;

    // The skip control: control (a_iControl & 0xFF) of the input action
    // SkipActionName; none without the action or the control.
    void BindSkipControl(int a_iControl);
    // The first scene whose link table holds the element, or null.
    CKCinematicScene* FindSceneOfElement(const IKCinematicElement* a_pElement) const;
    void PlayScene(std::uint32_t a_uScene);
    void StopScene(std::uint32_t a_uScene);
    void ShowOverlay();
    void HideOverlay();

    // What the game asks: the skip control bound (the argument is the
    // control) and the running scenes stopped.
    void ResetScenes(int a_iControl);
    // Whether a scene of the level's kind runs.
    bool IsScenePlaying() const;
    // Whether a scene is marked as the level's intro.
    bool HasIntroScene() const;
    const std::vector<CKCinematicScene*>& GetScenes() const { return m_vScenes; }
    void SetScenes(std::vector<CKCinematicScene*> a_vScenes) { m_vScenes = std::move(a_vScenes); }
    const std::uint8_t* GetSkipControl() const { return m_pSkipControl; }
    void SetSkipControl(const std::uint8_t* a_pControl) { m_pSkipControl = a_pControl; }

    std::uint8_t m_u8Overlay = 0;
    IKNode2d* m_pTopBar = nullptr;
    IKNode2d* m_pBottomBar = nullptr;
    IKNode2d* m_pFadeQuad = nullptr;

private:
    // Walks the scenes with what each call may do: a scene (through its
    // elements) may destroy scenes, itself included (passed over), drop the
    // table (Clear, Load, ReleaseLevel: the walk ends) or destroy the
    // service (the walk ends; false).
    template <class F> bool WalkScenes(F&& a_fnVisit);

    std::vector<CKCinematicScene*> m_vScenes;
    const std::uint8_t* m_pSkipControl = nullptr;
    // Ends when the table is dropped and with the service.
    oCLifeAnchor m_oScenesLife;
    oCLifeAnchor m_oLife;
};

// The registry's cinematic service (null without one).
CKSrvCinematic* KGetCinematicService();

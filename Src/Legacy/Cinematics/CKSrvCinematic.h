#pragma once

#include "Legacy/Services/IKService.h"

#include <cstdint>
#include <vector>

class CKCinematicScene;

// The cinematic service (1, 4; class words 257, 1, 1022, 12) in its least
// form: the level's cinematic scenes (each joins when its level record is
// read), which it stops and resets, and the questions the game asks of them.
class CKSrvCinematic : public IKService
{
public:
    static constexpr int ClassId = 4;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(1, ClassId);

    CKSrvCinematic();
    ~CKSrvCinematic() override;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKService::IsKindOf(a_uClassWord);
    }
    void Clear() override { m_vScenes.clear(); }
    int GetClassCategory() const override { return 1; }
    int GetClassId() const override { return ClassId; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile*, int) override { return 1; }
    void Start() override {}
    void Stop() override {}
    void Pause() override {}
    void Resume() override {}
    void Update(IKTime*) override {}
    int Init() override { return 1; }
    void Shutdown() override {}
    // The level's scenes go with the level (traced as
    // "Service4.ReleaseLevel" while calls are recorded).
    void ReleaseLevel() override;

    // A scene joins once; null is ignored.
    void AddScene(CKCinematicScene* a_pScene);
    void RemoveScene(CKCinematicScene* a_pScene);
    const std::vector<CKCinematicScene*>& GetScenes() const { return m_vScenes; }
    // Stops every scene and resets its time (the argument is unused).
    void ResetScenes(int a_iUnused);
    // Whether a scene plays (running, of the level's kind).
    bool IsScenePlaying() const;
    // Whether a scene is marked as the level's intro.
    bool HasIntroScene() const;

private:
    std::vector<CKCinematicScene*> m_vScenes;
};

// The registry's cinematic service (null without one).
CKSrvCinematic* KGetCinematicService();

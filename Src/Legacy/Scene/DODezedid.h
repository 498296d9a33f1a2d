#pragma once

#include "Legacy/Core/IKBaseClass.h"

#include <cstdint>

class CRenderer;

// The legacy graphics module (0, 2) in its least form: a recording
// stand-in (KCallRecord) that starts and stops nothing of the graphics
// library. It makes the renderer (13, 1), which makes the 2D manager and
// the scene's root branch, and answers the queries routed to it for the 2D
// manager (13, 16).
class DODezedid : public IKModule
{
public:
    static constexpr int Category = 0;
    static constexpr int ClassId = 2;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int InitFailed = 65537;

    ~DODezedid() override;
    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKModule::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassCategory() const override { return Category; }
    int GetClassId() const override { return ClassId; }
    bool QueryObject(int a_iCategory, int a_iClassId, int a_iCount, void* a_pOut) override;
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    void Start() override;
    void Restart() override;
    void Stop() override;
    void Pause() override;
    void Resume() override;
    void Update(IKTime* a_pTime) override;
    // 1, or 65537 while s_bFailInit is set.
    int Init(void* a_pStartParams) override;
    // Destroys the renderer.
    void Shutdown() override;
    void BeginFrame(IKTime* a_pTime) override;
    void EndFrame(IKTime* a_pTime) override;
    void ReleaseLevel() override;

    // Makes and initialises the renderer; null (nothing left) when that
    // fails.
    CRenderer* CreateRenderer(void* a_pStartParams);
    CRenderer* GetRenderer() const { return m_pRenderer; }
    // Redraws the scene after a change of what it holds.
    void RefreshScene();
    // Clears the display to a colour and shows it.
    void BlankDisplay(std::uint32_t a_uColour);

    // Test switches: the next Init fails; the next renderer fails.
    static inline bool s_bFailInit = false;
    static inline bool s_bFailRenderer = false;

private:
    CRenderer* m_pRenderer = nullptr;
};

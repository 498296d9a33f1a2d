#pragma once

#include "Legacy/Core/IKBaseClass.h"
#include "Legacy/Graphics/Core/GfxMatrix.h"

#include <cstdint>

struct GfxFileSystem;
struct KStartParams;
class CRenderer;
class CTextureManager;
class CAnimationManager;

// The legacy graphics module (0, 2; class word 128): starts and stops the
// legacy graphics library, installs its file systems (the operating system's,
// the default, beside the file-I/O manager's "QZV:" device), owns the
// renderer, and once a legacy frame advances the 16-bit frame counter (1 to
// 65534, then 1 again), brings the scene's matrices and cameras up to date,
// traverses the scene against the view planes and empties the library's
// dirty-frame list. Main thread only; the library's frame lock guards the
// dirty-frame list.
//
// Its level record is its renderer's, followed by its texture manager's
// (which reads only level localisation files); the game file (kind 1)
// reaches neither.
class DODezedid : public IKModule
{
public:
    static constexpr int Category = 0;
    static constexpr int ClassId = 2;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int InitFailed = 65537;
    // The legacy engine's own engine plugin.
    static constexpr std::uint32_t EnginePluginId = 0x1B7;

    ~DODezedid() override;
    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKModule::IsKindOf(a_uClassWord);
    }
    // Releases the renderer's level data.
    void Clear() override;
    int GetClassCategory() const override { return Category; }
    int GetClassId() const override { return ClassId; }
    // Category 13: 3 the renderer's clone manager, 8 the animation manager,
    // 16 the 2D manager; the menu manager (17) is not held yet. Others:
    // false.
    bool QueryObject(int a_iCategory, int a_iClassId, int a_iCount, void* a_pOut) override;
    // Kind 0 and 2 register the module with the saving manager; every kind
    // reaches the renderer. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    int Prepare(int a_iKind) override;
    std::uint8_t GetStorageMode() const override { return KStorageFoundByQuery; }
    void Start() override;
    void Restart() override;
    void Stop() override;
    void Pause() override;
    void Resume() override;
    // The legacy frame (see the class comment).
    void Update(IKTime* a_pTime) override;
    // 1, or InitFailed at the first step that fails (the library is taken
    // down as far as it was started).
    int Init(void* a_pStartParams) override;
    void Shutdown() override;
    void BeginFrame(IKTime* a_pTime) override;
    void EndFrame(IKTime* a_pTime) override;
    void ReleaseLevel() override;
    // What a change of language asks of the registry's 2D manager (nothing
    // without one): its shutdown, its fonts cleared before the new
    // language's files are read, and told of them after.
    virtual void Shutdown2d();
    virtual void OnFontsChanged();
    virtual void Clear2dFonts();

    // Makes and opens the renderer; null (nothing left) when that fails.
    CRenderer* CreateRenderer(void* a_pStartParams);
    CRenderer* GetRenderer() const { return m_pRenderer; }
    CTextureManager* GetTextureManager() const { return m_pTextureManager; }
    CAnimationManager* GetAnimationManager() const { return m_pAnimationManager; }
    std::uint16_t GetFrameNumber() const;
    // Puts the scene root's hierarchy on the dirty list and brings it up to
    // date.
    void SyncSceneRoot();
    // Clears the main camera's raster to a colour and presents it.
    void BlankDisplay(std::uint32_t a_uColour);
    bool IsLibraryStarted() const { return m_bStarted; }
    // The screen fade colour, marked changed when a new value differs.
    void SetFadeColour(std::uint32_t a_uColour)
    {
        if (a_uColour != m_uFadeColour)
        {
            m_uFadeColour = a_uColour;
            m_uFadeChanged = 1;
        }
    }
    std::uint32_t GetFadeColour() const { return m_uFadeColour; }
    bool IsFadeChanged() const { return m_uFadeChanged != 0; }
    void SetFadeChanged(bool a_bChanged) { m_uFadeChanged = a_bChanged ? 1 : 0; }

    // Test switches: Init fails at this step (2-12; 0 none); the next
    // renderer's open fails.
    static inline int s_iFailStep = 0;
    static inline bool s_bFailRenderer = false;

private:
    // Takes the library down as far as it was started.
    void StopLibrary();

    CRenderer* m_pRenderer = nullptr;
    CTextureManager* m_pTextureManager = nullptr;
    CAnimationManager* m_pAnimationManager = nullptr;
    std::uint32_t m_uWindow = 0;
    GfxFileSystem* m_pSystemFiles = nullptr;
    GfxMatrix* m_pIdentity = nullptr;
    bool m_bStarted = false;
    std::uint32_t m_uFadeColour = 0;
    std::uint8_t m_uFadeChanged = 0;
};

// Empties the library's dirty-frame list under the frame lock, clearing the
// hierarchy bits of every root on it (however many); answers how many.
int KSceneFlushDirtyFrames();

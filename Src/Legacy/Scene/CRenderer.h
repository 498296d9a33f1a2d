#pragma once

#include "Legacy/Core/IKBaseClass.h"
#include "Legacy/Graphics/Core/GfxValueTypes.h"

#include <cstdint>
#include <string>

struct GfxLight;
struct GfxWorld;
struct KStartParams;
class CAccumulator;
class CCloneManager;
class CManager2d;
class CScreen;
class CSGRootNode;

// The legacy renderer (13, 1; class word 77): it holds the scene root read
// from the level (and publishes it in the registry), the library world with
// an ambient and a directional light, the screen and the 2D manager. The
// drawing itself is the engine's, through the game layer's mirror; the
// renderer keeps the legacy side in the state the mirror reads.
//
// Level record (kind 0, inside the graphics module's): scene root
// (reference), ambient and directional colours (four floats each), fog
// colour (4 bytes), fog start (percent of the far distance), render flags
// (bits 1-5 cleared after load) and one byte kept for its readers.
class CRenderer : public IKSerializable
{
public:
    // The accumulators the drawing pass clears or flushes (the first of the table).
    static constexpr int PassAccumulatorCount = 11;
    static constexpr int Category = 13;
    static constexpr int ClassId = 1;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    // Render flags the game loop's Stop sets so that no legacy drawing runs.
    static constexpr std::uint32_t UpdateBlockingBits = 0x1E;
    static constexpr int RecordSize = 49;

    ~CRenderer() override;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKSerializable::IsKindOf(a_uClassWord);
    }
    // Forgets the scene root (and clears the registry's).
    void Clear() override;
    int GetClassCategory() const override { return Category; }
    int GetClassId() const override { return ClassId; }
    // Kind 0: the scene root; every kind: the 2D manager. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile*, int) override { return 1; }
    // The record for kind 0; then, for every kind, the registry's scene
    // root becomes the renderer's. 1; 0 when the file ends inside it.
    int Load(IKFile* a_pFile, int a_iKind) override;
    std::uint8_t GetStorageMode() const override { return KStorageFoundByQuery; }

    // 1, or 0 when the screen cannot be opened.
    int Open(KStartParams* a_pParams);
    virtual void Close();

    // Appends "%2d fps %2.2f ms %3d %% %7s" (the loading part only while a
    // file is being read, a_iLoading >= 0) with the mean of the last four
    // frame times after adding this one; answers the line.
    std::string BuildStatisticsLine(int a_iFramesPerSecond, float a_fFrameMilliseconds, int a_iLoading);
    // Whether the debug text is drawn at the end of a frame (1 at
    // construction) or only emptied.
    bool ShowsStatistics() const { return m_uShowStatistics != 0; }
    void SetShowStatistics(bool a_bShow) { m_uShowStatistics = a_bShow ? 1 : 0; }
    // Adds this frame's statistics line to the debug text output: the time
    // manager's frames per second, its frame's delta in milliseconds and,
    // while a loading manager exists, its progress. Nothing without a debug
    // text output.
    void AddStatisticsLine();
    // Ends the frame's debug text: drawn and emptied while statistics are
    // shown, else only emptied. Nothing without a debug text output.
    void EndDebugText() const;
    // The library-side drawing of the overlay: within the overlay camera's
    // update, the statistics line, the pass's render states with fog off,
    // and the end of the debug text. 1; 0 (nothing done) when the camera's
    // update cannot begin.
    int RenderScene();
    // The render states of the library-side pass (fog by render flags bit
    // 0, in the fog colour).
    void ApplyRenderStates() const;

    CScreen* GetScreen() const { return m_pScreen; }
    CSGRootNode* GetSceneRoot() const { return m_pSceneRoot; }
    CManager2d* GetManager2d() const { return m_pManager2d; }
    CCloneManager* GetCloneManager() const { return m_pCloneManager; }
    // The table of the fourteen accumulators (null before open and past
    // the table).
    CAccumulator* GetAccumulator(int a_iIndex) const;
    // The library-side drawing of the scene, within the main camera's
    // update (its fog distance set first to far x fog start x 0.01):
    // accumulators 0 to 10 in table order, each flushed after the pass's
    // render states, or cleared without drawing when render flags bit 1 is
    // set; then, when the low byte of the render flags is 64 or more (bits 6
    // or 7), bit 5 is set and the back-buffer copy drawn with the overlay
    // alpha. 1; 0 without accumulators, or when the camera's update cannot
    // begin (the accumulators are then cleared).
    int RenderAccumulators();
    GfxWorld* GetWorld() const { return m_pWorld; }
    GfxLight* GetAmbientLight() const { return m_pAmbient; }
    GfxLight* GetDirectionalLight() const { return m_pDirectional; }
    std::uint32_t GetFlags() const { return m_uRenderFlags; }
    void SetFlags(std::uint32_t a_uFlags) { m_uRenderFlags = a_uFlags; }
    GfxRGBA GetFogColour() const { return m_oFogColour; }
    void SetFogColour(const GfxRGBA& a_rColour) { m_oFogColour = a_rColour; }
    float GetFogStart() const { return m_fFogStart; }
    float GetOverlayAlpha() const { return m_fOverlayAlpha; }
    std::uint8_t GetLastByte() const { return m_uLastByte; }
    // The background colour (24 bits) the legacy look clears to, with its
    // changed flag for the drawing side, and a second colour word beside it
    // (the sky's ramps write both).
    std::uint32_t GetBackgroundColour() const { return m_uBackgroundColour; }
    void SetBackgroundColour(std::uint32_t a_uColour)
    {
        m_uBackgroundColour = a_uColour & 0xFFFFFFu;
        m_bBackgroundChanged = true;
    }
    bool IsBackgroundChanged() const { return m_bBackgroundChanged; }
    void ClearBackgroundChanged() { m_bBackgroundChanged = false; }
    std::uint32_t GetSecondColour() const { return m_uSecondColour; }
    void SetSecondColour(std::uint32_t a_uColour) { m_uSecondColour = a_uColour; }

private:
    std::uint8_t m_uShowStatistics = 1;
    CScreen* m_pScreen = nullptr;
    CSGRootNode* m_pSceneRoot = nullptr;
    GfxLight* m_pAmbient = nullptr;
    GfxLight* m_pDirectional = nullptr;
    GfxWorld* m_pWorld = nullptr;
    CManager2d* m_pManager2d = nullptr;
    CCloneManager* m_pCloneManager = nullptr;
    CAccumulator* const* m_ppAccumulators = nullptr;
    GfxRGBA m_oFogColour{};
    float m_fFogStart = 0.8f;
    std::uint32_t m_uRenderFlags = 0;
    float m_fOverlayAlpha = 0.5f;
    std::uint8_t m_uLastByte = 0;
    std::uint32_t m_uBackgroundColour = 0;
    bool m_bBackgroundChanged = false;
    std::uint32_t m_uSecondColour = 0;
    float m_afFrameTimes[4] = {};
    int m_iNextFrameTime = 0;
    bool m_b2dOpen = false;
};

#pragma once

#include "Kernel/Text/oCTString.h"

#include <cstdint>

struct oSImDrawState;

// The shadow of the fixed-function and blend state the program last set on a
// window's GL context. Every render window owns one; the cache of the window
// whose context is current is the process-wide current cache (MakeCurrent
// switches it). Code that changes GL state goes through the setters, so the
// record always tells what was set; the setters never skip a call that
// repeats the recorded value (every setter reaches GL).
//
// Setters need a current context, and those that use entry points beyond
// OpenGL 1.1 (per-buffer blending, draw buffers, the active texture) need
// them loaded. Main thread only.
struct oSGlStateCache
{
    // Blend equations by index: add, subtract, min, max.
    enum EBlendEquation : int32_t { Add = 0, Subtract = 1, Min = 2, Max = 3 };
    // Destination factors of SetBlendSourceAlpha by index.
    enum EBlendDestination : uint32_t { OneMinusSourceAlpha = 0, One = 1 };

    int32_t m_iInitialised = 0;        // 1 once the defaults were applied or the context first made current
    bool m_bPolygonOffset = false;
    bool m_bBlend = true;
    bool m_abAdditive[4] = {true, true, true, true}; // source factor source alpha, destination not 1 - source alpha
    bool m_abOneOne[4] = {};           // blend function (one, one)
    bool m_bTexture2d = true;
    int32_t m_aiBlendEquation[4] = {}; // EBlendEquation per draw buffer
    int32_t m_iCullMode = 0;           // 0 none, 1 front faces, 2 back faces
    bool m_bAlphaTest = true;
    bool m_bScissor = false;
    bool m_bDepthWrite = true;
    uint8_t m_u8PolygonMode = 0;       // 0 filled, 1 lines
    oCString m_sLabel;                 // the window's title
    // 0 no depth test; 1 less, 2 less or equal, 3 greater, 5 equal, any
    // other value greater or equal.
    int32_t m_iDepthMode = 0;
    float m_fClearDepth = 1.0f;
    float m_afClearColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};

    // Empty label, then Reset.
    oSGlStateCache();

    // The record's start values, without a GL call: blending on, additive on
    // every buffer, 2D texturing on, no culling, alpha test on, scissor off,
    // depth write on, filled polygons, no depth test, clear depth 1, clear
    // colour transparent black.
    void Reset();
    // Puts the context in the engine's default state and records it:
    // (source alpha, 1 - source alpha) with the add equation on every
    // buffer, blending, 2D texturing and culling off, no alpha test, no
    // depth writes.
    void ApplyDefaults();

    // The per-buffer setters refuse a buffer index of s_uBlendBufferCount or
    // more: no GL call, no record.
    static constexpr uint32_t s_uBlendBufferCount = 4;
    void SetBlendEquation(int32_t a_iEquation, uint32_t a_uBuffer);
    void SetBlendAlpha(uint32_t a_uBuffer);
    void SetBlendOneOne(uint32_t a_uBuffer);
    void SetBlendAdditive(uint32_t a_uBuffer);
    void SetBlendSourceAlpha(uint32_t a_uDestination, uint32_t a_uBuffer);
    void SetBlending(bool a_bEnable);
    void SetDepthWrite(bool a_bWrite);
    void SetClearColor(float a_fR, float a_fG, float a_fB, float a_fA);
    // Records the value; the depth buffer itself is always cleared to 1.
    void SetClearDepth(float a_fDepth);
    void SetDepthMode(int32_t a_iMode);
    // The alpha test is only recorded here (the fixed-function test is set
    // where it is used).
    void ClearAlphaTest() { m_bAlphaTest = false; }
    void SetAlphaTest() { m_bAlphaTest = true; }
    void AssignAlphaTest(bool a_bAlphaTest) { m_bAlphaTest = a_bAlphaTest; }
    void SetCullMode(int32_t a_iMode);
    // Colour attachments 0 .. a_uCount - 1 (a_uCount 0 to 4).
    void SetDrawBufferCount(uint32_t a_uCount);
    void Disable2dTexturing();
    void Enable2dTexturing();
    void Set2dTexturing(bool a_bEnable);
    void SetPolygonMode(uint8_t a_u8Mode);
    void DisablePolygonOffset();
    void EnablePolygonOffset(float a_fFactor, float a_fUnits);
    void DisableScissor();
    void EnableScissor(int32_t a_iX, int32_t a_iY, int32_t a_iWidth, int32_t a_iHeight);
    // Enables the test with the rectangle when the width or the height is not
    // 0; disables it only when both are 0.
    void SetScissorRect(int32_t a_iX, int32_t a_iY, int32_t a_iWidth, int32_t a_iHeight);

    // The cache of the current context (null before any window was made current).
    static oSGlStateCache* GetCurrent() { return s_pCurrent; }
    static void SetCurrent(oSGlStateCache* a_pCache) { s_pCurrent = a_pCache; }

private:
    static inline oSGlStateCache* s_pCurrent = nullptr;
};

// Applies an immediate-renderer draw state through the current cache, with
// the fixed-function pipeline: blending (additive wins over alpha blend),
// alpha test (greater than 0.5), polygon mode, culling, depth test (less or
// equal) and writes, line width and point size, the 2D texture (off when the
// state has none; left as it was when its texture is not a 2D texture), the
// colour, and the model-view matrix: the render module's view matrix, times
// the state transform unless that is exactly the identity. Nothing is pushed:
// every immediate draw applies its state anew. Needs a current cache.
void oApplyImDrawState(const oSImDrawState& a_rState);

#pragma once

#include "Kernel/Containers/oCTReentrantList.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCVec3.h"
#include "Kernel/Memory/oCTSingleton.h"
#include "Kernel/Threads/oSCallback.h"

class oCImRenderer;
class oCNullImRenderer;

// A sphere that moves and grows (or shrinks) from its start to its end over
// its duration, then disappears.
struct oSImAnimatedSphere
{
    oCVec3 m_v3Start;
    oCVec3 m_v3End;
    float m_fStartRadius = 0.0f;
    float m_fEndRadius = 0.0f;
    float m_fDuration = 0.0f; // seconds
    float m_fElapsed = 0.0f;  // seconds
    oCColor m_cColor;
};

// The process-wide keeper of immediate drawing that outlives views: the 2D
// draw callbacks the window UI pass calls after its own overlays, and the
// animated spheres every view draws. One static instance exists from before
// the program's entry point to its exit. Main thread only.
class oCImRenderModule : public oCTSingleton<oCImRenderModule>
{
public:
    oCImRenderModule() = default;
    oCImRenderModule(const oCImRenderModule&) = delete;
    oCImRenderModule& operator=(const oCImRenderModule&) = delete;
    virtual ~oCImRenderModule();

    void AddAnimatedSphere(const oCVec3& a_v3Start, const oCVec3& a_v3End, float a_fStartRadius, float a_fEndRadius,
                           float a_fDuration, const oCColor& a_cColor);
    // Every sphere at its point of the way (elapsed / duration), in the
    // default state with its colour.
    void DrawAnimatedSpheres(oCImRenderer& a_rRenderer) const;
    // The engine's per-frame step: from the last sphere to the first, adds the
    // frame's time and removes a sphere whose elapsed time then exceeds its
    // duration (a sphere at exactly its duration is drawn once more).
    void AdvanceAnimatedSpheres(float a_fDelta);
    const oCTVector<oSImAnimatedSphere>& GetAnimatedSpheres() const { return m_vSpheres; }

    void AddDrawCallback(const oSCallback& a_rCallback) { m_vCallbacks.Add(a_rCallback); }
    // Removes the first live equal entry (nothing when absent).
    void RemoveDrawCallback(const oSCallback& a_rCallback) { (void)m_vCallbacks.Remove(a_rCallback); }
    // Every callback in list order, with the argument (the UI pass's 2D drawer).
    // Walk rule: a callback may add and remove callbacks while they are
    // called. One removed before its turn is not called, removing the
    // running one or an earlier one skips no other, and one added (also one
    // removed and added again) waits for the next call. False when a
    // callback destroyed the module (nothing of it is read after).
    [[nodiscard]] bool CallDrawCallbacks(void* a_pArgument) const;
    uint32_t GetDrawCallbackCount() const { return m_vCallbacks.Size(); }

    static oCNullImRenderer& GetNullRenderer();

private:
    // Walked by the const CallDrawCallbacks while the callbacks change it.
    mutable oCTReentrantList<oSCallback> m_vCallbacks;
    oCTVector<oSImAnimatedSphere> m_vSpheres;
};

#pragma once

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
    // Removes the first equal entry (nothing when absent).
    void RemoveDrawCallback(const oSCallback& a_rCallback);
    // Every callback in list order, with the argument (the UI pass's 2D drawer).
    // Walk rule: a callback may add and remove callbacks while they are
    // called. One removed before its turn is not called, removing the
    // running one or an earlier one skips no other, and one added waits for
    // the next call.
    void CallDrawCallbacks(void* a_pArgument) const;
    uint32_t GetDrawCallbackCount() const { return m_vCallbacks.Count(); }

    static oCNullImRenderer& GetNullRenderer();

private:
    // A CallDrawCallbacks under way: the index of the next callback and the
    // end of the ones it calls, which a removal moves down.
    struct oSCallWalk
    {
        uint32_t m_uNext = 0;
        uint32_t m_uEnd = 0;
        oSCallWalk* m_pOuter = nullptr;
    };

    oCTVector<oSCallback> m_vCallbacks;
    mutable oSCallWalk* m_pCallWalks = nullptr;
    oCTVector<oSImAnimatedSphere> m_vSpheres;
};

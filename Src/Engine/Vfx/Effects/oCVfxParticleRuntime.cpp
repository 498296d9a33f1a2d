/*
 * Plays a list of particles: a start copies the start records over the current ones, and each
 * update moves, turns and ages those still alive. A dead particle keeps its record in the list
 * until the next start.
 */
#include "Engine/Vfx/Effects/oCVfxParticleRuntime.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCVfxParticleRuntime, oCVfxParticleRuntime::ClassId, oCNullClass, oEMetaRoute::Static)

void oCVfxParticleRuntime::Start() { m_vParticles = m_vStart; }

void oCVfxParticleRuntime::Stop(bool a_bImmediate)
{
    if (!a_bImmediate)
        return;
    // A zero life ends particles of infinite life too, since their flag only guards the ageing.
    for (oSParticle& rParticle : m_vParticles)
        rParticle.m_fLife = 0.0f;
}

void oCVfxParticleRuntime::Update(float a_fFrameTime)
{
    // A frame time that is not a finite positive number moves nothing.
    if (!(a_fFrameTime > 0.0f) || !std::isfinite(a_fFrameTime))
        return;
    for (oSParticle& rParticle : m_vParticles)
    {
        // Written as a negation so that a life that is not a number also counts as dead.
        if (!(rParticle.m_fLife > 0.0f))
            continue;
        rParticle.m_v3Position += rParticle.m_v3Speed * a_fFrameTime;
        rParticle.m_fAngle += rParticle.m_fAngleSpeed * a_fFrameTime;
        // Clamped at 0: a life of 0.05 after a frame of 0.1 becomes 0, not -0.05, though the
        // particle has moved for the whole 0.1.
        if (!rParticle.m_bInfiniteLife)
            rParticle.m_fLife = rParticle.m_fLife > a_fFrameTime ? rParticle.m_fLife - a_fFrameTime : 0.0f;
    }
}

std::uint32_t oCVfxParticleRuntime::GetLiveCount() const
{
    std::uint32_t uCount = 0;
    for (const oSParticle& rParticle : m_vParticles)
        uCount += rParticle.m_fLife > 0.0f ? 1u : 0u;
    return uCount;
}

#pragma once

#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Math/oCVec3.h"

#include <cstdint>
#include <functional>
#include <utility>

// Test objects whose own placement setters call out, as an entity spawner
// teleporting its entity does, and whatever the hook does there (destroy the
// object, or what holds or moves it). Header only: any test of a game object
// may use it over its own base.

// The setter at which the hook runs.
enum class oEPlaceStep
{
    None,
    Position,
    Rotation,
};

// tBase with its world position and rotation setters hooked: after the base
// setter, m_fnHook runs once when the step is m_eAt. The hook is moved out
// before it runs, so it may delete this object. A test with more steps names
// its own step type and the two values the setters hook at.
template <class tBase, class tStep = oEPlaceStep, tStep tPositionStep = tStep::Position,
          tStep tRotationStep = tStep::Rotation>
struct oTHookedSetterGo : tBase
{
    using tBase::tBase;

    tStep m_eAt = tStep::None;
    std::function<void()> m_fnHook;

    void Hook(tStep a_eStep)
    {
        if (a_eStep == m_eAt && m_fnHook)
            std::exchange(m_fnHook, nullptr)();
    }
    void SetWorldPosition(const oCVec3& a_rv3Position) override
    {
        tBase::SetWorldPosition(a_rv3Position);
        Hook(tPositionStep);
    }
    void SetWorldRotation(const oCQuaternion& a_rqRotation) override
    {
        tBase::SetWorldRotation(a_rqRotation);
        Hook(tRotationStep);
    }
};

// Counts the calls of a listener (transform, move) that has this record as
// its data.
struct oSToldCount
{
    int m_iCount = 0;
    static void Told(void* a_p, std::uint32_t) { ++static_cast<oSToldCount*>(a_p)->m_iCount; }
};

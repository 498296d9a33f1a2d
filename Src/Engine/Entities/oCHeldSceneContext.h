#pragma once

#include "Kernel/Memory/oCLifeGuard.h"
#include "Engine/Entities/oCEntitySceneContext.h"

#include <optional>

// The scene context an entity runs in, held by a guard on the context's
// life: an entity may outlive a context that did not spawn it, and once the
// context went the entity finds none (it reads as null). Assigning a context
// (or null) holds it instead of the one held before.
class oCHeldSceneContext
{
public:
    oCHeldSceneContext() = default;
    oCHeldSceneContext(const oCHeldSceneContext&) = delete;
    oCHeldSceneContext& operator=(const oCHeldSceneContext&) = delete;
    oCHeldSceneContext& operator=(oCEntitySceneContext* a_pContext)
    {
        m_oLife.reset();
        m_pContext = a_pContext;
        if (a_pContext != nullptr)
            m_oLife.emplace(a_pContext->GetLife());
        return *this;
    }

    // The context held, null when none is or it went.
    oCEntitySceneContext* Get() const { return m_oLife && m_oLife->IsAlive() ? m_pContext : nullptr; }
    operator oCEntitySceneContext*() const { return Get(); }
    oCEntitySceneContext* operator->() const { return Get(); }

private:
    oCEntitySceneContext* m_pContext = nullptr;
    std::optional<oCLifeGuard> m_oLife;
};

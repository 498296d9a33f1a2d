#pragma once

#include "Engine/World/Scene/oIGameSceneContext.h"
#include "Engine/Scheduling/oCCallScheduleStep.h"

#include <cstdint>

// The navigation world of a scene, in its least form: nothing is navigable
// yet. Address-bound inside its scene context.
class oCDetourWorld
{
public:
    oCDetourWorld() = default;
    oCDetourWorld(const oCDetourWorld&) = delete;
    oCDetourWorld& operator=(const oCDetourWorld&) = delete;
    virtual ~oCDetourWorld() = default;
};

// The navigation context a scene carries, in its least form: the context
// base, its navigation world and a schedule step that has no callback yet.
// Built through its meta class like every context (ConstructInPlace is the
// class's construct entry); never copied.
class oCDetourSceneContext : public oIGameSceneContext
{
    oMETA_CLASS_DECLARE(oCDetourSceneContext);

public:
    static constexpr std::uint32_t ClassId = 0x15FA33C;

    // Registers nothing; the construct entry is ConstructInPlace.
    static void RegisterMembers(oCMetaClass* a_pClass);

    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return StaticClassId; }

    oCDetourSceneContext() = default;
    oCDetourSceneContext(const oCDetourSceneContext&) = delete;
    oCDetourSceneContext& operator=(const oCDetourSceneContext&) = delete;

    // A context built at a_pMemory exactly as the constructor builds one;
    // nothing for null. Answers a_pMemory.
    static void* ConstructInPlace(void* a_pMemory);

    oCDetourWorld& GetWorld() { return m_oWorld; }
    const oCCallScheduleStep& GetStep() const { return m_oStep; }

private:
    oCDetourWorld m_oWorld;
    oCCallScheduleStep m_oStep;
};

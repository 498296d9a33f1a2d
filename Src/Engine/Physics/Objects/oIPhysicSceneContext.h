#pragma once

#include "Engine/Physics/oCBulletWorld.h"
#include "Engine/Scheduling/oCCallScheduleStep.h"
#include "Engine/World/Scene/oIGameSceneContext.h"

#include <cstdint>

// The per-scene physics service: attached to a game scene it hands the scene
// its world, registers the "Physic" debug-draw switch (unless a named switch
// of its identifier exists) and adds a step at -4900 that advances the world
// once a frame with the scene's frame time; detached, nothing steps the
// world, which lives until the context is destroyed. Main thread only.
class oIPhysicSceneContext : public oIGameSceneContext
{
    oMETA_CLASS_DECLARE(oIPhysicSceneContext);

public:
    static constexpr std::uint32_t ClassId = 0x015060FD;
    static constexpr std::int32_t StepPriority = -4900;
    // The debug-draw switch of physics drawing.
    static constexpr std::uint32_t DebugDrawFlagId = 0x015060FD;

    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }
    void OnAttach(oIGameScene* a_pScene) override;
    void OnDetach(oIGameScene* a_pScene) override;
    void OnSceneStarting() override;
    void OnSceneStopping() override;
    virtual oIPhysicWorld* GetWorld() = 0;

    const oCCallScheduleStep& GetStep() const { return m_oStep; }
    bool IsStepScheduled() const { return m_pStepScheduler != nullptr; }

private:
    void StepWorld(const oSTime& a_rTime);

    oCCallScheduleStep m_oStep;
    oSScheduler* m_pStepScheduler = nullptr;
};

// The physics context on Bullet, with its world embedded (16-byte aligned),
// stepped by default with one step of the frame's delta.
class alignas(16) oCBulletSceneContext : public oIPhysicSceneContext
{
    oMETA_CLASS_DECLARE(oCBulletSceneContext);

public:
    static constexpr std::uint32_t ClassId = 0x015060FC;

    explicit oCBulletSceneContext(float a_fFixedStep = oCBulletWorld::DefaultFixedStep) : m_oWorld(a_fFixedStep) {}
    oCBulletSceneContext(const oCBulletSceneContext&) = delete;
    oCBulletSceneContext& operator=(const oCBulletSceneContext&) = delete;

    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }
    // Draws the world when a_pDrawer is an oIDebugDrawer and the "Physic"
    // switch is on.
    void DebugDraw(void* a_pDrawer, std::uint32_t a_uFlags) override;
    oIPhysicWorld* GetWorld() override { return &m_oWorld; }
    oCBulletWorld& GetBulletWorld() { return m_oWorld; }

private:
    oCBulletWorld m_oWorld;
};

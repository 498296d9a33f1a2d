#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Common/Reflection/oMetaClassGlue.h"
#include "Engine/World/GameObjects/Periphery/oCPosRotGo.h"
#include "Engine/World/Scene/oIGameSceneContext.h"

#include <cstdint>

class oIPhysicObject;
class oIPlatformAttachable;
class oCPlatformAttachPoint;

// The scene's list of the objects that can ride moving platforms: each
// attachable joins it when it registers in the scene and leaves it when it
// unregisters. Platforms read it to find their riders, and a platform event
// is broadcast through it to every attachable. Main thread only.
class oCPlatformingSceneContext : public oIGameSceneContext
{
    oMETA_CLASS_DECLARE(oCPlatformingSceneContext);

public:
    static constexpr std::uint32_t ClassId = 0x0DF6C906;

    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    // Each object is listed once; its context becomes this one.
    void AddAttachable(oIPlatformAttachable* a_pAttachable);
    // Takes the object out of the list; its context is cleared when it is
    // this one (an object registered in another scene's context stays
    // there).
    void RemoveAttachable(oIPlatformAttachable* a_pAttachable);
    // OnPlatformEvent on every listed object, in list order.
    void Broadcast(std::uint32_t a_uEvent);
    const oCTVector<oIPlatformAttachable*>& GetAttachables() const { return m_vpAttachables; }

private:
    oCTVector<oIPlatformAttachable*> m_vpAttachables;
};

// A platform's record of what it carries: the body a rider must stand on,
// the scene's list of attachables and the riders it carries now. Carrying
// moves riders by the platform's translation only.
class oCPlatformAttachPoint
{
    oMETA_CLASS_DECLARE(oCPlatformAttachPoint);

public:
    static constexpr std::uint32_t ClassId = 0x0ED072CA;

    oCPlatformAttachPoint() = default;
    // Copies the two pointers and the list of riders (the riders keep their
    // carrier).
    oCPlatformAttachPoint(const oCPlatformAttachPoint&) = default;
    oCPlatformAttachPoint& operator=(const oCPlatformAttachPoint&) = default;
    ~oCPlatformAttachPoint() = default;

    // The rider's carrier becomes this point; it is appended.
    void Attach(oIPlatformAttachable* a_pAttachable);
    // The rider's carrier is cleared; it is removed.
    void Detach(oIPlatformAttachable* a_pAttachable);
    // MoveWithPlatform on every rider, in list order.
    void MoveCarried(const oCVec3& a_rv3Translation);
    // Picks up, in the context's order, every free attachable standing on
    // the platform body; nothing without a body or a context. Riders that
    // stepped off stay carried until they detach themselves.
    void RefreshCarried();

    oIPhysicObject* m_pPlatformBody = nullptr;
    oCPlatformingSceneContext* m_pContext = nullptr;
    oCTVector<oIPlatformAttachable*> m_vpCarried;
};

// A placed game object that can ride moving platforms: its body is the
// collision tested against a platform; its carrier is the attach point that
// carries it, null while it rides none. It joins its scene's platforming
// context at GameRegister and leaves it, and its carrier, at GameUnregister.
class oIPlatformAttachable : public oCPosRotGo
{
    oMETA_CLASS_DECLARE(oIPlatformAttachable);

public:
    static constexpr std::uint32_t ClassId = 0x0ED06F63;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oIPlatformAttachable() = default;
    oIPlatformAttachable(const oIPlatformAttachable&) = delete;
    oIPlatformAttachable& operator=(const oIPlatformAttachable&) = delete;
    // Leaves its carrier and its context.
    ~oIPlatformAttachable() override;

    void GameRegister() override;
    void GameUnregister() override;

    // Each concrete rider moves itself by the platform's translation.
    virtual void MoveWithPlatform(const oCVec3& a_rv3Translation) = 0;
    // What a concrete rider does with a platform event its context
    // broadcasts.
    virtual void OnPlatformEvent(std::uint32_t a_uEvent) = 0;
    // Whether the body has a contact with the object whose normal points
    // up (y above 0.01); false without a body or a world, and for a null
    // object. The contact test is handed its own query record, so tests
    // may nest or run side by side.
    virtual bool IsTouching(const oIPhysicObject* a_pObject);
    // Whether the body touches the point's platform body with a contact
    // normal pointing up (y above 0.01); false without a body, a platform
    // body or a world.
    virtual bool IsOnPlatform(const oCPlatformAttachPoint& a_rPoint);

    // Detaches from the carrier, when there is one.
    void LeavePlatform();
    // Detaches from the carrier when no longer standing on it.
    void UpdateAttachment();

    oIPhysicObject* GetBody() const { return m_pBody; }
    void SetBody(oIPhysicObject* a_pBody) { m_pBody = a_pBody; }
    oCPlatformAttachPoint* GetCarrier() const { return m_pCarrier; }
    oCPlatformingSceneContext* GetContext() const { return m_pContext; }
    void SetContext(oCPlatformingSceneContext* a_pContext) { m_pContext = a_pContext; }
    void SetCarrier(oCPlatformAttachPoint* a_pCarrier) { m_pCarrier = a_pCarrier; }

private:
    oIPhysicObject* m_pBody = nullptr;
    oCPlatformAttachPoint* m_pCarrier = nullptr;
    oCPlatformingSceneContext* m_pContext = nullptr;
};

// The platforming context of the object's scene; null without one.
oCPlatformingSceneContext* oFindPlatformingContext(const oCGameObject& a_rObject);

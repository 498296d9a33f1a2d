#pragma once

#include "Kernel/Containers/oCTReentrantList.h"
#include "Kernel/Memory/oCLifeGuard.h"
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
    // OnPlatformEvent on every listed object, in list order. A handler may
    // add and remove attachables: one removed before it is told is not told,
    // one added is told by the next broadcast. False when a handler destroyed
    // the context: the caller then touches it no more.
    [[nodiscard]] bool Broadcast(std::uint32_t a_uEvent);
    oCTReentrantList<oIPlatformAttachable*>& GetAttachables() { return m_vpAttachables; }
    const oCTReentrantList<oIPlatformAttachable*>& GetAttachables() const { return m_vpAttachables; }

private:
    oCTReentrantList<oIPlatformAttachable*> m_vpAttachables;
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
    // MoveWithPlatform on every rider, in list order. A rider moved may
    // detach or attach riders: one detached before it is moved is not moved,
    // one attached is moved by the next call. False when a rider destroyed
    // this point (and so what holds it): the caller touches neither again.
    [[nodiscard]] bool MoveCarried(const oCVec3& a_rv3Translation);
    // Picks up, in the context's order, every free attachable standing on
    // the platform body; nothing without a body or a context. Riders that
    // stepped off stay carried until they detach themselves. The contact
    // tests are virtual: an attachable that leaves the context before it is
    // tested is not picked up, one that joins waits for the next refresh; a
    // context destroyed meanwhile is forgotten. False when this point was
    // destroyed.
    [[nodiscard]] bool RefreshCarried();

    oIPhysicObject* m_pPlatformBody = nullptr;
    oCPlatformingSceneContext* m_pContext = nullptr;
    oCTReentrantList<oIPlatformAttachable*> m_vpCarried;

private:
    oCLifeAnchor m_oLife; // a copy gets its own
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
    oCLifeAnchor m_oLife; // a point's refresh learns through it that a contact test ended this one

    friend class oCPlatformAttachPoint;
};

// The platforming context of the object's scene; null without one.
oCPlatformingSceneContext* oFindPlatformingContext(const oCGameObject& a_rObject);

/*
 * Lets game objects ride moving platforms. Objects join the scene's platforming context when they
 * register; an attach point's refresh walks that list, contact-tests the objects that have no
 * carrier and takes those standing on its body, and MoveCarried then passes the platform's
 * translation to them. The rider's carrier pointer and the point's rider list describe the same
 * link, so Attach and Detach change both together. Callbacks may destroy objects during a walk,
 * which is why results and life guards are checked before members are touched again.
 */
#include "Engine/Physics/Objects/oPlatforming.h"

#include "Engine/Physics/oIPhysicObject.h"
#include "Engine/Physics/oIPhysicWorld.h"
#include "Engine/World/Scene/oCGameScene.h"

oMETA_CLASS_DEFINE_CONCRETE(oCPlatformingSceneContext, oCPlatformingSceneContext::ClassId, oIGameSceneContext,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCPlatformAttachPoint, oCPlatformAttachPoint::ClassId, oCNullClass, oEMetaRoute::Static)
oMETA_CLASS_DEFINE_ABSTRACT(oIPlatformAttachable, oIPlatformAttachable::ClassId, oCPosRotGo, oEMetaRoute::Virtual)

namespace
{
// What one on-platform test looks for and finds; each test has its own.
struct oSPlatformContactQuery
{
    const oIPhysicObject* m_pPlatform = nullptr;
    bool m_bOnPlatform = false;
};

void PlatformContact(oIPhysicObject* a_pOther, const oCVec3& /*a_v3Point*/, const oCVec3& a_v3Normal,
                     void* a_pContext)
{
    auto* pQuery = static_cast<oSPlatformContactQuery*>(a_pContext);
    // The flag is set but not cleared here, so one upward contact is enough whatever the order of
    // contacts. A wall normal (1, 0, 0) has y 0 and does not count; a floor normal (0, 1, 0) does.
    if (a_pOther == pQuery->m_pPlatform && a_v3Normal.m_fY > 0.01f)
        pQuery->m_bOnPlatform = true;
}
} // namespace

void oCPlatformingSceneContext::AddAttachable(oIPlatformAttachable* a_pAttachable)
{
    if (!a_pAttachable)
        return;
    a_pAttachable->SetContext(this);
    // Keeps the list free of duplicates, so a broadcast tells an object once even if it was added
    // twice.
    if (!m_vpAttachables.Contains(a_pAttachable))
        m_vpAttachables.Add(a_pAttachable);
}

void oCPlatformingSceneContext::RemoveAttachable(oIPlatformAttachable* a_pAttachable)
{
    if (!a_pAttachable)
        return;
    if (a_pAttachable->GetContext() == this)
        a_pAttachable->SetContext(nullptr);
    m_vpAttachables.Remove(a_pAttachable);
}

bool oCPlatformingSceneContext::Broadcast(std::uint32_t a_uEvent)
{
    return m_vpAttachables.ForEach([a_uEvent](oIPlatformAttachable* a_pAttachable) {
        a_pAttachable->OnPlatformEvent(a_uEvent);
    });
}

void oCPlatformAttachPoint::Attach(oIPlatformAttachable* a_pAttachable)
{
    // Neither an earlier carrier nor a duplicate entry is looked for here; RefreshCarried calls
    // this only for an object without a carrier.
    a_pAttachable->SetCarrier(this);
    m_vpCarried.Add(a_pAttachable);
}

void oCPlatformAttachPoint::Detach(oIPlatformAttachable* a_pAttachable)
{
    a_pAttachable->SetCarrier(nullptr);
    m_vpCarried.Remove(a_pAttachable);
}

bool oCPlatformAttachPoint::MoveCarried(const oCVec3& a_rv3Translation)
{
    // The rider list is a member: it dies with this point.
    return m_vpCarried.ForEach([&a_rv3Translation](oIPlatformAttachable* a_pRider) {
        a_pRider->MoveWithPlatform(a_rv3Translation);
    });
}

bool oCPlatformAttachPoint::RefreshCarried()
{
    if (!m_pPlatformBody || !m_pContext)
        return true;
    // IsOnPlatform is virtual and may destroy this point, so its life is watched from outside the
    // object.
    oCLifeGuard oAlive(m_oLife);
    const bool bContextLives = m_pContext->GetAttachables().ForEach([this, &oAlive](oIPlatformAttachable* a_pAttachable) {
        // Returning true moves on to the next attachable; false ends the walk.
        if (a_pAttachable->GetCarrier())
            return true;
        oCLifeGuard oRiderAlive(a_pAttachable->m_oLife);
        const bool bOn = a_pAttachable->IsOnPlatform(*this);
        // Comes before Attach, which would write to this point's rider list.
        if (!oAlive.IsAlive())
            return false;
        // One that ended itself, or found a carrier meanwhile, is not taken.
        if (bOn && oRiderAlive.IsAlive() && !a_pAttachable->GetCarrier())
            Attach(a_pAttachable);
        return true;
    });
    // Has to come before the walk's result is used, because clearing m_pContext on a destroyed
    // point would write to dead memory.
    if (!oAlive.IsAlive())
        return false;
    if (!bContextLives)
        m_pContext = nullptr;
    return true;
}

void oIPlatformAttachable::RegisterMembers(oCMetaClass* /*a_pClass*/)
{
}

oIPlatformAttachable::~oIPlatformAttachable()
{
    // Both lists hold plain pointers to this object, so it must leave them before its memory goes.
    LeavePlatform();
    if (m_pContext)
        m_pContext->RemoveAttachable(this);
}

void oIPlatformAttachable::GameRegister()
{
    oCPosRotGo::GameRegister();
    if (oCPlatformingSceneContext* pContext = oFindPlatformingContext(*this))
        pContext->AddAttachable(this);
}

void oIPlatformAttachable::GameUnregister()
{
    // The carrier and context are left before the base class unregisters the object.
    LeavePlatform();
    if (m_pContext)
        m_pContext->RemoveAttachable(this);
    m_pContext = nullptr;
    oCPosRotGo::GameUnregister();
}

bool oIPlatformAttachable::IsOnPlatform(const oCPlatformAttachPoint& a_rPoint)
{
    return IsTouching(a_rPoint.m_pPlatformBody);
}

bool oIPlatformAttachable::IsTouching(const oIPhysicObject* a_pObject)
{
    if (!m_pBody || !a_pObject || !m_pBody->GetWorld())
        return false;
    oSPlatformContactQuery oQuery;
    oQuery.m_pPlatform = a_pObject;
    // The filter has all sixteen bits set in both values, so the choice of the platform is left to
    // the callback. The query lives on the stack and is read right after the call, so the contacts
    // must be reported before ContactTest returns.
    m_pBody->GetWorld()->ContactTest(oCPhysicFilter(0xFFFF, 0xFFFF), m_pBody, &PlatformContact, &oQuery);
    return oQuery.m_bOnPlatform;
}

void oIPlatformAttachable::LeavePlatform()
{
    if (m_pCarrier)
        m_pCarrier->Detach(this);
}

void oIPlatformAttachable::UpdateAttachment()
{
    // Only lets go of a carrier; picking one up is the work of RefreshCarried.
    if (m_pCarrier && !IsOnPlatform(*m_pCarrier))
        m_pCarrier->Detach(this);
}

oCPlatformingSceneContext* oFindPlatformingContext(const oCGameObject& a_rObject)
{
    oCGameScene* pScene = a_rObject.GetScene();
    if (!pScene)
        return nullptr;
    // The tester selects by kind, which is what makes the downcast of the found context valid.
    const _oCTKindOfTypeTester<oCPlatformingSceneContext, oIGameSceneContext> oTester;
    return static_cast<oCPlatformingSceneContext*>(pScene->FindContext(oTester));
}

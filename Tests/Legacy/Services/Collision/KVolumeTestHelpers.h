/*
 * Makes bounding volumes for the collision tests and destroys them when a test ends. The shape
 * helpers go through Make, which creates the object, records it for tear-down, places it and sets
 * its bounding radius; they then fill in the fields of their own shape. A failed creation comes
 * back as null.
 */
#pragma once

#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/KSceneTestHelpers.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Collision/KPairTests.h"

// The scene fixture with volumes made through the factory and placed by
// writing their frames' world matrices.
class KVolumeTest : public KSceneTest
{
protected:
    void TearDown() override
    {
        // The volumes go before the base fixture is torn down.
        for (IKBaseClass* p : m_vMade)
            oGetLegacyFactory()->Destroy(p);
        m_vMade.clear();
        KSceneTest::TearDown();
    }
    template <class T> T* Make(int a_iClassId, GfxVector3 a_vAt, float a_fRadius)
    {
        auto* p = dynamic_cast<T*>(oGetLegacyFactory()->Create(11, std::uint32_t(a_iClassId)));
        if (!p)
            return nullptr;
        m_vMade.push_back(p);
        Place(p, a_vAt);
        // The bounding radius, separate from a shape's own extents.
        p->m_fRadius = a_fRadius;
        return p;
    }
    static void Place(IKBoundingVolume* a_pVolume, GfxVector3 a_vAt)
    {
        if (a_pVolume->GetFrame())
            a_pVolume->GetFrame()->m_oWorld.m_vPos = a_vAt;
    }
    CKBoundingSphere* Sphere(GfxVector3 a_vAt, float a_fRadius)
    {
        return Make<CKBoundingSphere>(14, a_vAt, a_fRadius);
    }
    // A moving sphere from a_vFrom by a_vBy this frame.
    CKDynamicBoundingSphere* MovingSphere(GfxVector3 a_vFrom, GfxVector3 a_vBy, float a_fRadius)
    {
        // The frame gets the end of the motion: from 5 by -4 it stands at 1, with 5 kept as the
        // previous position.
        auto* p = Make<CKDynamicBoundingSphere>(
            15, GfxVector3{a_vFrom.x + a_vBy.x, a_vFrom.y + a_vBy.y, a_vFrom.z + a_vBy.z}, a_fRadius);
        if (!p)
            return nullptr;
        p->m_uVolumeFlags = IKBoundingVolume::FlagMoving | IKBoundingVolume::FlagTracksMotion;
        p->m_vPrevious = a_vFrom;
        p->m_vDisplacement = a_vBy;
        return p;
    }
    template <class T = CKAABB>
    T* Box(int a_iClassId, GfxVector3 a_vAt, GfxVector3 a_vHalf, float a_fRadius = 100.0f)
    {
        T* p = Make<T>(a_iClassId, a_vAt, a_fRadius);
        if (p)
            p->m_vHalfExtents = a_vHalf;
        return p;
    }
    CKAACylinder* Cylinder(GfxVector3 a_vAt, float a_fRadius, float a_fHalfHeight)
    {
        // The 100 is the bounding radius; a_fRadius is the cylinder's own.
        auto* p = Make<CKAACylinder>(24, a_vAt, 100.0f);
        if (p)
        {
            p->m_fCylinderRadius = a_fRadius;
            p->m_fHalfHeight = a_fHalfHeight;
        }
        return p;
    }

    // Owns the volumes, so tests must not destroy them themselves.
    std::vector<IKBaseClass*> m_vMade;
};

#include "GfxWalkCases.h"
#include "GfxWorldTestEngine.h"

#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Graphics/World/GfxCamera.h"
#include "Legacy/Graphics/World/GfxLight.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

// The model's member walks with callbacks that change the members.

namespace
{
// How a member kind is made, linked and ended.
struct SGfxAtomicMembers
{
    using Owner = GfxModel;
    using T = GfxAtomic;
    static GfxModel* CreateOwner() { return GfxModelCreate(); }
    static void DestroyOwner(GfxModel* a_pModel) { GfxModelDestroy(a_pModel); }
    static GfxAtomic* Create() { return GfxAtomicCreate(); }
    static void Add(GfxModel* a_pModel, GfxAtomic* a_p) { GfxModelAddAtomic(a_pModel, a_p); }
    static void Remove(GfxModel* a_pModel, GfxAtomic* a_p) { GfxModelRemoveAtomic(a_pModel, a_p); }
    static void Destroy(GfxAtomic* a_p) { GfxAtomicDestroy(a_p); }
    static GfxModel* Walk(GfxModel* a_pModel, GfxAtomic* (*a_pfn)(GfxAtomic*, void*), void* a_pData)
    {
        return GfxModelForAllAtomics(a_pModel, a_pfn, a_pData);
    }
};

struct SGfxLightMembers
{
    using Owner = GfxModel;
    using T = GfxLight;
    static GfxModel* CreateOwner() { return GfxModelCreate(); }
    static void DestroyOwner(GfxModel* a_pModel) { GfxModelDestroy(a_pModel); }
    static GfxLight* Create() { return GfxLightCreate(2); }
    static void Add(GfxModel* a_pModel, GfxLight* a_p) { GfxModelAddLight(a_pModel, a_p); }
    static void Remove(GfxModel* a_pModel, GfxLight* a_p) { GfxModelRemoveLight(a_pModel, a_p); }
    // A light destroyed while on its model leaves it.
    static void Destroy(GfxLight* a_p) { GfxLightDestroy(a_p); }
    static GfxModel* Walk(GfxModel* a_pModel, GfxLight* (*a_pfn)(GfxLight*, void*), void* a_pData)
    {
        return GfxModelForAllLights(a_pModel, a_pfn, a_pData);
    }
};

} // namespace

class GfxModelWalksTest : public ::testing::Test
{
protected:
    GfxWorldEngine m_oEngine;
    void SetUp() override { ASSERT_TRUE(m_oEngine.Started()); }
};

TEST_F(GfxModelWalksTest, TheMemberWalksSurviveCallbacksThatChangeTheMembers)
{
    for (const SGfxWalkCase& rCase : GfxWalkCases())
    {
        SCOPED_TRACE(rCase.m_pszName);
        {
            SCOPED_TRACE("atomics");
            SGfxListWalk<SGfxAtomicMembers>().Run(rCase);
        }
        {
            SCOPED_TRACE("lights");
            SGfxListWalk<SGfxLightMembers>().Run(rCase);
        }
    }
}

namespace
{
// What the extension destructor of a light or camera destroyed on its own
// does; it runs before the member's model link lets the model go, so the
// member is still linked to its model (with another member, linked first).
enum class EMemberTeardownAct
{
    Nothing,
    TakesItOut,
    MovesItToAnotherModel,
    RebuildsTheOther, // destroys the other member, creates another and adds it to the model
    DestroysItAgain,  // that does nothing
    DestroysTheModel, // whose walk of its members reaches the one being destroyed
};
// How a member kind is made, linked, counted and ended.
struct SMemberTeardownKind
{
    const char* m_pszName;
    void* (*m_pfnCreate)();
    int (*m_pfnDestroy)(void*);
    GfxModel* (*m_pfnAdd)(GfxModel*, void*);
    GfxModel* (*m_pfnRemove)(GfxModel*, void*);
    std::int32_t (*m_pfnCount)(const GfxModel*);
    GfxModel* (*m_pfnModelOf)(void*);
};
struct SMemberTeardownProbe
{
    const SMemberTeardownKind* m_pKind = nullptr;
    EMemberTeardownAct m_eAct = EMemberTeardownAct::Nothing;
    void* m_pTarget = nullptr; // the member the test destroys
    void* m_pOther = nullptr;
    void* m_pRebuilt = nullptr;
    GfxModel* m_pModel = nullptr;
    GfxModel* m_pAnotherModel = nullptr;
    GfxModel* m_pMoveAnswer = nullptr;
    int m_iDestroyAnswer = -1; // of the destruction the destructor starts
    int m_iTargetDestructs = 0;
    int m_iOtherDestructs = 0;
    bool m_bActed = false;
};
SMemberTeardownProbe* g_pMemberTeardownProbe = nullptr;
constexpr std::uint32_t MemberTeardownId = 0xF5;

void* MemberTeardownDestruct(void* a_pObject, std::int32_t, std::int32_t)
{
    SMemberTeardownProbe* p = g_pMemberTeardownProbe;
    if (!p)
        return a_pObject;
    if (a_pObject == p->m_pOther)
        ++p->m_iOtherDestructs;
    if (a_pObject != p->m_pTarget)
        return a_pObject;
    ++p->m_iTargetDestructs;
    if (std::exchange(p->m_bActed, true))
        return a_pObject;
    const SMemberTeardownKind& k = *p->m_pKind;
    switch (p->m_eAct)
    {
    case EMemberTeardownAct::Nothing:
        break;
    case EMemberTeardownAct::TakesItOut:
        p->m_pMoveAnswer = k.m_pfnRemove(p->m_pModel, a_pObject);
        break;
    case EMemberTeardownAct::MovesItToAnotherModel:
        p->m_pMoveAnswer = k.m_pfnAdd(p->m_pAnotherModel, a_pObject);
        break;
    case EMemberTeardownAct::RebuildsTheOther:
        p->m_iDestroyAnswer = k.m_pfnDestroy(std::exchange(p->m_pOther, nullptr));
        p->m_pRebuilt = k.m_pfnCreate(); // from the kind's free list
        p->m_pMoveAnswer = k.m_pfnAdd(p->m_pModel, p->m_pRebuilt);
        break;
    case EMemberTeardownAct::DestroysItAgain:
        p->m_iDestroyAnswer = k.m_pfnDestroy(a_pObject);
        break;
    case EMemberTeardownAct::DestroysTheModel:
        p->m_iDestroyAnswer = GfxModelDestroy(std::exchange(p->m_pModel, nullptr));
        break;
    }
    return a_pObject;
}

// The destructors are registered after the world library's, so they run
// first.
int MemberTeardownAttach()
{
    return GfxWorldLibraryAttach()
                   && GfxLightRegisterExtension(4, MemberTeardownId, nullptr, &MemberTeardownDestruct, nullptr) >= 0
                   && GfxCameraRegisterExtension(4, MemberTeardownId, nullptr, &MemberTeardownDestruct, nullptr) >= 0
               ? 1
               : 0;
}
} // namespace

// A light or a camera of a model, destroyed on its own while an extension's
// destructor changes the model: it is destroyed once, also when the
// destructor destroys it again (that does nothing) or destroys the model
// (whose walk finds it still linked), and it names no model at its end.
TEST(GfxModelMemberTeardown, AMemberDestroyedOnItsOwnIsDestroyedOnceWhileItsDestructorsChangeItsModel)
{
    GfxStartedEngine oEngine(&MemberTeardownAttach);
    ASSERT_TRUE(oEngine.Started());
    const SMemberTeardownKind aKinds[] = {
        {"light", []() -> void* { return GfxLightCreate(2); },
         [](void* a_p) { return GfxLightDestroy(static_cast<GfxLight*>(a_p)); },
         [](GfxModel* a_pModel, void* a_p) { return GfxModelAddLight(a_pModel, static_cast<GfxLight*>(a_p)); },
         [](GfxModel* a_pModel, void* a_p) { return GfxModelRemoveLight(a_pModel, static_cast<GfxLight*>(a_p)); },
         &GfxModelCountLights, [](void* a_p) { return GfxLightGetModel(static_cast<GfxLight*>(a_p)); }},
        {"camera", []() -> void* { return GfxCameraCreate(); },
         [](void* a_p) { return GfxCameraDestroy(static_cast<GfxCamera*>(a_p)); },
         [](GfxModel* a_pModel, void* a_p) { return GfxModelAddCamera(a_pModel, static_cast<GfxCamera*>(a_p)); },
         [](GfxModel* a_pModel, void* a_p) { return GfxModelRemoveCamera(a_pModel, static_cast<GfxCamera*>(a_p)); },
         &GfxModelCountCameras, [](void* a_p) { return GfxCameraGetModel(static_cast<GfxCamera*>(a_p)); }},
    };
    struct SCase
    {
        const char* m_pszName;
        EMemberTeardownAct m_eAct;
        int m_iDestroyAnswer;    // of the destruction the destructor starts (-1: none)
        std::int32_t m_iMembers; // left on the model (-1: the model is gone)
    };
    const SCase aCases[] = {
        {"nothing", EMemberTeardownAct::Nothing, -1, 1},
        {"takes it out", EMemberTeardownAct::TakesItOut, -1, 1},
        {"moves it to another model", EMemberTeardownAct::MovesItToAnotherModel, -1, 1},
        {"rebuilds the other", EMemberTeardownAct::RebuildsTheOther, 1, 1},
        {"destroys it again", EMemberTeardownAct::DestroysItAgain, 0, 1},
        {"destroys the model", EMemberTeardownAct::DestroysTheModel, 1, -1},
    };
    for (const SMemberTeardownKind& k : aKinds)
        for (const SCase& c : aCases)
        {
            SCOPED_TRACE(std::string(k.m_pszName) + ": " + c.m_pszName);
            SMemberTeardownProbe oProbe;
            oProbe.m_pKind = &k;
            oProbe.m_eAct = c.m_eAct;
            oProbe.m_pModel = GfxModelCreate();
            oProbe.m_pAnotherModel = GfxModelCreate();
            oProbe.m_pOther = k.m_pfnCreate();
            oProbe.m_pTarget = k.m_pfnCreate();
            ASSERT_TRUE(oProbe.m_pModel && oProbe.m_pAnotherModel && oProbe.m_pOther && oProbe.m_pTarget);
            ASSERT_EQ(k.m_pfnAdd(oProbe.m_pModel, oProbe.m_pOther), oProbe.m_pModel);
            ASSERT_EQ(k.m_pfnAdd(oProbe.m_pModel, oProbe.m_pTarget), oProbe.m_pModel);
            g_pMemberTeardownProbe = &oProbe;
            EXPECT_EQ(k.m_pfnDestroy(oProbe.m_pTarget), 1);
            g_pMemberTeardownProbe = nullptr;
            EXPECT_TRUE(oProbe.m_bActed);
            EXPECT_EQ(oProbe.m_iTargetDestructs, 1);
            EXPECT_EQ(oProbe.m_iDestroyAnswer, c.m_iDestroyAnswer);
            if (c.m_eAct == EMemberTeardownAct::TakesItOut)
                EXPECT_EQ(oProbe.m_pMoveAnswer, oProbe.m_pModel);
            if (c.m_eAct == EMemberTeardownAct::MovesItToAnotherModel)
                EXPECT_EQ(oProbe.m_pMoveAnswer, oProbe.m_pAnotherModel);
            EXPECT_EQ(k.m_pfnCount(oProbe.m_pAnotherModel), 0); // the member left it with its destruction
            if (c.m_iMembers < 0)
            {
                EXPECT_EQ(oProbe.m_pModel, nullptr);
                EXPECT_EQ(oProbe.m_iOtherDestructs, 1); // the model's destruction took it
            }
            else
            {
                ASSERT_NE(oProbe.m_pModel, nullptr);
                EXPECT_EQ(k.m_pfnCount(oProbe.m_pModel), c.m_iMembers);
                void* pStaying = oProbe.m_pRebuilt ? oProbe.m_pRebuilt : oProbe.m_pOther;
                EXPECT_EQ(k.m_pfnModelOf(pStaying), oProbe.m_pModel);
                EXPECT_EQ(GfxModelDestroy(oProbe.m_pModel), 1);
            }
            EXPECT_EQ(GfxModelDestroy(oProbe.m_pAnotherModel), 1);
        }
}

namespace
{
// A light or camera extension whose constructor destroys the object it
// builds (once, when asked); the slot registered after it writes its slot,
// so one built over freed storage is seen.
bool s_bGfxBuiltDestroys = false;
int s_iGfxBuiltAfter = 0; // constructions of the later slot
template <bool Light>
void* GfxBuiltDestroyingConstruct(void* a_pObject, std::int32_t, std::int32_t)
{
    if (std::exchange(s_bGfxBuiltDestroys, false))
    {
        if constexpr (Light)
            EXPECT_EQ(1, GfxLightDestroy(static_cast<GfxLight*>(a_pObject)));
        else
            EXPECT_EQ(1, GfxCameraDestroy(static_cast<GfxCamera*>(a_pObject)));
    }
    return a_pObject;
}
void* GfxBuiltAfterConstruct(void* a_pObject, std::int32_t a_iOffset, std::int32_t)
{
    ++s_iGfxBuiltAfter;
    static_cast<std::uint8_t*>(a_pObject)[a_iOffset] = 1;
    return a_pObject;
}
int GfxBuiltDestroyingAttach()
{
    return GfxWorldLibraryAttach()
                   && GfxLightRegisterExtension(4, 0xFA, &GfxBuiltDestroyingConstruct<true>, nullptr, nullptr) >= 0
                   && GfxLightRegisterExtension(4, 0xFB, &GfxBuiltAfterConstruct, nullptr, nullptr) >= 0
                   && GfxCameraRegisterExtension(4, 0xFA, &GfxBuiltDestroyingConstruct<false>, nullptr, nullptr) >= 0
                   && GfxCameraRegisterExtension(4, 0xFB, &GfxBuiltAfterConstruct, nullptr, nullptr) >= 0
               ? 1
               : 0;
}
} // namespace

// A light or camera whose extension's constructor destroys it is not made:
// the create answers null, the later slots are not built over the freed
// storage and it is not freed again.
TEST(GfxModelMemberTeardown, AConstructorThatDestroysTheMemberItBuildsMakesNone)
{
    GfxStartedEngine oEngine(&GfxBuiltDestroyingAttach);
    ASSERT_TRUE(oEngine.Started());
    struct SCase
    {
        const char* m_pszName;
        void* (*m_pfnCreate)();
        void (*m_pfnDestroy)(void*);
    };
    const SCase aCases[] = {
        {"light", []() -> void* { return GfxLightCreate(2); }, [](void* a_p) { GfxLightDestroy(static_cast<GfxLight*>(a_p)); }},
        {"camera", []() -> void* { return GfxCameraCreate(); }, [](void* a_p) { GfxCameraDestroy(static_cast<GfxCamera*>(a_p)); }},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pszName);
        s_iGfxBuiltAfter = 0;
        void* pMade = c.m_pfnCreate();
        ASSERT_NE(nullptr, pMade);
        EXPECT_EQ(1, s_iGfxBuiltAfter);
        c.m_pfnDestroy(pMade);
        s_bGfxBuiltDestroys = true;
        s_iGfxBuiltAfter = 0;
        EXPECT_EQ(nullptr, c.m_pfnCreate());
        EXPECT_EQ(0, s_iGfxBuiltAfter);
        EXPECT_FALSE(s_bGfxBuiltDestroys);
        // The next one is made as usual.
        pMade = c.m_pfnCreate();
        ASSERT_NE(nullptr, pMade);
        EXPECT_EQ(1, s_iGfxBuiltAfter);
        c.m_pfnDestroy(pMade);
    }
}

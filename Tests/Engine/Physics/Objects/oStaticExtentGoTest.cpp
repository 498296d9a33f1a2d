// The static collision extent: a volume shape of the scene's physics world
// placed by the run-time matrix.

#include "Engine/Physics/Objects/oCPhysicStaticExtentGo.h"
#include "Engine/Physics/Objects/oIPhysicSceneContext.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Engine/Physics/oCBulletStaticObjects.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace oStaticExtentGoTest
{
// Puts a static extent into a small physics scene and checks what it leaves in Bullet's world as
// it is registered, started, moved, stopped and unregistered. The tests that need a world declare
// oSPhysicScene first and the extent after it, so the extent is destroyed while its scene still
// exists. The last test needs no scene: it edits the saved text of a new extent into older layouts
// and loads each one back.
struct oSPhysicScene
{
    oSPhysicScene() { oScene.AddContext(&oContext); }
    ~oSPhysicScene() { oScene.RemoveContext(&oContext); }
    // Asks Bullet itself, so an object left behind is counted even after the extent has dropped
    // its own pointer to it.
    int ObjectsInBullet() { return oContext.GetBulletWorld().GetDynamicsWorld().getNumCollisionObjects(); }

    // The scene is given only the address of the context, so the destructor takes the context out
    // before either member is destroyed.
    oCGameScene oScene;
    oCBulletSceneContext oContext;
};

oCVec3 PositionOf(const oIRigidObject& a_rObject)
{
    oCMatrix4 m4Transform;
    a_rObject.GetTransform(m4Transform);
    // Row 3 holds the translation in this matrix layout.
    return m4Transform.GetRow(3);
}

bool Near(const oCVec3& a_v3A, const oCVec3& a_v3B)
{
    return std::fabs(a_v3A.m_fX - a_v3B.m_fX) < 1e-4f && std::fabs(a_v3A.m_fY - a_v3B.m_fY) < 1e-4f &&
           std::fabs(a_v3A.m_fZ - a_v3B.m_fZ) < 1e-4f;
}

// The saved text of a new extent with a_pFind replaced by a_pReplace, each
// replacement in turn.
std::string EditedExtentText(std::initializer_list<std::pair<const char*, const char*>> a_Edits)
{
    oCPhysicStaticExtentGo oExtent;
    oCString sText;
    EXPECT_TRUE(SaveToText(&oExtent, sText));
    std::string s = sText.GetText();
    for (const auto& [pFind, pReplace] : a_Edits)
    {
        // Finds the first match only, in the text as the earlier edits left it. A pattern that is
        // not found fails the test and is printed, and the text stays as it was for that edit.
        const std::size_t uAt = s.find(pFind);
        EXPECT_NE(uAt, std::string::npos) << pFind;
        if (uAt != std::string::npos)
            s.replace(uAt, std::strlen(pFind), pReplace);
    }
    return s;
}

TEST(oCPhysicStaticExtentGo, MakesTheObjectOfItsShapesKind)
{
    struct oSCase
    {
        const char* m_pName;
        std::uint32_t m_uKind;
        oSPhysicObjectKind m_eObject;
        // Compared only for spheres and cylinders; the 0 in the box row is never read.
        float m_fRadius; // sphere or cylinder
    };
    const oSCase aCases[] = {
        {"box", oCExtentUnion::Box, oSPhysicObjectKind::StaticBox, 0.0f},
        {"sphere of the starting radius", oCExtentUnion::Sphere, oSPhysicObjectKind::StaticSphere, 1.0f},
        {"cylinder of the starting sizes", oCExtentUnion::Cylinder, oSPhysicObjectKind::StaticCylinder, 1.0f},
        {"a cone collides as a cylinder", oCExtentUnion::Cone, oSPhysicObjectKind::StaticCylinder, 1.0f},
        {"a capsule collides as a cylinder", oCExtentUnion::Capsule, oSPhysicObjectKind::StaticCylinder, 1.0f},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oSPhysicScene oPhysics;
        oCPhysicStaticExtentGo oExtent;
        // The kind has to be chosen before GameRegister, which makes the object from it.
        oExtent.m_oShape.m_uKind = rCase.m_uKind;
        oExtent.SetScene(&oPhysics.oScene);
        oExtent.GameRegister();
        oIRigidObject* pObject = oExtent.GetPhysicObject();
        ASSERT_NE(pObject, nullptr);
        EXPECT_EQ(pObject->GetKind(), rCase.m_eObject);
        EXPECT_TRUE(pObject->IsEnabled());
        // The object points back to the extent, so code that meets the body can find its owner.
        EXPECT_EQ(pObject->m_pUserObject, &oExtent);
        if (rCase.m_eObject == oSPhysicObjectKind::StaticSphere)
            EXPECT_NEAR(static_cast<oIStaticSphere*>(pObject)->GetRadius(), rCase.m_fRadius, 0.05f);
        if (rCase.m_eObject == oSPhysicObjectKind::StaticCylinder)
        {
            EXPECT_NEAR(static_cast<oIStaticCylinder*>(pObject)->GetRadius(), rCase.m_fRadius, 0.05f);
            EXPECT_NEAR(static_cast<oIStaticCylinder*>(pObject)->GetHalfHeight(), 1.0f, 0.05f);
        }
        oExtent.GameUnregister();
        // Unregistering must clear the extent's pointer and also empty the world, hence the two
        // checks.
        EXPECT_EQ(oExtent.GetPhysicObject(), nullptr);
        EXPECT_EQ(oPhysics.ObjectsInBullet(), 0);
    }
}

TEST(oCPhysicStaticExtentGo, FollowsTheRunTimeMatrixWhichStopPutsBack)
{
    oSPhysicScene oPhysics;
    oCPhysicStaticExtentGo oExtent;
    // Switched off for the start only: registration must still make an object that can be placed
    // and later switched on.
    oExtent.m_bCollisionActiveOnStart = false;
    oExtent.SetPosition(oCVec3(1.0f, 2.0f, 3.0f));
    oExtent.SetScene(&oPhysics.oScene);
    oExtent.GameRegister();
    ASSERT_NE(oExtent.GetPhysicObject(), nullptr);
    EXPECT_TRUE(Near(PositionOf(*oExtent.GetPhysicObject()), oCVec3(1.0f, 2.0f, 3.0f)));
    oExtent.GameStart();
    EXPECT_FALSE(oExtent.Sc_IsCollisionActive());
    // Moves the run-time matrix alone. The body goes to (5, 0, 0) while the stored position stays
    // at (1, 2, 3), which is what GameStop returns to below.
    oExtent.SetWorldPosition(oCVec3(5.0f, 0.0f, 0.0f));
    EXPECT_TRUE(Near(PositionOf(*oExtent.GetPhysicObject()), oCVec3(5.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(Near(oExtent.GetPosition(), oCVec3(1.0f, 2.0f, 3.0f)));

    oExtent.Sc_ToggleCollisionActivation();
    EXPECT_TRUE(oExtent.Sc_IsCollisionActive());
    oCPhysicStaticExtentGoState oState;
    oExtent.SaveState(&oState);
    EXPECT_TRUE(oState.m_bActive);
    // Changed after saving, so the live flag is on and the loaded one off; a LoadState that did
    // nothing would be noticed.
    oState.m_bActive = false;
    oExtent.LoadState(&oState);
    EXPECT_FALSE(oExtent.Sc_IsCollisionActive());

    oExtent.GameStop();
    EXPECT_TRUE(Near(PositionOf(*oExtent.GetPhysicObject()), oCVec3(1.0f, 2.0f, 3.0f)));
    oExtent.GameUnregister();
    // Each id must lead to a method in the class's reflection data; a missing one is printed in
    // hexadecimal.
    for (std::uint32_t uId : {0x0299A329u, 0x0299A32Au, 0x0299A32Cu, 0x0299A32Du, 0x0299A32Fu})
        EXPECT_NE(oCPhysicStaticExtentGo::GetStaticMetaClass()->FindMethodById(uId, false), nullptr) << std::hex << uId;
}

TEST(oCPhysicStaticExtentGo, ReadsEveryStoredVersionAndTheOldBase)
{
    // The filter's four items then the start switch close the object.
    const char* pFilter = "u|(null)=1\ni|(null)=-1\nu|(null)=1\nu|(null)=65534\nb|(null)=1\n";
    struct oSCase
    {
        const char* m_pName;
        std::string m_sText;
        std::uint16_t m_u16Group;
        std::uint16_t m_u16Mask;
        bool m_bActiveOnStart;
    };
    // Group and mask use other numbers in the old layout (5 and 6) than in the filter layout (9
    // and 10), so a wrong reader shows at once. In the filter the third and fourth items are group
    // and mask. Version 0 stores no start switch, so the extent keeps its initial true.
    const oSCase aCases[] = {
        {"version 0: group and mask, no start switch",
         EditedExtentText({{"(1.2)", "(1.0)"}, {pFilter, "u|(null)=5\nu|(null)=6\n"}}), 5, 6, true},
        {"version 1: the start switch follows",
         EditedExtentText({{"(1.2)", "(1.1)"}, {pFilter, "u|(null)=5\nu|(null)=6\nb|(null)=0\n"}}), 5, 6, false},
        {"version 2: the filter",
         EditedExtentText({{pFilter, "u|(null)=1\ni|(null)=-1\nu|(null)=9\nu|(null)=10\nb|(null)=0\n"}}), 9,
         10, false},
        {"a file naming the matrix object as the base",
         EditedExtentText({{"(1.2)<[5488630]", "(1.2)<[5488629]"},
                           {pFilter, "u|(null)=1\ni|(null)=-1\nu|(null)=9\nu|(null)=10\nb|(null)=0\n"}}),
         9, 10, false},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oCPhysicStaticExtentGo oRead;
        ASSERT_TRUE(LoadFromText(oCString(rCase.m_sText.c_str()), &oRead)) << rCase.m_sText;
        EXPECT_EQ(oRead.m_oFilter.m_u16Group, rCase.m_u16Group);
        EXPECT_EQ(oRead.m_oFilter.m_u16Mask, rCase.m_u16Mask);
        EXPECT_EQ(oRead.m_bCollisionActiveOnStart, rCase.m_bActiveOnStart);
        // The edits leave the shape's items alone, so the box of a new extent must come back from
        // every layout.
        EXPECT_EQ(oRead.m_oShape.m_uKind, static_cast<std::uint32_t>(oCExtentUnion::Box));
    }
}
} // namespace oStaticExtentGoTest

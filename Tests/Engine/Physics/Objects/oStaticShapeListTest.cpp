// The static shape-list component and the static shape list object: shapes
// fitted to collision meshes or set by hand, the mesh's shared shapes, their
// stored versions, placement, switches and moving platforms.

#include "Engine/Physics/Objects/oCPhysicStaticShapeListGo.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Common/Files/oCDebugDrawFlagsMgr.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oSUnit.h"
#include "Common/Reflection/oIMetaField.h"
#include "Engine/Physics/Objects/oCPhysicDynamicBoxGo.h"
#include "Engine/Physics/Objects/oCPhysicStaticBoxGo.h"
#include "Engine/Physics/Objects/oCPhysicStaticExtentGo.h"
#include "Engine/Physics/Objects/oCStaticColMeshGO.h"
#include "Engine/Physics/Objects/oCStaticWallGo.h"
#include "Engine/Physics/Objects/oIPhysicSceneContext.h"
#include "Engine/Physics/oCBulletStaticObjects.h"
#include "Engine/Resources/oILibrary.h"
#include "Common/Files/oCArchive.h"
#include "Engine/Resources/oSArchiveManager.h"
#include "Engine/World/GameObjects/oIGameObject.h"
#include "Engine/World/GameObjects/oSCheckReport.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace oStaticShapeListTest
{
// Exercises the static shape-list component from the choice of a shape kind to the objects it puts
// into Bullet. Tests that need a world build an oSShapeScene, which writes small meshes to a
// temporary folder; they then set the component's fields, register its owner, check bounds,
// placement and object count, and unregister. The version tests work without a scene, on saved
// text that is edited and loaded back. The later tests add platforms with riders, debug drawing
// and the static collision mesh object, which holds the same component.
bool Near(const oCVec3& a_v3A, const oCVec3& a_v3B)
{
    return std::fabs(a_v3A.m_fX - a_v3B.m_fX) < 1e-4f && std::fabs(a_v3A.m_fY - a_v3B.m_fY) < 1e-4f &&
           std::fabs(a_v3A.m_fZ - a_v3B.m_fZ) < 1e-4f;
}

oCVec3 PositionOf(const oIRigidObject& a_rObject)
{
    oCMatrix4 m4Transform;
    a_rObject.GetTransform(m4Transform);
    // The translation is the last row of the matrix, as vectors are multiplied from the left.
    return m4Transform.GetRow(3);
}

// A scene with physics and platforming contexts, and the archive
// "Collision" of three meshes: "crate.ot", a box from (-1, 0, -1) to
// (1, 2, 1); "flat.ot", the same box without height; "pair.ot", two boxes.
struct oSShapeScene
{
    oSShapeScene()
    {
        oSResourceManager::Get().Start();
        oScene.AddContext(&oPhysics);
        oScene.AddContext(&oPlatforming);
        char aTemplate[] = "/tmp/oStaticShapeListTestXXXXXX";
        // mkdtemp overwrites the six X characters in the array with a unique ending and returns
        // the same array, so the template must be writable; the path is then copied into sFolder.
        sFolder = mkdtemp(aTemplate);
        pArchive = oSArchiveManager::Get().CreateArchive(oSStringRef("Collision"), false);
        WriteMesh("crate.ot", {oCBox3(oCVec3(-1.0f, 0.0f, -1.0f), oCVec3(1.0f, 2.0f, 1.0f))});
        // Height runs from 0 to 0, which gives the fitted kinds nothing to build from.
        WriteMesh("flat.ot", {oCBox3(oCVec3(-1.0f, 0.0f, -1.0f), oCVec3(1.0f, 0.0f, 1.0f))});
        // Two separate boxes, so a shape list of this mesh counts as two objects in Bullet, where
        // the crate counts as one.
        WriteMesh("pair.ot", {oCBox3(oCVec3(-1.0f, 0.0f, -1.0f), oCVec3(1.0f, 1.0f, 1.0f)),
                              oCBox3(oCVec3(4.0f, 0.0f, -1.0f), oCVec3(6.0f, 1.0f, 1.0f))});
    }
    ~oSShapeScene()
    {
        // Meshes go before the archive they were loaded from, and the archive before the folder
        // with its files. The contexts leave the scene last, in the reverse order of their adding.
        // Tests declare their game objects after this struct, so those are already destroyed here.
        oCCollisionMesh::GetLibrary().ReleaseAll();
        oSArchiveManager::Get().RemoveArchive(pArchive);
        std::filesystem::remove_all(sFolder);
        oScene.RemoveContext(&oPlatforming);
        oScene.RemoveContext(&oPhysics);
    }
    void WriteMesh(const char* a_pName, std::initializer_list<oCBox3> a_Boxes)
    {
        // The mesh built here is only a source for the file and is dropped at the end of the call.
        // Tests get their own copy by loading the entry through the archive, as the component
        // does.
        oCCollisionMesh oMesh;
        for (const oCBox3& rBox : a_Boxes)
            oMesh.AddBox(rBox);
        const std::string sPath = sFolder + "/" + a_pName;
        EXPECT_TRUE(SaveObjectFile(&oMesh, oCString(sPath.c_str()), false));
        pArchive->AddEntry(oSStringRef(sPath.c_str()), oSStringRef(a_pName));
    }
    static oCResourceRef Mesh(const char* a_pName)
    {
        // Names an entry without loading it, so a reference to an absent mesh such as "gone.ot"
        // can be made as well.
        return oCResourceRef(oSStringRef("Collision"), oSStringRef(a_pName), oCCollisionMesh::GetStaticMetaClass());
    }
    // Disabled objects are not in Bullet's world, so the count also drops when the collision is
    // switched off, although the object still exists.
    int ObjectsInBullet() { return oPhysics.GetBulletWorld().GetDynamicsWorld().getNumCollisionObjects(); }
    void Register(oCGameObject& a_rGo)
    {
        // The scene has to be set before registration, since the component gets its physics
        // context from there.
        a_rGo.SetScene(&oScene);
        a_rGo.GameRegister();
    }

    oCGameScene oScene;
    // The scene holds only pointers to the two contexts; they must stay alive until the destructor
    // has removed them.
    oCBulletSceneContext oPhysics;
    oCPlatformingSceneContext oPlatforming;
    std::string sFolder;
    // Given back through RemoveArchive, not deleted here.
    oCArchive* pArchive = nullptr;
};

TEST(oCGoCptStaticShapeList, EachKindFitsItsMeshOrKeepsItsSizes)
{
    // Marks a size nobody has set. Registration replaces it for the manual kinds and leaves it in
    // place for the automatic ones.
    constexpr float Unset = oCGoCptStaticShapeList::Unset;
    struct oSCase
    {
        const char* m_pName;
        oEPhysicShapeKind m_eKind;
        const char* m_pMesh; // null: none named
        oCVec3 m_v3HalfExtent; // manual sizes before registration
        // When false, the row expects no object and empty bounds, and m_b3Bounds is not read.
        bool m_bObject;
        oCBox3 m_b3Bounds; // local bounds with an object
        // Shows whether registration wrote a fitted size back into the component: the manual kinds
        // store it, the automatic kinds keep Unset.
        oCVec3 m_v3HalfExtentAfter;
        float m_fRadiusAfter;
    };
    const oCVec3 v3Unset(Unset, Unset, Unset);
    const oCBox3 b3Crate(oCVec3(-1.0f, 0.0f, -1.0f), oCVec3(1.0f, 2.0f, 1.0f));
    // The cylinder must go round the corners of the box, not just touch its sides. The crate
    // reaches 1 in x and 1 in z, so the radius is the square root of 1 + 1, about 1.414.
    const float fCrateRadius = std::sqrt(2.0f);
    const oCBox3 b3CrateCylinder(oCVec3(-fCrateRadius, 0.0f, -fCrateRadius), oCVec3(fCrateRadius, 2.0f, fCrateRadius));
    // What a manual kind falls back to when there is no usable mesh: half size 1 on each axis,
    // centred on the object.
    const oCBox3 b3Unit(oCVec3(-1.0f, -1.0f, -1.0f), oCVec3(1.0f, 1.0f, 1.0f));
    // The crate spans y from 0 to 2, so its fitted half size is (1, 1, 1) around a centre at y =
    // 1. The hand-edited box keeps (3, 0.5, 2) and is not moved to that centre either, so its
    // bounds run from -0.5 to 0.5 in y. Automatic kinds without a usable mesh build nothing, where
    // manual kinds fall back to the unit size.
    const oSCase aCases[] = {
        {"auto box of the crate", oEPhysicShapeKind::AutoBox, "crate.ot", v3Unset, true, b3Crate, v3Unset, Unset},
        {"auto box without mesh", oEPhysicShapeKind::AutoBox, nullptr, v3Unset, false, {}, v3Unset, Unset},
        {"auto box of a missing mesh", oEPhysicShapeKind::AutoBox, "gone.ot", v3Unset, false, {}, v3Unset, Unset},
        {"auto box of a flat mesh", oEPhysicShapeKind::AutoBox, "flat.ot", v3Unset, false, {}, v3Unset, Unset},
        {"auto sphere builds nothing", oEPhysicShapeKind::AutoSphere, "crate.ot", v3Unset, false, {}, v3Unset, Unset},
        {"auto cylinder of the crate", oEPhysicShapeKind::AutoCylinder, "crate.ot", v3Unset, true, b3CrateCylinder,
         v3Unset, Unset},
        {"auto cylinder of a flat mesh", oEPhysicShapeKind::AutoCylinder, "flat.ot", v3Unset, false, {}, v3Unset,
         Unset},
        {"shape list of the crate", oEPhysicShapeKind::ShapeList, "crate.ot", v3Unset, true, b3Crate, v3Unset, Unset},
        {"shape list without mesh", oEPhysicShapeKind::ShapeList, nullptr, v3Unset, false, {}, v3Unset, Unset},
        {"shape list of a missing mesh", oEPhysicShapeKind::ShapeList, "gone.ot", v3Unset, false, {}, v3Unset, Unset},
        {"new manual box fits the crate", oEPhysicShapeKind::ManualBox, "crate.ot", v3Unset, true, b3Crate,
         oCVec3(1.0f, 1.0f, 1.0f), Unset},
        {"new manual box without mesh is a unit box", oEPhysicShapeKind::ManualBox, nullptr, v3Unset, true, b3Unit,
         oCVec3(1.0f, 1.0f, 1.0f), Unset},
        {"new manual box of a flat mesh is a unit box", oEPhysicShapeKind::ManualBox, "flat.ot", v3Unset, true, b3Unit,
         oCVec3(1.0f, 1.0f, 1.0f), Unset},
        {"hand-edited manual box keeps its sizes", oEPhysicShapeKind::ManualBox, "crate.ot",
         oCVec3(3.0f, 0.5f, 2.0f), true, oCBox3(oCVec3(-3.0f, -0.5f, -2.0f), oCVec3(3.0f, 0.5f, 2.0f)),
         oCVec3(3.0f, 0.5f, 2.0f), Unset},
        {"new manual cylinder fits the crate", oEPhysicShapeKind::ManualCylinder, "crate.ot", v3Unset, true,
         b3CrateCylinder, v3Unset, fCrateRadius},
        {"new manual cylinder without mesh is of size 1", oEPhysicShapeKind::ManualCylinder, nullptr, v3Unset, true,
         b3Unit, v3Unset, 1.0f},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oSShapeScene oScene;
        oCPhysicStaticShapeListGo oGo;
        oCGoCptStaticShapeList& rShape = oGo.GetShapeList();
        rShape.m_eShape = rCase.m_eKind;
        rShape.m_v3HalfExtent = rCase.m_v3HalfExtent;
        // With null no mesh is named at all, which is a different case from "gone.ot", a name that
        // leads nowhere.
        if (rCase.m_pMesh)
            rShape.SetCollisionMesh(oSShapeScene::Mesh(rCase.m_pMesh));
        oScene.Register(oGo);
        ASSERT_EQ(rShape.GetPhysicObject() != nullptr, rCase.m_bObject);
        EXPECT_EQ(oScene.ObjectsInBullet(), rCase.m_bObject ? 1 : 0);
        // The flag tells whether collision is wanted, not whether an object exists, so it stays on
        // in the rows that build nothing.
        EXPECT_TRUE(rShape.IsCollisionActive());
        EXPECT_TRUE(Near(rShape.m_v3HalfExtent, rCase.m_v3HalfExtentAfter));
        EXPECT_FLOAT_EQ(rShape.m_fRadius, rCase.m_fRadiusAfter);
        if (rCase.m_bObject)
        {
            EXPECT_TRUE(rShape.GetPhysicObject()->IsEnabled());
            // Contacts answer the owner.
            EXPECT_EQ(rShape.GetPhysicObject()->m_pUserObject, &oGo);
            EXPECT_TRUE(Near(rShape.GetBounds().m_v3Min, rCase.m_b3Bounds.m_v3Min));
            EXPECT_TRUE(Near(rShape.GetBounds().m_v3Max, rCase.m_b3Bounds.m_v3Max));
        }
        else
        {
            // Empty bounds are recognised by a minimum above the maximum; checking x is enough to
            // tell them from a real box.
            EXPECT_GT(rShape.GetBounds().m_v3Min.m_fX, rShape.GetBounds().m_v3Max.m_fX);
        }
        oGo.GameUnregister();
        EXPECT_EQ(rShape.GetPhysicObject(), nullptr);
        EXPECT_EQ(oScene.ObjectsInBullet(), 0);
    }
}

TEST(oCGoCptStaticShapeList, ManualSizesAreFittedOnceUnlessARefreshRecomputes)
{
    oSShapeScene oScene;
    oCPhysicStaticShapeListGo oGo;
    oCGoCptStaticShapeList& rShape = oGo.GetShapeList();
    rShape.m_eShape = oEPhysicShapeKind::ManualBox;
    rShape.SetCollisionMesh(oSShapeScene::Mesh("crate.ot"));
    oScene.Register(oGo);
    // The fit also stores the centre: the crate runs from 0 to 2 in y, so the offset is 1.
    EXPECT_TRUE(Near(rShape.m_v3Offset, oCVec3(0.0f, 1.0f, 0.0f)));
    // Edited while registered. Refresh(false) rebuilds the object with these sizes; Refresh(true)
    // discards them and fits the mesh again, which brings back (1, 1, 1).
    rShape.m_v3HalfExtent = oCVec3(5.0f, 5.0f, 5.0f);
    rShape.Refresh(false);
    EXPECT_TRUE(Near(rShape.m_v3HalfExtent, oCVec3(5.0f, 5.0f, 5.0f)));
    // Still one object: a refresh takes the old one out before it adds the new one.
    EXPECT_EQ(oScene.ObjectsInBullet(), 1);
    rShape.Refresh(true);
    EXPECT_TRUE(Near(rShape.m_v3HalfExtent, oCVec3(1.0f, 1.0f, 1.0f)));
    EXPECT_EQ(oScene.ObjectsInBullet(), 1);
    oGo.GameUnregister();
    // Unregistered, a refresh builds nothing.
    rShape.Refresh(true);
    EXPECT_EQ(rShape.GetPhysicObject(), nullptr);
}

TEST(oCGoCptStaticShapeList, OffsetsTurnAndScaleWithThePlacementAndCylindersTakeTheWiderScale)
{
    // Each row gives the scale and turn of the object and the place and scale its shape should end
    // up with.
    struct oSCase
    {
        const char* m_pName;
        oEPhysicShapeKind m_eKind;
        oCVec3 m_v3Scale;
        float m_fYaw;
        oCVec3 m_v3Position;       // of the shape
        oCVec3 m_v3EffectiveScale; // of the shape
    };
    const float fHalfPi = 1.5707964f;
    // The object stands at (10, 0, 0); the offset is (1, 2, 0).
    const oSCase aCases[] = {
        {"box, no turn, no scale", oEPhysicShapeKind::ManualBox, {1.0f, 1.0f, 1.0f}, 0.0f, {11.0f, 2.0f, 0.0f},
         {1.0f, 1.0f, 1.0f}},
        {"box scaled", oEPhysicShapeKind::ManualBox, {2.0f, 3.0f, 1.0f}, 0.0f, {12.0f, 6.0f, 0.0f},
         {2.0f, 3.0f, 1.0f}},
        // A quarter turn about y takes x to -z.
        {"box turned", oEPhysicShapeKind::ManualBox, {2.0f, 1.0f, 1.0f}, fHalfPi, {10.0f, 2.0f, -2.0f},
         {2.0f, 1.0f, 1.0f}},
        {"cylinder scaled wider in z", oEPhysicShapeKind::ManualCylinder, {1.0f, 1.0f, 3.0f}, 0.0f,
         {13.0f, 2.0f, 0.0f}, {3.0f, 1.0f, 3.0f}},
        {"cylinder scaled wider in x", oEPhysicShapeKind::ManualCylinder, {2.0f, 5.0f, 0.5f}, 0.0f,
         {12.0f, 10.0f, 0.0f}, {2.0f, 5.0f, 2.0f}},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oSShapeScene oScene;
        oCPhysicStaticShapeListGo oGo;
        oCGoCptStaticShapeList& rShape = oGo.GetShapeList();
        rShape.m_eShape = rCase.m_eKind;
        // Box and cylinder sizes are both set by hand, so one setup serves either kind and
        // registration has nothing to fit.
        rShape.m_v3HalfExtent = oCVec3(1.0f, 1.0f, 1.0f);
        rShape.m_fRadius = 1.0f;
        rShape.m_fHalfHeight = 1.0f;
        rShape.m_v3Offset = oCVec3(1.0f, 2.0f, 0.0f);
        oGo.SetPosition(oCVec3(10.0f, 0.0f, 0.0f));
        oCQuaternion qYaw;
        qYaw.SetFromAngleAxis(rCase.m_fYaw, oCVec3(0.0f, 1.0f, 0.0f));
        oGo.SetRotation(qYaw);
        oGo.SetScale(rCase.m_v3Scale);
        oScene.Register(oGo);
        const auto* pObject = rShape.GetPhysicObject();
        ASSERT_NE(pObject, nullptr);
        // The offset is scaled first, then turned, then added to the object's position. For the
        // turned box, (1, 2, 0) times (2, 1, 1) is (2, 2, 0); the quarter turn makes it (0, 2,
        // -2), and adding (10, 0, 0) gives (10, 2, -2). A cylinder scales its offset by the
        // effective scale: with (1, 1, 3) the x offset becomes 3, not 1, hence 13.
        EXPECT_TRUE(Near(PositionOf(*pObject), rCase.m_v3Position));
        // A cylinder must stay round, so it takes the larger of the x and z scales for both axes
        // and leaves y alone. A scale of (2, 5, 0.5) becomes (2, 5, 2).
        EXPECT_TRUE(Near(rShape.GetEffectiveScale(), rCase.m_v3EffectiveScale));
        EXPECT_TRUE(Near(pObject->m_v3Scale, rCase.m_v3EffectiveScale));
        // A move keeps the offset.
        oGo.SetPosition(oCVec3(20.0f, 0.0f, 0.0f));
        // Reads the same pointer as before the move, so a position change must move the existing
        // object and not build another. The object went from x = 10 to x = 20, so the shape shifts
        // by 10 as well.
        EXPECT_TRUE(Near(PositionOf(*pObject), rCase.m_v3Position + oCVec3(10.0f, 0.0f, 0.0f)));
        oGo.GameUnregister();
    }
}

TEST(oCPhysicStaticShapeListGo, ScriptMethodsSwitchTheCollisionAndOnlyTheFlagWithoutAnObject)
{
    oSShapeScene oScene;
    oCPhysicStaticShapeListGo oGo;
    // A manual box needs no mesh: it falls back to the unit box, so there is an object to switch.
    oGo.GetShapeList().m_eShape = oEPhysicShapeKind::ManualBox;
    oScene.Register(oGo);
    oIRigidObject* pObject = oGo.GetShapeList().GetPhysicObject();
    ASSERT_NE(pObject, nullptr);
    struct oSStep
    {
        void (oCPhysicStaticShapeListGo::*m_pfnCall)();
        bool m_bActive;
    };
    // Deactivation comes twice in a row because the second call must change nothing; then
    // activation has to bring the same object back into the world.
    const oSStep aSteps[] = {{&oCPhysicStaticShapeListGo::Sc_DeactivateCollision, false},
                             {&oCPhysicStaticShapeListGo::Sc_DeactivateCollision, false},
                             {&oCPhysicStaticShapeListGo::Sc_ActivateCollision, true}};
    for (const oSStep& rStep : aSteps)
    {
        (oGo.*rStep.m_pfnCall)();
        EXPECT_EQ(oGo.Sc_IsCollisionActive(), rStep.m_bActive);
        EXPECT_EQ(pObject->IsEnabled(), rStep.m_bActive);
        // Switching off takes the object out of Bullet's world but does not destroy it, which is
        // why pObject can still be asked after each step.
        EXPECT_EQ(oScene.ObjectsInBullet(), rStep.m_bActive ? 1 : 0);
    }
    oGo.Sc_SetCollisionActive(false);
    EXPECT_FALSE(pObject->IsEnabled());
    oGo.GameUnregister();

    // Not wanted at registration: nothing made, the switch only sets the flag.
    oGo.GetShapeList().m_bActive = false;
    oScene.Register(oGo);
    EXPECT_FALSE(oGo.Sc_IsCollisionActive());
    oGo.Sc_ActivateCollision();
    // The flag changes although no object was made at registration, and the call does not make one
    // afterwards.
    EXPECT_TRUE(oGo.Sc_IsCollisionActive());
    EXPECT_EQ(oGo.GetShapeList().GetPhysicObject(), nullptr);
    EXPECT_EQ(oScene.ObjectsInBullet(), 0);
    oGo.GameUnregister();
}

// The saved text of a new object whose component is written as version
// a_uVersion with a_sBody as its items (base "oCGoComponent" when
// a_bOldBase).
std::string ObjectText(std::uint32_t a_uVersion, const std::string& a_sBody, bool a_bOldBase)
{
    oCPhysicStaticShapeListGo oGo;
    oCString sText;
    EXPECT_TRUE(SaveToText(&oGo, sText));
    std::string s = sText.GetText();
    // Must match the class name, id, current version and base exactly as the writer puts them out.
    // When the stored version rises, this text has to rise with it or the search below fails.
    const std::string sClass = "oCGoCptStaticShapeList[6057353](1.11)<[194963452]";
    const std::size_t uClass = s.find(sClass);
    EXPECT_NE(uClass, std::string::npos);
    // Only the header is rewritten here. Version 9 without the old base, for example, becomes
    // "(1.9)<[194963452]".
    s.replace(uClass, sClass.size(),
              "oCGoCptStaticShapeList[6057353](1." + std::to_string(a_uVersion) + ")<[" +
                  (a_bOldBase ? "3845428" : "194963452") + "]");
    // Moves to the first opening brace after the component's reference and past its line break, so
    // uOpen is where the items begin. The items end at the next closing brace, which works only
    // while the component stores no nested object of its own.
    const std::size_t uOpen = s.find("{\n", s.find("(null)=C8")) + 2;
    const std::size_t uClose = s.find("}\n", uOpen);
    s.replace(uOpen, uClose - uOpen, a_sBody);
    return s;
}

TEST(oCGoCptStaticShapeList, ReadsEveryStoredVersionAndRefusesAnUnknownKind)
{
    // Each string holds the stored items of one part, and a version is made by joining the parts
    // it had, in stored order. The numbers differ from part to part, so a reader that takes an
    // item from the wrong place ends up with a wrong value.
    const std::string sAtom = "b|(null)=0\n";
    const std::string sFollow = "b|(null)=0\n";
    const std::string sMesh = "s|(null)=Collision\ns|(null)=crate.ot\n";
    const std::string sActive = "b|(null)=0\n";
    // Group and mask as two plain items, the form used before the filter came in with version 6.
    const std::string sWords = "u|(null)=5\nu|(null)=6\n";
    // The filter's form: the second item is the profile, -1 here, and the last two are group and
    // mask. With 9 and 10 in place of 5 and 6, the checks can tell which form was read.
    const std::string sFilter = "u|(null)=1\ni|(null)=-1\nu|(null)=9\nu|(null)=10\n";
    const std::string sCylinder = "f|(null)=2\nf|(null)=3\n";
    const std::string sHalf = "f|(null)=4\nf|(null)=5\nf|(null)=6\n";
    const std::string sOffset = "f|(null)=7\nf|(null)=8\nf|(null)=9\n";
    auto Kind = [](int a_iKind) { return "u|(null)=" + std::to_string(a_iKind) + "\n"; };
    struct oSCase
    {
        const char* m_pName;
        std::string m_sText;
        // When false, the rest of the row is only filler, as a refused text is not checked
        // further.
        bool m_bLoads;
        oEPhysicShapeKind m_eKind;
        std::uint16_t m_u16Group;
        std::uint16_t m_u16Mask;
        oCVec3 m_v3Offset;
    };
    const oCVec3 v3Zero(0.0f, 0.0f, 0.0f);
    const oCVec3 v3Stored(7.0f, 8.0f, 9.0f);
    // Before version 4 no kind is stored: version 3 turns its switch into AutoBox for 1 and
    // ShapeList for 0, and older texts become ShapeList. Version 0 has no group and mask either,
    // so the initial 1 and 0xFFFE remain. A manual cylinder takes its stored offset only from
    // version 10 on; in version 9 the same (7, 8, 9) is dropped, while a manual box keeps it.
    // Valid kinds run from 0 to 5, so 6 and -1 must fail the load.
    const oSCase aCases[] = {
        {"version 0: the mesh only", ObjectText(0, sAtom + sMesh, true), true, oEPhysicShapeKind::ShapeList, 1,
         0xFFFE, v3Zero},
        {"version 2: group and mask", ObjectText(2, sAtom + sMesh + sActive + sWords, true), true,
         oEPhysicShapeKind::ShapeList, 5, 6, v3Zero},
        {"version 3 with the bounding-box switch", ObjectText(3, sAtom + sMesh + sActive + sWords + "b|(null)=1\n", true),
         true, oEPhysicShapeKind::AutoBox, 5, 6, v3Zero},
        {"version 3 without it", ObjectText(3, sAtom + sMesh + sActive + sWords + "b|(null)=0\n", true), true,
         oEPhysicShapeKind::ShapeList, 5, 6, v3Zero},
        {"version 4: the kind", ObjectText(4, sAtom + sMesh + sActive + sWords + Kind(2), true), true,
         oEPhysicShapeKind::AutoCylinder, 5, 6, v3Zero},
        {"version 5: the transformed part and group and mask",
         ObjectText(5, sAtom + sFollow + sMesh + sActive + sWords + Kind(4), false), true,
         oEPhysicShapeKind::ManualBox, 5, 6, v3Zero},
        {"version 6: the filter", ObjectText(6, sAtom + sFollow + sMesh + sActive + sFilter + Kind(4), false), true,
         oEPhysicShapeKind::ManualBox, 9, 10, v3Zero},
        {"version 9 manual box keeps its offset",
         ObjectText(9, sAtom + sFollow + sMesh + sActive + sFilter + Kind(4) + sCylinder + sHalf + sOffset, false),
         true, oEPhysicShapeKind::ManualBox, 9, 10, v3Stored},
        {"version 9 manual cylinder loses its offset",
         ObjectText(9, sAtom + sFollow + sMesh + sActive + sFilter + Kind(5) + sCylinder + sHalf + sOffset, false),
         true, oEPhysicShapeKind::ManualCylinder, 9, 10, v3Zero},
        {"version 10 manual cylinder keeps it",
         ObjectText(10, sAtom + sFollow + sMesh + sActive + sFilter + Kind(5) + sCylinder + sHalf + sOffset, false),
         true, oEPhysicShapeKind::ManualCylinder, 9, 10, v3Stored},
        {"a kind past the six fails",
         ObjectText(10, sAtom + sFollow + sMesh + sActive + sFilter + Kind(6) + sCylinder + sHalf + sOffset, false),
         false, oEPhysicShapeKind::ShapeList, 0, 0, v3Zero},
        {"a negative kind fails", ObjectText(4, sAtom + sMesh + sActive + sWords + Kind(-1), true), false,
         oEPhysicShapeKind::ShapeList, 0, 0, v3Zero},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oCPhysicStaticShapeListGo oRead;
        const bool bLoaded = LoadFromText(oCString(rCase.m_sText.c_str()), &oRead);
        // The whole text is printed on a mismatch, since the case name alone does not show how the
        // edited items were laid out.
        ASSERT_EQ(bLoaded, rCase.m_bLoads) << rCase.m_sText;
        if (!bLoaded)
            continue;
        const oCGoCptStaticShapeList& rShape = oRead.GetShapeList();
        EXPECT_STREQ(rShape.GetCollisionMesh().GetPath().GetText(), "crate.ot");
        EXPECT_EQ(rShape.GetShapeKind(), rCase.m_eKind);
        EXPECT_EQ(rShape.m_oFilter.m_u16Group, rCase.m_u16Group);
        EXPECT_EQ(rShape.m_oFilter.m_u16Mask, rCase.m_u16Mask);
        // Holds for all versions: the old plain form has no profile, and the texts in the filter
        // form store -1.
        EXPECT_EQ(rShape.m_oFilter.m_iProfile, -1);
        EXPECT_TRUE(Near(rShape.m_v3Offset, rCase.m_v3Offset));
    }
}

TEST(oCPhysicStaticShapeListGo, RoundTripsAndReadsItsOldName)
{
    oCPhysicStaticShapeListGo oGo;
    oGo.SetScale(oCVec3(2.0f, 3.0f, 4.0f));
    oCGoCptStaticShapeList& rShape = oGo.GetShapeList();
    rShape.SetCollisionMesh(oSShapeScene::Mesh("crate.ot"));
    rShape.m_eShape = oEPhysicShapeKind::ManualCylinder;
    rShape.m_fRadius = 2.5f;
    rShape.m_fHalfHeight = 0.5f;
    rShape.m_v3Offset = oCVec3(1.0f, 0.0f, 0.0f);
    // Sets bits in both the low and the high byte, so a read that lost one of them would be
    // noticed.
    rShape.m_oUserFlags.Assign(0x0105);
    rShape.m_bActive = false;
    oCString sText;
    ASSERT_TRUE(SaveToText(&oGo, sText));
    std::string s = sText.GetText();
    // The order matters: the second pass renames the class inside the same string, so the current
    // name has to be read first.
    for (const bool bOldName : {false, true})
    {
        SCOPED_TRACE(bOldName ? "old name" : "current name");
        if (bOldName)
        {
            const std::size_t uAt = s.find("oCPhysicStaticShapeListGo[43623201]");
            ASSERT_NE(uAt, std::string::npos);
            // Only the name changes and the id in brackets stays, so the old name must lead to the
            // same class.
            s.replace(uAt, std::strlen("oCPhysicStaticShapeListGo[43623201]"), "oCBasicStaticShapeList[43623201]");
        }
        oCPhysicStaticShapeListGo oRead;
        ASSERT_TRUE(LoadFromText(oCString(s.c_str()), &oRead)) << s;
        const oCGoCptStaticShapeList& rRead = oRead.GetShapeList();
        EXPECT_TRUE(Near(oRead.GetScale(), oCVec3(2.0f, 3.0f, 4.0f)));
        EXPECT_EQ(rRead.GetShapeKind(), oEPhysicShapeKind::ManualCylinder);
        EXPECT_FLOAT_EQ(rRead.m_fRadius, 2.5f);
        EXPECT_FLOAT_EQ(rRead.m_fHalfHeight, 0.5f);
        EXPECT_TRUE(Near(rRead.m_v3Offset, oCVec3(1.0f, 0.0f, 0.0f)));
        EXPECT_EQ(rRead.m_oUserFlags.m_u16Flags, 0x0105);
        EXPECT_FALSE(rRead.m_bActive);
        oCString sName;
        // The object shows itself under the name of its collision mesh.
        oRead.GetDisplayName(sName);
        EXPECT_STREQ(sName.GetText(), "crate.ot");
    }
}

TEST(oPhysicGoReflection, ThePhysicsObjectsAreListedUnderPhysicsWithTheirUnits)
{
    struct oSCase
    {
        oIMetaClass* m_pClass;
        const char* m_pCategory;
        // With 0 the row checks the category alone.
        std::uint32_t m_uField; // 0: none
        const char* m_pUnit;
    };
    // The dynamic box appears twice because it has two fields with different units. The static box
    // uses the same id as the first of them, so the lookup has to go through the class of the row.
    const oSCase aCases[] = {
        {oCPhysicStaticShapeListGo::GetStaticMetaClass(), "Physics", 0, nullptr},
        {oCPhysicStaticBoxGo::GetStaticMetaClass(), "Physics", 0x0299A326, "meters"},
        {oCPhysicStaticExtentGo::GetStaticMetaClass(), "Physics", 0, nullptr},
        {oCStaticColMeshGO::GetStaticMetaClass(), "Physics", 0, nullptr},
        {oCPhysicDynamicBoxGo::GetStaticMetaClass(), "Physics", 0x0299A326, "meters"},
        {oCPhysicDynamicBoxGo::GetStaticMetaClass(), "Physics", 0x0299A327, "Kilogram"},
        // The wall has no category of its own.
        {oCStaticWallGo::GetStaticMetaClass(), "Default", 0, nullptr},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pClass->GetName().GetText());
        // A class that declares no category is answered with "Default", as the wall's row shows.
        EXPECT_STREQ(oGetMetaClassCategory(rCase.m_pClass).m_sName.GetText(), rCase.m_pCategory);
        if (!rCase.m_uField)
            continue;
        const oIMetaField* pField = rCase.m_pClass->FindFieldById(rCase.m_uField, false);
        ASSERT_NE(pField, nullptr);
        ASSERT_NE(pField->m_pUnit, nullptr);
        // Built from pointer and length, so the comparison does not depend on a terminating zero
        // in the unit's name.
        EXPECT_EQ(std::string(pField->m_pUnit->m_sName.GetText(), pField->m_pUnit->m_sName.Length()), rCase.m_pUnit);
    }
}

TEST(oCGoCptStaticShapeList, ReportsAMissingMesh)
{
    oSShapeScene oScene;
    struct oSCase
    {
        const char* m_pMesh;
        std::uint32_t m_uLevel;
        bool m_bReported;
    };
    // Only a mesh that is named and cannot be found is reported, and only at level 0. Having no
    // mesh at all is no error.
    const oSCase aCases[] = {{"gone.ot", 0, true}, {"gone.ot", 1, false}, {"crate.ot", 0, false}, {nullptr, 0, false}};
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pMesh ? rCase.m_pMesh : "none");
        oCPhysicStaticShapeListGo oGo;
        if (rCase.m_pMesh)
            oGo.GetShapeList().SetCollisionMesh(oSShapeScene::Mesh(rCase.m_pMesh));
        oSCheckReport oReport;
        // The object is never registered here: the check looks the mesh up by itself and needs no
        // physics object.
        oGo.GetShapeList().CheckData(rCase.m_uLevel, oReport);
        ASSERT_EQ(oReport.GetEntries().Count(), rCase.m_bReported ? 1u : 0u);
        if (!rCase.m_bReported)
            continue;
        EXPECT_STREQ(oReport.GetEntries()[0]->m_sText.GetText(), "Collision gone.ot not found");
        EXPECT_EQ(oReport.GetEntries()[0]->m_uSeverity, 1u);
        // The entry names the game object that owns the component, so a reader of the report is
        // led to something that stands in the scene.
        EXPECT_EQ(oReport.GetEntries()[0]->m_pObject, &oGo);
    }
}

TEST(oCGoCptStaticShapeList, TheSharedListGoesWithAMeshReloadAndComesBackAsThePlatformsBody)
{
    oSShapeScene oScene;
    oCPhysicStaticShapeListGo oGo;
    oCGoCptStaticShapeList& rShape = oGo.GetShapeList();
    rShape.SetCollisionMesh(oSShapeScene::Mesh("pair.ot"));
    oGo.SetPosition(oCVec3(0.0f, 5.0f, 0.0f));
    oScene.Register(oGo);
    // Called after registration, when there already is an object for the attach point to take as
    // its body.
    rShape.SetPlatform(true);
    ASSERT_NE(rShape.GetPhysicObject(), nullptr);
    // One physics object for the component, but two collision objects in Bullet, one for each box
    // of the mesh.
    EXPECT_EQ(oScene.ObjectsInBullet(), 2);
    EXPECT_EQ(rShape.GetAttachPoint().m_pPlatformBody, rShape.GetPhysicObject());
    EXPECT_EQ(rShape.GetAttachPoint().m_pContext, &oScene.oPlatforming);

    oCCollisionMesh* pMesh = rShape.GetCollisionMesh().GetResource();
    ASSERT_NE(pMesh, nullptr);
    // The shapes belong to the mesh and are replaced by the reload. The component has to take its
    // objects out of the world beforehand and build them again from the new shapes afterwards,
    // without any call from this test.
    ASSERT_TRUE(oCCollisionMesh::GetLibrary().Reload(pMesh));
    ASSERT_NE(rShape.GetPhysicObject(), nullptr);
    EXPECT_EQ(oScene.ObjectsInBullet(), 2);
    // The attach point names the new object, placed where the old one was.
    EXPECT_EQ(rShape.GetAttachPoint().m_pPlatformBody, rShape.GetPhysicObject());
    EXPECT_TRUE(Near(PositionOf(*rShape.GetPhysicObject()), oCVec3(0.0f, 5.0f, 0.0f)));
    EXPECT_TRUE(rShape.GetPhysicObject()->IsEnabled());
    // Makes Bullet go through the objects it holds, so that one still tied to the old shapes would
    // be used here and not go unnoticed.
    oScene.oPhysics.GetWorld()->Step(1.0f / 60.0f);
    oGo.GameUnregister();
    EXPECT_EQ(oScene.ObjectsInBullet(), 0);
    // The attach point must not keep a body that unregistering has destroyed.
    EXPECT_EQ(rShape.GetAttachPoint().m_pPlatformBody, nullptr);
}

TEST(oCGoCptStaticShapeList, ANewMeshTakesTheSharedListOfTheOldOneOutFirst)
{
    oSShapeScene oScene;
    oCPhysicStaticShapeListGo oGo;
    oCGoCptStaticShapeList& rShape = oGo.GetShapeList();
    rShape.SetCollisionMesh(oSShapeScene::Mesh("pair.ot"));
    oScene.Register(oGo);
    ASSERT_EQ(oScene.ObjectsInBullet(), 2);
    // Changing the mesh takes the old objects out at once but builds nothing new. The component
    // stays without an object until Refresh is called.
    rShape.SetCollisionMesh(oSShapeScene::Mesh("crate.ot"));
    EXPECT_EQ(rShape.GetPhysicObject(), nullptr);
    EXPECT_EQ(oScene.ObjectsInBullet(), 0);
    // The old mesh may go now: nothing of it is left in the world.
    oCCollisionMesh::GetLibrary().ReleaseAll();
    // A step after the old mesh is released would reach its shapes if an object in the world still
    // used them.
    oScene.oPhysics.GetWorld()->Step(1.0f / 60.0f);
    // Now the new mesh is built: the crate has one box, so the count is 1 where the pair had 2.
    rShape.Refresh(false);
    EXPECT_EQ(oScene.ObjectsInBullet(), 1);
    oGo.GameUnregister();
}

TEST(oCGoCptStaticShapeList, ADestroyedComponentLeavesItsMeshsListeners)
{
    oSShapeScene oScene;
    oCPhysicStaticShapeListGo oOwner;
    // The owner only supplies the scene and is not registered itself; the component is registered
    // directly below.
    oOwner.SetScene(&oScene.oScene);
    // Made with new so the test can destroy it while the scene and the mesh are still there.
    auto* pShape = new oCGoCptStaticShapeList;
    pShape->SetOwnerObject(&oOwner);
    pShape->SetCollisionMesh(oSShapeScene::Mesh("crate.ot"));
    pShape->GameRegister();
    ASSERT_NE(pShape->GetPhysicObject(), nullptr);
    // A second reference of the test's own keeps the mesh loaded when the component, its other
    // user, is deleted.
    oCTResourceRef<oCCollisionMesh> rMesh;
    rMesh = oSShapeScene::Mesh("crate.ot");
    rMesh.Resolve(nullptr);
    oCCollisionMesh* pMesh = pShape->GetCollisionMesh().GetResource();
    ASSERT_NE(pMesh, nullptr);
    rMesh.HoldResource(pMesh);
    // Deleted without GameUnregister, so the destructor has to remove the object from the world
    // and the component from the mesh's listeners.
    delete pShape;
    EXPECT_EQ(oScene.ObjectsInBullet(), 0);
    // A reload tells its listeners: none is left.
    ASSERT_TRUE(oCCollisionMesh::GetLibrary().Reload(pMesh));
    EXPECT_EQ(oScene.ObjectsInBullet(), 0);
}

// A rider whose body is a box of half size 0.5 at its position; it records
// the translations it is moved by.
class oCTestRider : public oIPlatformAttachable
{
public:
    void OnPlatformEvent(std::uint32_t /*a_uEvent*/) override {}
    void MoveWithPlatform(const oCVec3& a_rv3Translation) override
    {
        // A translation of zero is recorded as well; the test of a turning platform counts on that
        // one entry.
        m_vMoves.push_back(a_rv3Translation);
        SetPosition(GetPosition() + a_rv3Translation);
        // The box does not follow the game object by itself, so it is moved here to keep the
        // contact with the platform up to date.
        m_pBox->SetPosition(GetPosition());
    }
    void Place(oSShapeScene& a_rScene, const oCVec3& a_rv3Position)
    {
        SetScene(&a_rScene.oScene);
        // The position is set on the game object and again on the box below, as the two are placed
        // separately.
        SetPosition(a_rv3Position);
        m_pBox = a_rScene.oPhysics.GetWorld()->CreateStaticBox(oCPhysicFilter(0x0004, 0xFFFF),
                                                               oCVec3(0.5f, 0.5f, 0.5f), nullptr);
        m_pBox->SetPosition(a_rv3Position);
        m_pBox->SetEnabled(true);
        // The body is handed over once it is placed and enabled, and before GameRegister.
        SetBody(m_pBox);
        GameRegister();
    }
    ~oCTestRider() override
    {
        // The rider leaves the scene first, so nothing there still refers to the box when it is
        // destroyed. The box stays null if Place was never called. A rider must be declared after
        // its oSShapeScene, because the physics world has to outlive the box.
        GameUnregister();
        if (m_pBox)
            m_pBox->GetWorld()->DestroyStaticBox(m_pBox);
    }
    std::vector<oCVec3> m_vMoves;
    oIStaticBox* m_pBox = nullptr;
};

TEST(oCGoCptStaticShapeList, APlatformCarriesItsRidersByTheTranslationOfItsMoves)
{
    enum class oEMove
    {
        Slide,
        Turn,
    };
    struct oSCase
    {
        const char* m_pName;
        oCVec3 m_v3Rider;
        // When false the platform is registered with its collision off and so has no object that
        // could touch a rider.
        bool m_bWithObject;
        // Puts the rider on another attach point before the platform moves.
        bool m_bOnOtherFirst;
        oEMove m_eMove;
        // How often the rider is told to move, including a move by nothing.
        std::size_t m_uMoves;
        oCVec3 m_v3RiderAfter;
    };
    // The rider's half size is 0.5, so at y = 0.49 its underside is at -0.01 and reaches 0.01 into
    // the platform, whose top is at 0. Standing exactly at 0.5 would leave the contact to
    // rounding.
    const oCVec3 v3Top(0.0f, 0.49f, 0.0f);
    // The side contact puts the rider at x = -2.49: its right face is at -1.99, just inside the
    // platform's edge at -2, and both centres are at y = -0.5. It touches the platform but does
    // not stand on it, so it is not carried.
    const oSCase aCases[] = {
        {"a rider on top slides along", v3Top, true, false, oEMove::Slide, 1, {1.0f, 0.49f, 0.0f}},
        {"a platform without object carries nothing", v3Top, false, false, oEMove::Slide, 0, v3Top},
        {"a rider of another platform stays with it", v3Top, true, true, oEMove::Slide, 0, v3Top},
        {"a side contact is no ride", {-2.49f, -0.5f, 0.0f}, true, false, oEMove::Slide, 0, {-2.49f, -0.5f, 0.0f}},
        {"a turn only moves by nothing", v3Top, true, false, oEMove::Turn, 1, v3Top},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oSShapeScene oScene;
        // A box of half size (2, 0.5, 2) with its top at y = 0.
        oCPhysicStaticShapeListGo oPlatform;
        oCGoCptStaticShapeList& rShape = oPlatform.GetShapeList();
        rShape.m_eShape = oEPhysicShapeKind::ManualBox;
        rShape.m_v3HalfExtent = oCVec3(2.0f, 0.5f, 2.0f);
        rShape.m_bActive = rCase.m_bWithObject;
        oPlatform.SetPosition(oCVec3(0.0f, -0.5f, 0.0f));
        oScene.Register(oPlatform);
        rShape.SetPlatform(true);
        oCTestRider oRider;
        oRider.Place(oScene, rCase.m_v3Rider);
        oCPlatformAttachPoint oOther;
        // A rider has one carrier at a time, and a platform must not take it away from the one it
        // already has.
        if (rCase.m_bOnOtherFirst)
            oOther.Attach(&oRider);
        if (rCase.m_eMove == oEMove::Slide)
        {
            // Only x changes, from 0 to 1, so a carried rider should receive the translation (1,
            // 0, 0).
            oPlatform.SetPosition(oCVec3(1.0f, -0.5f, 0.0f));
        }
        else
        {
            // A turn on the spot has no translation. The rider is still told once, with a zero
            // vector, and stays where it is.
            oCQuaternion qTurn;
            qTurn.SetFromAngleAxis(0.5f, oCVec3(0.0f, 1.0f, 0.0f));
            oPlatform.SetRotation(qTurn);
        }
        ASSERT_EQ(oRider.m_vMoves.size(), rCase.m_uMoves);
        // A rider that was moved must have been attached by the platform itself; in the other rows
        // there is no such link to check.
        if (rCase.m_uMoves > 0)
            EXPECT_EQ(oRider.GetCarrier(), &rShape.GetAttachPoint());
        EXPECT_TRUE(Near(oRider.GetPosition(), rCase.m_v3RiderAfter));
        // oOther is destroyed before oRider, and the platform is unregistered next, so the rider
        // lets go of its carrier while that still exists.
        oRider.LeavePlatform();
        oPlatform.GameUnregister();
    }
}

TEST(oCGoCptStaticShapeList, APlatformLosingItsObjectSetsItsRidersFree)
{
    oSShapeScene oScene;
    oCPhysicStaticShapeListGo oPlatform;
    oCGoCptStaticShapeList& rShape = oPlatform.GetShapeList();
    rShape.m_eShape = oEPhysicShapeKind::ManualBox;
    rShape.m_v3HalfExtent = oCVec3(2.0f, 0.5f, 2.0f);
    oPlatform.SetPosition(oCVec3(0.0f, -0.5f, 0.0f));
    oScene.Register(oPlatform);
    rShape.SetPlatform(true);
    oCTestRider oRider;
    oRider.Place(oScene, oCVec3(0.0f, 0.49f, 0.0f));
    // The rider is attached only when the platform moves, so this slide is needed before there is
    // a link to break.
    oPlatform.SetPosition(oCVec3(1.0f, -0.5f, 0.0f));
    ASSERT_EQ(oRider.GetCarrier(), &rShape.GetAttachPoint());
    // The attach point loses its body here and has to release its riders, or they would go on
    // naming a carrier that can no longer move them.
    oPlatform.GameUnregister();
    EXPECT_EQ(oRider.GetCarrier(), nullptr);
    EXPECT_EQ(rShape.GetAttachPoint().m_pPlatformBody, nullptr);
}
// Records the placed boxes and cylinders a drawing asks for.
class oCShapeRecorder : public oIDebugDrawer
{
public:
    void DrawLine(const oCVec3&, const oCVec3&, const oCColor&, float) override {}
    void DrawLineStrip(const oCVec3*, uint32_t, const oCColor&, float) override {}
    void DrawSphere(const oCVec3&, float, const oCColor&) override {}
    void DrawPlacedBox(const oCVec3&, const oCVec3& a_v3Max, const oCMatrix4& a_m4Frame, const oCColor& a_cColor) override
    {
        // One entry for each drawn shape, in drawing order, so the number and order of the passes
        // can be checked as well as their alpha.
        m_vAlphas.push_back(a_cColor.m_fA);
        // The box is centred on its frame, so its maximum corner equals its half size and the
        // minimum can be ignored.
        m_v3Size = a_v3Max;
        m_m4Frame = a_m4Frame;
    }
    void DrawPlacedCylinder(const oCMatrix4& a_m4Frame, float a_fRadius, float, const oCColor& a_cColor) override
    {
        m_vAlphas.push_back(a_cColor.m_fA);
        // The radius is stored as x, so the test reads the size of a box and of a cylinder from
        // the same place.
        m_v3Size = oCVec3(a_fRadius, 0.0f, 0.0f);
        m_m4Frame = a_m4Frame;
    }
    std::vector<float> m_vAlphas;
    // Size and frame are overwritten by each drawing; after a fill and a wire pass they are those
    // of the wire.
    oCVec3 m_v3Size;
    oCMatrix4 m_m4Frame;
};

TEST(oCGoCptStaticShapeList, DrawsItsShapeFilledThenAsWireOnlyWithPhysicsDrawingOn)
{
    // Lives outside the loop and starts without the physics flag, so the first drawing of the
    // first kind finds it off.
    oCDebugDrawFlagsMgr oFlags;
    const float fGroupAlpha = oGetPhysicGroupColour(0x0001).m_fA;
    for (const oEPhysicShapeKind eKind : {oEPhysicShapeKind::ManualBox, oEPhysicShapeKind::ManualCylinder})
    {
        SCOPED_TRACE(oGetPhysicShapeKindLabel(static_cast<std::uint32_t>(eKind)));
        oSShapeScene oScene;
        oCPhysicStaticShapeListGo oGo;
        oCGoCptStaticShapeList& rShape = oGo.GetShapeList();
        rShape.m_eShape = eKind;
        rShape.m_v3HalfExtent = oCVec3(1.0f, 2.0f, 3.0f);
        rShape.m_fRadius = 1.5f;
        rShape.m_fHalfHeight = 0.5f;
        oGo.SetPosition(oCVec3(4.0f, 0.0f, 0.0f));
        oGo.SetScale(oCVec3(2.0f, 1.0f, 1.0f));
        oScene.Register(oGo);
        oCShapeRecorder oOff;
        // Selection does not force it: the switch alone decides.
        oSDebugDrawContext oOptions;
        oOptions.m_u8Selected = 1;
        rShape.DebugDraw(oOff, oOptions);
        EXPECT_TRUE(oOff.m_vAlphas.empty());

        oFlags.RegisterFlag(oIPhysicSceneContext::DebugDrawFlagId, "Physic", "").m_bActive = true;
        oCShapeRecorder oOn;
        rShape.DebugDraw(oOn, oSDebugDrawContext());
        ASSERT_EQ(oOn.m_vAlphas.size(), 2u);
        // The fill takes a quarter of the group colour's alpha so that things behind it stay
        // visible; the wire pass that follows is opaque.
        EXPECT_FLOAT_EQ(oOn.m_vAlphas[0], fGroupAlpha * 0.25f);
        EXPECT_FLOAT_EQ(oOn.m_vAlphas[1], 1.0f);
        // The size passed on is the unscaled one: 1 for the box although the object is scaled by 2
        // in x. The scale is in the frame alone, otherwise it would be applied twice.
        EXPECT_FLOAT_EQ(oOn.m_v3Size.m_fX, eKind == oEPhysicShapeKind::ManualBox ? 1.0f : 1.5f);
        // The frame carries the effective scale (both 2 for the cylinder).
        EXPECT_TRUE(Near(oOn.m_m4Frame.GetRow(0), oCVec3(2.0f, 0.0f, 0.0f)));
        // The object's scale is (2, 1, 1). The box keeps 1 in z, while the cylinder takes the
        // wider 2 for both x and z.
        EXPECT_TRUE(Near(oOn.m_m4Frame.GetRow(2),
                         oCVec3(0.0f, 0.0f, eKind == oEPhysicShapeKind::ManualBox ? 1.0f : 2.0f)));
        EXPECT_TRUE(Near(oOn.m_m4Frame.GetRow(3), oCVec3(4.0f, 0.0f, 0.0f)));
        // Switched off again for the next kind, whose first drawing expects to record nothing.
        oFlags.SetFlagEnabled(oIPhysicSceneContext::DebugDrawFlagId, false);
        oGo.GameUnregister();
    }
}
} // namespace oStaticShapeListTest

namespace oStaticShapeListTest
{
// A collision mesh of the crate, shared shapes, with the given link flag.
void MakeCrate(oCStaticColMeshGO& a_rGo, bool a_bLink)
{
    // The kind is set explicitly, so the tests below do not depend on what a new collision mesh
    // object starts with.
    a_rGo.GetShapeList().m_eShape = oEPhysicShapeKind::ShapeList;
    a_rGo.GetShapeList().SetCollisionMesh(oSShapeScene::Mesh("crate.ot"));
    a_rGo.m_bLinkCollisionToVisibility = a_bLink;
}
} // namespace oStaticShapeListTest

// The collision sits at the mesh's world placement from registration on and
// follows every move and scale; the scale is at least 0.01.
TEST(oCStaticColMeshGO, CollisionFollowsTheMeshsPlacementAndScale)
{
    using namespace oStaticShapeListTest;
    oSShapeScene oScene;
    oCStaticColMeshGO oGo;
    EXPECT_STREQ("Static collision mesh", oGo.GetMetaClass()->GetLabel().GetText());
    MakeCrate(oGo, false);
    // Turned off so that the three axes can take different scales in the cases below.
    oGo.GetGeometry().m_bUniformScale = false;
    oGo.SetPosition(oCVec3(5.0f, 0.0f, 0.0f));
    oScene.Register(oGo);
    // The pointer is used through all the moves that follow, so these must move the object and not
    // replace it.
    oIRigidObject* pObject = oGo.GetShapeList().GetPhysicObject();
    ASSERT_NE(pObject, nullptr);
    EXPECT_EQ(oScene.ObjectsInBullet(), 1);
    EXPECT_TRUE(Near(PositionOf(*pObject), oCVec3(5.0f, 0.0f, 0.0f)));

    // The run-time placement and, two lines on, the stored position are both tried, as the
    // collision has to follow either way of moving the mesh.
    oGo.SetWorldPosition(oCVec3(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(Near(PositionOf(*pObject), oCVec3(1.0f, 2.0f, 3.0f)));
    oGo.SetPosition(oCVec3(-4.0f, 0.0f, 0.0f));
    EXPECT_TRUE(Near(PositionOf(*pObject), oCVec3(-4.0f, 0.0f, 0.0f)));
    // 0.7071 is the sine and cosine of 45 degrees, which makes this a quarter turn about y. The x
    // axis, row 0 of the matrix, then points to -z.
    const oCQuaternion qTurn(0.0f, 0.70710677f, 0.0f, 0.70710677f);
    oGo.SetRotation(qTurn);
    oCMatrix4 m4Transform;
    pObject->GetTransform(m4Transform);
    EXPECT_TRUE(Near(m4Transform.GetRow(0), oCVec3(0.0f, 0.0f, -1.0f)));

    struct oSCase
    {
        oCVec3 m_v3Asked;
        oCVec3 m_v3Expected;
    };
    // The limit works on each axis by itself: 0 and -1 both become 0.01, while 0.5 is kept.
    const oSCase aCases[] = {
        {oCVec3(2.0f, 3.0f, 4.0f), oCVec3(2.0f, 3.0f, 4.0f)},
        {oCVec3(0.0f, -1.0f, 0.5f), oCVec3(0.01f, 0.01f, 0.5f)},
    };
    for (const oSCase& rCase : aCases)
    {
        oGo.SetScale(rCase.m_v3Asked);
        EXPECT_TRUE(Near(oGo.GetScale(), rCase.m_v3Expected));
        EXPECT_TRUE(Near(oGo.GetShapeList().GetEffectiveScale(), rCase.m_v3Expected));
    }
    // A scale reaching the component directly passes the same rules.
    oGo.Sc_SetScaleY(-3.0f);
    EXPECT_TRUE(Near(oGo.GetShapeList().GetEffectiveScale(), oCVec3(0.01f, 0.01f, 0.5f)));

    // The bounds hold the component's local box.
    oCBox3 b3Bounds;
    oGo.GetBounds(b3Bounds);
    // The pair of checks pins the top to 2, the crate's own height. The y scale is 0.01 at this
    // point, so a scaled box would end at 0.02.
    EXPECT_LE(b3Bounds.m_v3Max[1], 2.0f + 1e-4f);
    EXPECT_GE(b3Bounds.m_v3Max[1], 2.0f - 1e-4f);
    oGo.GameUnregister();
    EXPECT_EQ(oScene.ObjectsInBullet(), 0);
}

// Hiding switches the collision off only with the link flag; the script
// methods switch it whatever the flag.
TEST(oCStaticColMeshGO, VisibilityLinkAndScriptSwitches)
{
    using namespace oStaticShapeListTest;
    struct oSCase
    {
        bool m_bLink;
        // The same hiding gives opposite results in the two rows, so the link flag alone must make
        // the difference.
        bool m_bActiveWhenHidden;
    };
    const oSCase aCases[] = {{true, false}, {false, true}};
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_bLink ? "linked" : "not linked");
        oSShapeScene oScene;
        oCStaticColMeshGO oGo;
        MakeCrate(oGo, rCase.m_bLink);
        oScene.Register(oGo);
        oGo.Sc_HideMesh();
        EXPECT_FALSE(oGo.IsVisible());
        EXPECT_EQ(oGo.Sc_IsColActive(), rCase.m_bActiveWhenHidden);
        EXPECT_EQ(oScene.ObjectsInBullet(), rCase.m_bActiveWhenHidden ? 1 : 0);
        // Showing the mesh must end with active collision in both rows, whether hiding had
        // switched it off or not.
        oGo.Sc_ShowMesh();
        EXPECT_TRUE(oGo.Sc_IsColActive());
        EXPECT_EQ(oScene.ObjectsInBullet(), 1);

        // The mesh is visible from here on, so these switches are shown to work without any change
        // of visibility, with the link flag on or off.
        oGo.Sc_ToggleColActivation();
        EXPECT_FALSE(oGo.Sc_IsColActive());
        EXPECT_EQ(oScene.ObjectsInBullet(), 0);
        oGo.Sc_ToggleColActivation();
        EXPECT_TRUE(oGo.Sc_IsColActive());
        oGo.Sc_DeactivateCol();
        EXPECT_FALSE(oGo.Sc_IsColActive());
        oGo.Sc_SetColActive(true);
        EXPECT_EQ(oScene.ObjectsInBullet(), 1);
        oGo.GameUnregister();
    }
}

// Stored: the static mesh, the component, the link flag from version 1; a
// read clears the geometry component's stored flag 2.
TEST(oCStaticColMeshGO, RoundTripsAndReadsVersionZero)
{
    oCStaticColMeshGO oGo;
    EXPECT_FALSE(oGo.GetGeometry().m_bStoredFlag2);
    oGo.GetShapeList().SetCollisionMesh(oStaticShapeListTest::oSShapeScene::Mesh("crate.ot"));
    oGo.m_bLinkCollisionToVisibility = true;
    // Set on the writer so that the text contains it; only then does a cleared flag after loading
    // show that the read removed it.
    oGo.GetGeometry().m_bStoredFlag2 = true;
    oGo.SetPosition(oCVec3(0.0f, 7.0f, 0.0f));
    oCString sText;
    ASSERT_TRUE(SaveToText(&oGo, sText));
    std::string s = sText.GetText();
    const std::string sClass = "oCStaticColMeshGO[48781717](1.1)";
    ASSERT_NE(s.find(sClass), std::string::npos) << s;
    // Written as stored: flag 2 stays set on the writer.
    EXPECT_TRUE(oGo.GetGeometry().m_bStoredFlag2);

    oCStaticColMeshGO oRead;
    ASSERT_TRUE(LoadFromText(sText, &oRead)) << s;
    EXPECT_TRUE(oRead.m_bLinkCollisionToVisibility);
    EXPECT_EQ(7.0f, oRead.GetPosition()[1]);
    EXPECT_STREQ("crate.ot", oRead.GetShapeList().GetCollisionMesh().GetPath().GetText());
    // The text stores the flag as set, so it is the loading that clears it.
    EXPECT_FALSE(oRead.GetGeometry().m_bStoredFlag2);

    // Version 0: no link flag after the component.
    s.replace(s.find(sClass), sClass.size(), "oCStaticColMeshGO[48781717](1.0)");
    // The link flag is the last item before the object's closing brace and was saved as 1, so the
    // last match of item and brace together is the right one.
    const std::size_t uLast = s.rfind("b|(null)=1\n}\n");
    ASSERT_NE(uLast, std::string::npos);
    // Removes the item only; the closing brace found with it has to stay or the text could no
    // longer be read.
    s.erase(uLast, std::strlen("b|(null)=1\n"));
    oCStaticColMeshGO oOld;
    ASSERT_TRUE(LoadFromText(oCString(s.c_str()), &oOld)) << s;
    // The writer had the flag set, so false here means that version 0 leaves the initial value and
    // reads nothing in its place. The mesh name below shows that the component before it was still
    // read in full.
    EXPECT_FALSE(oOld.m_bLinkCollisionToVisibility);
    EXPECT_STREQ("crate.ot", oOld.GetShapeList().GetCollisionMesh().GetPath().GetText());
}

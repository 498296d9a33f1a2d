/*
 * Has the sample writer create its level files in a temporary folder, loads the notes level from
 * there and checks what it holds. One pass over the loaded objects counts them by class and keeps
 * a pointer to the four whose fields are looked at afterwards. The writer must have succeeded
 * before the level is read, and the level must stay alive while those pointers are used.
 */
#include "Common/Files/oFilesTestFolder.h"
#include "Engine/Editor/oCAnimTesterGO.h"
#include "Engine/Editor/oCConfigFileEntryGo.h"
#include "Engine/Editor/oCEditionNoteGo.h"
#include "Engine/Editor/oCFrustumTestGo.h"
#include "Engine/Editor/oCGeomtryIntersectTestGo.h"
#include "Engine/Editor/oCGoReaderTestGo.h"
#include "Engine/Editor/oCGpnTestGo.h"
#include "Engine/Editor/oCLine3dTestGo.h"
#include "Engine/Editor/oCLocalTestGo.h"
#include "Engine/Editor/oCRampTestGo.h"
#include "Engine/Editor/oCSphericalTestGo.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oCGameLevelIdentifier.h"
#include "Engine/World/Levels/oCGameLevelLinks.h"
#include "oSampleEditorLevel.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

// The sample writer's notes level reads back with its two markers and one of
// each geometry test object, as the writer set them.
TEST(oEditorSampleLevel, TheNotesLevelHoldsTheMarkersAndOneOfEachTestObject)
{
    oCFilesTestFolder oFolder;
    ASSERT_TRUE(oSampleWriteEditorLevel(oFolder.Engine()));
    oCGameLevel oLevel;
    oCGameLevelIdentifier oIdentifier;
    oCGameLevelLinks oLinks;
    ASSERT_TRUE(oLevel.ReadLevelFromFile(oCString(oSStringRef(oFolder.Native("Levels/01_Zadaz/LVL01_Notes.level.ot"))),
                                         &oIdentifier, &oLinks));
    std::map<std::string, int> mCounts;
    // These point into oLevel's objects and stay null when the level holds no object of the class.
    const oCSphericalTestGo* pSpherical = nullptr;
    const oCGeomtryIntersectTestGo* pIntersection = nullptr;
    const oCAnimTesterGO* pTester = nullptr;
    const oCLocalTestGo* pLocal = nullptr;
    for (oCGameObject* pObject : oLevel.GetObjects())
    {
        // The first argument is a null pointer that only carries a type: decltype turns it into
        // the target of the dynamic_cast. An object of a derived class would count under its
        // base's name as well.
        const auto Count = [&mCounts, pObject](auto* a_pTyped, const char* a_pName)
        {
            if (dynamic_cast<decltype(a_pTyped)>(pObject) != nullptr)
                ++mCounts[a_pName];
        };
        Count(static_cast<oCEditionNoteGo*>(nullptr), "note");
        Count(static_cast<oCConfigFileEntryGo*>(nullptr), "config entry");
        Count(static_cast<oCFrustumTestGo*>(nullptr), "frustum");
        Count(static_cast<oCGeomtryIntersectTestGo*>(nullptr), "intersection");
        Count(static_cast<oCSphericalTestGo*>(nullptr), "spherical");
        Count(static_cast<oCLine3dTestGo*>(nullptr), "line");
        Count(static_cast<oCFloatRampTestGo*>(nullptr), "float ramp");
        Count(static_cast<oCColorRampTestGo*>(nullptr), "color ramp");
        Count(static_cast<oCAnimTesterGO*>(nullptr), "animation tester");
        Count(static_cast<oCLocalTestGo*>(nullptr), "localisation");
        Count(static_cast<oCGoReaderTestGo*>(nullptr), "reader");
        Count(static_cast<oCGpnTestGo*>(nullptr), "finder");
        if (auto* p = dynamic_cast<oCAnimTesterGO*>(pObject))
            pTester = p;
        if (auto* p = dynamic_cast<oCLocalTestGo*>(pObject))
            pLocal = p;
        if (auto* p = dynamic_cast<oCSphericalTestGo*>(pObject))
            pSpherical = p;
        if (auto* p = dynamic_cast<oCGeomtryIntersectTestGo*>(pObject))
            pIntersection = p;
    }
    // The total catches what the counts by name cannot: an object of a class that is not looked
    // for, which would make it 13.
    EXPECT_EQ(oLevel.GetObjects().Count(), 12u);
    // Indexing the map with a name that was not counted adds it with 0, so an absent object shows
    // up as 0 against 1 under its name.
    for (const char* pName : {"note", "config entry", "frustum", "intersection", "spherical", "line", "float ramp",
                              "color ramp", "animation tester", "localisation", "reader", "finder"})
        EXPECT_EQ(mCounts[pName], 1) << pName;
    // ASSERT, since the next lines read through the pointer. The floats are compared exactly: 10
    // and 0.5 have exact binary forms, so saving and loading must not change them.
    ASSERT_NE(pSpherical, nullptr);
    EXPECT_EQ(pSpherical->GetPosition().m_fZ, 10.0f);
    EXPECT_EQ(pSpherical->m_oVal.m_fLongitude, 0.5f);
    ASSERT_NE(pIntersection, nullptr);
    EXPECT_TRUE(pIntersection->m_bDisplayBoundingSphere1);
    // Placed so that the cone and the sphere meet: the sample shows a hit.
    EXPECT_TRUE(pIntersection->Intersects());
    // The tester names the sample arm and its clip, held at half a second,
    // its mesh hidden in play and in the editor.
    ASSERT_NE(pTester, nullptr);
    // The resource paths are expected with a backslash, whichever separator the test's own folder
    // uses.
    EXPECT_STREQ(pTester->GetGeometry().m_rGeometry.GetPath().GetText(), "Samples\\arm.ogeo");
    EXPECT_STREQ(pTester->m_rAnimation.GetPath().GetText(), "Samples\\wave.oanim");
    EXPECT_TRUE(pTester->m_bUseFixedTime);
    EXPECT_EQ(pTester->m_fFixedTime, 0.5f);
    EXPECT_FALSE(pTester->GetPlayVisibility());
    ASSERT_NE(pLocal, nullptr);
    EXPECT_STREQ(pLocal->m_oSentence.GetId().c_str(), "Controls_Jump");
}

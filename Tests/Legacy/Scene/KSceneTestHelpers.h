/*
 * Gives scene tests a running graphics library, a reset scene game layer and a call log, and takes
 * them down again after each test. Level files are built from records in memory and loaded through
 * the base KSceneLevelFile; the functions at the end make common records for them. Fixtures that
 * override SetUp or TearDown call these versions or repeat their steps, and must release their own
 * graphics objects before the base TearDown.
 */
#pragma once

#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/KCallRecord.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Extensions/GfxParticleTank.h"
#include "Legacy/Graphics/World/GfxWorldLibrary.h"
#include "Legacy/Scene/CGeometry.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Scene/CSGRootNode.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "Legacy/Scene/KSceneLevelFile.h"
#include "Tools/LegacyRecords/oGfxGeometryRecords.h"
#include "Tools/LegacyRecords/oLegacySceneRecords.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using KSceneStrings = std::vector<std::string>;

// Starts the graphics library (world library and particle tanks attached)
// for one test, records the calls of the scene's stand-ins, and loads level
// files of scene records with a loading manager of its own.
class KSceneTest : public ::testing::Test, protected KSceneLevelFile
{
protected:
    static int SceneTestAttach() { return GfxWorldLibraryAttach() && GfxParticleTankAttach(); }

    void SetUp() override
    {
        oRestoreLegacyCore();
        // Plugins are attached after the library's init and before it opens. The chain stops at
        // the first failure, and TearDown reads the state reached.
        m_bStarted = GfxEngineInit(nullptr) && SceneTestAttach() && GfxEngineOpen(&m_iWindow) && GfxEngineStart();
        ASSERT_TRUE(m_bStarted);
        KGetSceneGameLayer() = KSceneGameLayer{};
        KSceneFrameCounter() = 1;
        KSetCallRecording(true);
        // Drops whatever was recorded earlier, so a test sees only its own calls.
        KTakeRecordedCalls();
    }
    void TearDown() override
    {
        // Loaded objects hold graphics objects, so the loader goes while the library is still up.
        m_pLoader.reset();
        KSetCallRecording(false);
        KTakeRecordedCalls();
        KGetSceneGameLayer() = KSceneGameLayer{};
        if (GfxEngineGetState() == GfxEngineStateStarted)
            GfxEngineStop();
        // The state is read again: a started library has just been stopped and is closed here, and
        // one that only got as far as opening joins at this step.
        if (GfxEngineGetState() == GfxEngineStateOpened)
            GfxEngineClose();
        GfxEngineTerm();
    }

    // Takes the whole log: calls without the prefix are lost too, so a second query sees only what
    // was recorded after the first.
    static KSceneStrings Calls(const char* a_pPrefix)
    {
        KSceneStrings v;
        for (const std::string& r : KTakeRecordedCalls())
            if (r.rfind(a_pPrefix, 0) == 0)
                v.push_back(r);
        return v;
    }

    int m_iWindow = 0;
    bool m_bStarted = false;
};

// A leaf record at a position, under a parent, with flags.
inline oSLegacyLeafRecord KSceneLeaf(std::uint32_t a_uParent, std::uint32_t a_uNext = oLegacyNoRef,
                                     std::uint16_t a_uFlags = 0, float a_fX = 0.0f)
{
    oSLegacyLeafRecord o;
    o.m_uParent = a_uParent;
    o.m_uNext = a_uNext;
    o.m_uFlags = a_uFlags;
    // Only x can be set. A nonzero x also sets the matrix flags to 3, while zero leaves the
    // record's default flags.
    o.m_oMatrix.m_afPosition[0] = a_fX;
    if (a_fX != 0.0f)
        o.m_oMatrix.m_uFlags = 3;
    return o;
}

// A plain geometry holding the sample atomic, named.
inline std::vector<std::uint8_t> KSceneGeometry(const std::string& a_sName, std::uint32_t a_uNext = oLegacyNoRef)
{
    oSLegacyGeometryRecord o;
    o.m_uNext = a_uNext;
    o.m_vAtomics = {oGfxSampleAtomic()};
    o.m_sName = a_sName;
    return oLegacyGeometryData(o);
}

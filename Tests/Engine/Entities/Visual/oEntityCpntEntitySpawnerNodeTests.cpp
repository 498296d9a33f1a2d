/*
 * Loads a spawner saved in an older stored form into an entity template and follows its upgrade
 * through to the running entity. The settings are saved as text, rewritten to version 7 with the
 * local flag set, and read into a spawner that already sits in the template. Spawning the entity
 * completes the pending upgrade, and the test then checks the added node, the picker that names it
 * and the parent of the spawned entity.
 */
#include "oVisualTestEntity.h"

#include "Common/Files/oCMemoryTextStream.h"
#include "Common/Files/oCTextLoader.h"
#include "Common/Files/oCTextSaver.h"
#include "Engine/Entities/Visual/oCEntityCpnt3dNode.h"
#include "Engine/Entities/oCEntityCpntEntitySpawner.h"
#include "Engine/Entities/oSpawnerStoredForm.h"

#include <gtest/gtest.h>

#include <string>

using namespace oVisualTest;

namespace oSpawnerNodeTest
{
// Saves under the object name "Object", the same name LoadSpawnerText asks for, so the two form a
// pair.
std::string SpawnerText(oISerializable& a_rObject)
{
    oCMemoryTextStream oStream;
    oCTextSaver oSaver;
    EXPECT_TRUE(oSaver.WriteHeader(oStream) && oSaver.Process(&a_rObject, "Object"));
    return std::string(oStream.Text.GetText(), oStream.Text.Length());
}

bool LoadSpawnerText(const std::string& a_rs, oISerializable& a_rObject)
{
    oCMemoryTextStream oStream;
    oStream.Text.Assign(oSStringRef(a_rs.c_str(), std::uint32_t(a_rs.size()), false, true));
    oCTextLoader oLoader;
    // The header has to be read before the object; if it is refused, the object is left unread and
    // the answer is false.
    return oLoader.ReadHeader(oStream) && oLoader.Process(&a_rObject, "Object");
}
} // namespace oSpawnerNodeTest

using namespace oSpawnerNodeTest;

// A spawner stored at version 7 with its local flag: its template gains a
// 3D node named after it, placed at the old locator's reference, which the
// spawner then names and hangs its entities below.
TEST(oCEntityCpntEntitySpawnerSettings, AnOlderLocalSpawnerGainsItsNodeAndHangsItsEntitiesBelowIt)
{
    oSVisualEntity o;
    o.m_oWorld.Add("Child", {"C"});
    o.Add<oCEntityCpnt3dNodeSettings>("Base");
    oCEntityCpntEntitySpawnerSettings oSaved;
    oSaved.SetName(oCString("Gun"));
    oSaved.m_oEntitySettingsGo.SetPath(oSStringRef("Child"));
    oSaved.m_oSpawnLocator.m_oPositionRef.m_oCpnt.SetSelectionText(oCString("Base"));
    oSaved.m_oSpawnLocator.m_oPositionRef.m_sName = oCString("Muzzle");
    const oSSpawnerStoredForm oForm(SpawnerText(oSaved));
    ASSERT_TRUE(oForm.IsValid());
    auto* pSpawner = o.Add<oCEntityCpntEntitySpawnerSettings>("Gun");
    // Reading only marks the upgrade as pending. The node is added later, when the template is at
    // hand during Spawn.
    ASSERT_TRUE(LoadSpawnerText(oForm.Text(7, true), *pSpawner));
    ASSERT_TRUE(pSpawner->IsLocalNodeUpgradePending());
    ASSERT_STREQ(pSpawner->GetName().GetText(), "Gun");
    // Keeps the spawner active after RequestActivate, so its tracked entity can be looked at until
    // the explicit deactivation.
    pSpawner->m_bAutoDeactivate = false;

    o.Spawn();
    EXPECT_FALSE(pSpawner->IsLocalNodeUpgradePending());
    EXPECT_EQ(pSpawner->m_eSpawnMode, oSEntityCpntEntitySpawnerMode::LocalSpawn);
    auto* pNodeSettings = o.m_pGo->GetSettings().FindCpntSettings<oCEntityCpnt3dNodeSettings>(
        oCHashId(oSStringRef("Gun Local Node")).GetHash());
    // The new node takes over the old locator's reference: component "Base" and the name "Muzzle"
    // below it.
    ASSERT_NE(pNodeSettings, nullptr);
    EXPECT_EQ(pNodeSettings->m_eAttachMode, oSEntityCpnt3dNodeAttachMode::LocalAttach);
    EXPECT_STREQ(pNodeSettings->m_oNodeCpntLocator.m_oCpnt.GetEffectiveName().GetNameString().GetText(), "Base");
    EXPECT_STREQ(pNodeSettings->m_oNodeCpntLocator.m_sName.GetText(), "Muzzle");
    EXPECT_STREQ(pSpawner->m_oLocalNodePicker.GetEffectiveName().GetNameString().GetText(), "Gun Local Node");
    // A second registration does not add another node.
    o.m_pGo->GetSettings().Register();
    oCTVector<oIEntityCpntSettings*> vpNodes;
    o.m_pGo->GetSettings().CollectCpntSettings(vpNodes, 0, oCEntityCpnt3dNodeSettings::GetStaticMetaClass(), false);
    // The two nodes are "Base" and "Gun Local Node"; a repeated upgrade would make it three.
    EXPECT_EQ(vpNodes.Count(), 2u);

    auto* pNode = o.Named<oCEntityCpnt3dNode>("Gun Local Node");
    ASSERT_NE(pNode, nullptr);
    auto* pRuntime = o.Named<oCEntityCpntEntitySpawner>("Gun");
    ASSERT_NE(pRuntime, nullptr);
    EXPECT_EQ(pRuntime->GetLocalNode(), pNode);
    pRuntime->RequestActivate();
    ASSERT_EQ(pRuntime->GetTrackedEntities().Count(), 1u);
    // Compares scene graph nodes, which shows that the entity really hangs below the added node
    // and not just that the spawner knows the node.
    EXPECT_EQ(pRuntime->GetTrackedEntities()[0]->GetNode().GetParent(), &pNode->GetNode());
    pRuntime->RequestDeactivate();
    // Deactivation leaves no spawned entity tracked.
    EXPECT_TRUE(pRuntime->GetTrackedEntities().IsEmpty());
}

/*
 * Checks how a cinematic block turns a scope name into a place to look for game objects, using
 * only the level and the scene given to it by SetCinematicContext, either of which may be null.
 * One scene with a single loaded level holds the one object that is looked for. A table then
 * combines both context pointers with scope names, and a last part lists the context names the
 * block offers.
 */
#include "Engine/Cinematics/oICineBloc.h"

#include "Engine/World/Levels/oSLevelManager.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Engine/World/GameObjects/Pointers/oGoPtrScopes.h"
#include "Engine/World/GameObjects/oCGameObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class oCTestCineBloc : public oICineBloc
{
public:
    float GetDuration() const override { return 0.0f; }
};
} // namespace

TEST(oICineBloc, PointersOfABlocAnswerFromTheLevelAndSceneOfItsCinematic)
{
    oCGameScene oScene;
    oSLoadedLevel* pForest = oScene.GetLevelManager().CreateEmptyLevel();
    pForest->m_oIdentifier.UiSetShortId(oCString("Forest"));
    auto* pTree = static_cast<oCGameObject*>(oCreateSerializable(oCGameObject::GetStaticMetaClass()));
    pTree->SetName(oCString("Tree"));
    pForest->m_oLevel.AddObject(pTree);
    const oCGameLevel* pLevel = &pForest->m_oLevel;

    // "level" depends on the level alone, while "scene" and a level's name depend on the scene:
    // with only the scene set "Forest" is still found, with only the level set it is not.
    const struct
    {
        bool m_bLevel;
        bool m_bScene;
        const char* m_pszScope;
        bool m_bFinds;
        bool m_bHasRoot;
    } aCases[] = {
        {true, true, "level", true, true},   {true, true, "scene", true, true},
        {true, true, "Forest", true, true},  {true, true, "sib", false, false},
        {true, true, "Desert", false, false}, {false, true, "level", false, false},
        {false, true, "scene", true, true},  {false, true, "Forest", true, true},
        {true, false, "level", true, true},  {true, false, "scene", false, false},
        {true, false, "Forest", false, false}, {false, false, "level", false, false},
    };
    for (const auto& rCase : aCases)
    {
        oCTestCineBloc oBloc;
        oBloc.SetCinematicContext(rCase.m_bLevel ? pLevel : nullptr, rCase.m_bScene ? &oScene : nullptr);
        const oSStringRef oScope(rCase.m_pszScope);
        EXPECT_EQ(oBloc.FindGo(oSStringRef("Tree"), oScope), rCase.m_bFinds ? pTree : nullptr)
            << rCase.m_bLevel << rCase.m_bScene << rCase.m_pszScope;
        const oCTVector<oCGameObject*>& rRoot = oBloc.GetScopeRoot(oScope);
        // A scope that leads nowhere gives the shared empty array, not a null, so the address is
        // compared.
        EXPECT_EQ(&rRoot == &oSharedEmptyGoArray(), !rCase.m_bHasRoot)
            << rCase.m_bLevel << rCase.m_bScene << rCase.m_pszScope;
    }

    struct oCNames : oIGoPtrOwnerContextLister
    {
        void OnContext(const oSStringRef& a_rName) override { m_vs.emplace_back(a_rName.AsStdView()); }
        std::vector<std::string> m_vs;
    } oWithScene, oWithout;
    oCTestCineBloc oBloc;
    oBloc.SetCinematicContext(pLevel, &oScene);
    oBloc.ListContexts(oWithScene);
    EXPECT_EQ(oWithScene.m_vs, std::vector<std::string>{"Forest"});
    oBloc.SetCinematicContext(pLevel, nullptr);
    oBloc.ListContexts(oWithout);
    EXPECT_TRUE(oWithout.m_vs.empty());
    // Unloading comes last, since pLevel and pTree point into that level.
    EXPECT_TRUE(oScene.GetLevelManager().UnloadAll());
}

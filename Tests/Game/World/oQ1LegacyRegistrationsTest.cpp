// The legacy classes the game relies on being made by the legacy class
// factory from their (category, identifier) pairs: levels name them by that
// pair, and the root settings' tuning queries tell the heroes apart by the
// type word built from it.
#include "Legacy/Cinematics/CKAttachObjectsCinematicBloc.h"
#include "Legacy/Cinematics/CKFlaggedPathCinematicBloc.h"
#include "Legacy/Cinematics/CKGroupBlocCinematicBloc.h"
#include "Legacy/Cinematics/CKManageCameraCinematicBloc.h"
#include "Legacy/Cinematics/CKPlayAnimCinematicBloc.h"
#include "Legacy/Cinematics/CKStreamAloneCinematicBloc.h"
#include "Legacy/Cinematics/CKStreamCinematicBloc.h"
#include "Legacy/Cinematics/CKStreamGroupBlocCinematicBloc.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Gameplay/Enemies/CKEnemyCpnt.h"
#include "Legacy/Gameplay/Enemies/CKGrpSquadJetPack.h"
#include "Legacy/Gameplay/Enemies/CKHkJetPackRoman.h"
#include "Legacy/Gameplay/Enemies/CKHkJumpingRoman.h"
#include "Legacy/Gameplay/Enemies/CKJetPackRomanCpnt.h"
#include "Legacy/Gameplay/Enemies/CKHkMobileTower.h"
#include "Legacy/Gameplay/Enemies/CKHkRocketRoman.h"
#include "Legacy/Gameplay/Enemies/CKHkRomanTurtle.h"
#include "Legacy/Gameplay/Enemies/CKHkSquareTurtle.h"
#include "Legacy/Gameplay/Enemies/CKJumpingRomanCpnt.h"
#include "Legacy/Gameplay/Enemies/CKMobileTowerCpnt.h"
#include "Legacy/Gameplay/Enemies/CKRocketRomanCpnt.h"
#include "Legacy/Gameplay/Enemies/CKHkWildBoar.h"
#include "Legacy/Gameplay/Heroes/CKHkTorvik.h"
#include "Legacy/Gameplay/Heroes/CKGrpTorvikBonusPool.h"
#include "Legacy/Gameplay/Heroes/CKHkGrumboCatapult.h"
#include "Legacy/Gameplay/Heroes/CKHkParkourSteleTorvik.h"
#include "Legacy/Gameplay/Heroes/CKHkPushPullTorvik.h"
#include "Legacy/Gameplay/Heroes/CKHkTelepher.h"
#include "Legacy/Gameplay/Heroes/CKHkTowedTelepher.h"
#include "Legacy/Gameplay/Heroes/CKHkTrioCatapult.h"
#include "Legacy/Gameplay/Heroes/CKHkTorvikCheckpoint.h"
#include "Legacy/Gameplay/Interface/CKHkInterfaceOption.h"
#include "Legacy/Gameplay/Water/CKHkWater.h"
#include "Legacy/Scene/Effects/CSkyNodeFx.h"
#include "Legacy/Services/Event/CKSrvEvent.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{
// One row of the table: the pair asked of the factory, and what the object made from it must be.
// The class survives only as its size and a check function, which lets rows for unrelated classes
// share one array.
struct oSRegistrationCase
{
    // Printed with each failed check in the loop, where the line number alone would not tell which
    // row failed.
    const char* m_pName;
    std::uint32_t m_uCategory;
    std::uint32_t m_uClassId;
    std::uint32_t m_uSize;
    bool (*m_pfnIsOfClass)(const IKBaseClass*);
};

// Asks for the object's run-time type, whatever pair the object reports. A class derived from T
// passes too, and a null pointer answers false because dynamic_cast keeps null as null.
template<class T>
bool IsOfClass(const IKBaseClass* a_pObject)
{
    return dynamic_cast<const T*>(a_pObject) != nullptr;
}

// T is given once and yields both the size and the type check, so these two cannot disagree. The
// name and the pair are typed by hand and have to be kept in step with T.
template<class T>
oSRegistrationCase Case(const char* a_pName, std::uint32_t a_uCategory, std::uint32_t a_uClassId)
{
    return {a_pName, a_uCategory, a_uClassId, std::uint32_t(sizeof(T)), &IsOfClass<T>};
}
} // namespace

TEST(oQ1LegacyRegistrations, EachClassIsMadeFromItsPairOneAtATimeAndInArrays)
{
    // The restore comes before the factory is fetched, so that the pointer is taken from the
    // restored core.
    oRestoreLegacyCore();
    const CKCoreFactory* pFactory = oGetLegacyFactory();
    ASSERT_NE(pFactory, nullptr);
    // An identifier is unique only within its category: 5 is CKSrvEvent in category 1 and
    // CKFlaggedPathCinematicBloc in category 8. A row therefore needs both numbers.
    const oSRegistrationCase aCases[] = {
        Case<CKSrvEvent>("CKSrvEvent", 1, 5),
        Case<CKHkTorvik>("CKHkTorvik", 2, 28),
        Case<CKHkJumpingRoman>("CKHkJumpingRoman", 2, 75),
        Case<CKHkSquareTurtle>("CKHkSquareTurtle", 2, 110),
        Case<CKHkInterfaceOption>("CKHkInterfaceOption", 2, 133),
        Case<CKHkWildBoar>("CKHkWildBoar", 2, 171),
        Case<CKHkMobileTower>("CKHkMobileTower", 2, 176),
        Case<CKHkRocketRoman>("CKHkRocketRoman", 2, 164),
        Case<CKHkWater>("CKHkWater", 2, 173),
        Case<CKHkJetPackRoman>("CKHkJetPackRoman", 2, 167),
        Case<CKGrpSquadJetPack>("CKGrpSquadJetPack", 4, 64),
        Case<CKJetPackRomanCpnt>("CKJetPackRomanCpnt", 6, 23),
        Case<CKHkTorvikCheckpoint>("CKHkTorvikCheckpoint", 2, 193),
        Case<CKHkTelepher>("CKHkTelepher", 2, 158),
        Case<CKHkTowedTelepher>("CKHkTowedTelepher", 2, 159),
        Case<CKHkPushPullTorvik>("CKHkPushPullTorvik", 2, 147),
        Case<CKHkTrioCatapult>("CKHkTrioCatapult", 2, 190),
        Case<CKHkGrumboCatapult>("CKHkGrumboCatapult", 2, 191),
        Case<CKHkParkourSteleTorvik>("CKHkParkourSteleTorvik", 2, 214),
        Case<CKGrpTorvikBonusPool>("CKGrpTorvikBonusPool", 4, 63),
        Case<CKJumpingRomanCpnt>("CKJumpingRomanCpnt", 6, 12),
        Case<CKRomanArcherCpnt>("CKRomanArcherCpnt", 6, 17),
        Case<CKRocketRomanCpnt>("CKRocketRomanCpnt", 6, 19),
        Case<CKMobileTowerCpnt>("CKMobileTowerCpnt", 6, 26),
        Case<CKPlayAnimCinematicBloc>("CKPlayAnimCinematicBloc", 8, 3),
        Case<CKFlaggedPathCinematicBloc>("CKFlaggedPathCinematicBloc", 8, 5),
        Case<CKGroupBlocCinematicBloc>("CKGroupBlocCinematicBloc", 8, 7),
        Case<CKAttachObjectsCinematicBloc>("CKAttachObjectsCinematicBloc", 8, 9),
        Case<CKStreamCinematicBloc>("CKStreamCinematicBloc", 8, 10),
        Case<CKStreamAloneCinematicBloc>("CKStreamAloneCinematicBloc", 8, 13),
        Case<CKStreamGroupBlocCinematicBloc>("CKStreamGroupBlocCinematicBloc", 8, 14),
        Case<CKManageCameraCinematicBloc>("CKManageCameraCinematicBloc", 8, 23),
        Case<CSkyNodeFx>("CSkyNodeFx", 11, 25),
    };
    for (const oSRegistrationCase& rCase : aCases)
    {
        // Looking the pair up first tells a missing registration apart from a creation that fails.
        // The null checks are assertions because the lines after them use the pointers.
        ASSERT_NE(pFactory->Find(rCase.m_uCategory, rCase.m_uClassId), nullptr) << rCase.m_pName;
        IKBaseClass* pObject = pFactory->Create(rCase.m_uCategory, rCase.m_uClassId);
        ASSERT_NE(pObject, nullptr) << rCase.m_pName;
        EXPECT_TRUE(rCase.m_pfnIsOfClass(pObject)) << rCase.m_pName;
        // The type check alone would not notice a class that is registered under the right pair
        // but reports another one, so the object's own answers are compared as well.
        EXPECT_EQ(std::uint32_t(pObject->GetClassCategory()), rCase.m_uCategory) << rCase.m_pName;
        EXPECT_EQ(std::uint32_t(pObject->GetClassId()), rCase.m_uClassId) << rCase.m_pName;
        pFactory->Destroy(pObject);

        // Starts at zero, which no class size equals, so a factory that leaves it unwritten fails
        // the size check.
        std::uint32_t uElementSize = 0;
        IKBaseClass* pArray = pFactory->CreateArray(rCase.m_uCategory, rCase.m_uClassId, 2, &uElementSize);
        ASSERT_NE(pArray, nullptr) << rCase.m_pName;
        // The element size is the step from one element to the next. The returned pointer is to
        // IKBaseClass, so ordinary pointer arithmetic on it would use the size of the base and not
        // that of the class made.
        EXPECT_EQ(uElementSize, rCase.m_uSize) << rCase.m_pName;
        // This looks at the first element only, as the pointer is to the start of the array.
        EXPECT_TRUE(rCase.m_pfnIsOfClass(pArray)) << rCase.m_pName;
        // Arrays go back through DestroyArray and single objects through Destroy. The request that
        // follows asks for 4294967295 elements: for a class of 8 bytes that is about 32 GB, and a
        // product cut to 32 bits would give a block far too small for the count.
        pFactory->DestroyArray(pArray);
        // A request whose bytes do not fit in 32 bits is refused.
        EXPECT_EQ(pFactory->CreateArray(rCase.m_uCategory, rCase.m_uClassId, 0xFFFFFFFFu, &uElementSize), nullptr)
            << rCase.m_pName;
    }
    // The heroes' type words: category in bits 0 to 5, identifier above.
    EXPECT_EQ(CKHkTorvik::ClassWord, 2u | (28u << 6));
}

/*
 * Groups meta classes by editor category. Each category getter hands out a reference to its own
 * constant name and icon, which oSetMetaClassCategory copies into a record on a class.
 * oGetMetaClassCategory reads that record back, or answers with the default category.
 * oAddClassToCategoryList uses this lookup to file a class in a list kept sorted by category name.
 * The name alone identifies a category there, so it works as the key while the icon path is just
 * carried along.
 */
#include "Common/Reflection/oCMetaClassCategory.h"

#include "Common/Reflection/oCTMetaItemUserData.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oMetaUserDataKinds.h"

#include <new>

const oCMetaClassCategory& oGetAudioMetaClassCategory()
{
    // Building the object on the first call lets registration code that runs during static
    // initialisation use it, whatever the order of the translation units. Later calls return the
    // same object.
    static const oCMetaClassCategory s_oCategory("Audio", "Editor\\Icon\\speaker-yellow.png");
    return s_oCategory;
}

const oCMetaClassCategory& oGetRenderMetaClassCategory()
{
    static const oCMetaClassCategory s_oCategory("Render", "Editor\\Icon\\16-character.png");
    return s_oCategory;
}

const oCMetaClassCategory& oGetLevelBuildingMetaClassCategory()
{
    static const oCMetaClassCategory s_oCategory("Level building", "Editor\\Icon\\icon_level_16.png");
    return s_oCategory;
}

const oCMetaClassCategory& oGetScriptStructureMetaClassCategory()
{
    static const oCMetaClassCategory s_oCategory("Script & structure", "Editor\\Icon\\16-script.png");
    return s_oCategory;
}

const oCMetaClassCategory& oGetValueMetaClassCategory()
{
    static const oCMetaClassCategory s_oCategory("Value", "Editor\\Icon\\gear.png");
    return s_oCategory;
}

const oCMetaClassCategory& oGetScriptingMetaClassCategory()
{
    // Shares its icon with "Script & structure"; the two stay separate groups because only names
    // are compared.
    static const oCMetaClassCategory s_oCategory("Scripting", "Editor\\Icon\\16-script.png");
    return s_oCategory;
}

const oCMetaClassCategory& oGetIaMetaClassCategory()
{
    static const oCMetaClassCategory s_oCategory("IA", "Editor\\Icon\\16-character.png");
    return s_oCategory;
}

const oCMetaClassCategory& oGetQuestMetaClassCategory()
{
    static const oCMetaClassCategory s_oCategory("Quest", "Editor\\Icon\\icon_question_32.png");
    return s_oCategory;
}

const oCMetaClassCategory& oGetAttackMetaClassCategory()
{
    static const oCMetaClassCategory s_oCategory("Attack", "Editor\\Icon\\gooey-impact.png");
    return s_oCategory;
}

const oCMetaClassCategory& oGetMoveMetaClassCategory()
{
    static const oCMetaClassCategory s_oCategory("Move", "Editor\\Icon\\anim-16.png");
    return s_oCategory;
}

const oCMetaClassCategory& oGetPathFindingMetaClassCategory()
{
    static const oCMetaClassCategory s_oCategory("Path finding", "Editor\\Icon\\icon_pathfind_64.png");
    return s_oCategory;
}

const oCMetaClassCategory& oGetPhysicMetaClassCategory()
{
    static const oCMetaClassCategory s_oCategory("Physic", "Editor\\Icon\\icon_colmesh.png");
    return s_oCategory;
}

const oCMetaClassCategory& oGetCameraMetaClassCategory()
{
    static const oCMetaClassCategory s_oCategory("Camera", "Editor\\Icon\\camera-go.png");
    return s_oCategory;
}

const oCMetaClassCategory& oGetGameUiMetaClassCategory()
{
    static const oCMetaClassCategory s_oCategory("Game UI", "Editor\\Icon\\2dDesc.png");
    return s_oCategory;
}

const oCMetaClassCategory& oGetLineOfSightMetaClassCategory()
{
    static const oCMetaClassCategory s_oCategory("Line of sight", "Editor\\Icon\\16-eye-opened.png");
    return s_oCategory;
}

const oCMetaClassCategory& oGetGpnMetaClassCategory()
{
    static const oCMetaClassCategory s_oCategory("GPN", "Editor\\Icon\\gpn.png");
    return s_oCategory;
}

const oCMetaClassCategory& oGetAnimationMetaClassCategory()
{
    static const oCMetaClassCategory s_oCategory("Animation", "Editor\\Icon\\anim-16.png");
    return s_oCategory;
}

const oCMetaClassCategory& oGetRandomMetaClassCategory()
{
    static const oCMetaClassCategory s_oCategory("Random", "Editor\\Icon\\random-16.png");
    return s_oCategory;
}

const oCMetaClassCategory& oGetBasicMetaClassCategory()
{
    static const oCMetaClassCategory s_oCategory("Basic", "Editor\\Icon\\icon_entity_cpnt_16.png");
    return s_oCategory;
}

const oCMetaClassCategory& oGetGraphicMetaClassCategory()
{
    static const oCMetaClassCategory s_oCategory("Graphic", "Editor\\Icon\\16-locator.png");
    return s_oCategory;
}

const oCMetaClassCategory& oGetDefaultMetaClassCategory()
{
    static const oCMetaClassCategory s_oCategory("Default", "Editor\\Icon\\16-file-archive.png");
    return s_oCategory;
}

oCMetaClassCategory& oSetMetaClassCategory(oIMetaClass* a_pClass, const oCMetaClassCategory& a_rCategory)
{
    // The copy means that later changes through the returned reference affect this class only, not
    // the shared category object.
    return oAddMetaUserData<oCMetaClassCategory>(a_pClass, oMetaUserDataKinds::Category, a_rCategory);
}

const oCMetaClassCategory& oGetMetaClassCategory(oIMetaClass* a_pClass)
{
    // The cast relies on the kind: a record stored under Category must hold an
    // oCMetaClassCategory, as oSetMetaClassCategory ensures. The returned reference points into
    // that record, so it is valid only as long as the record is.
    if (oIMetaItemUserData* pData = a_pClass->FindUserData(oMetaUserDataKinds::Category))
        return static_cast<oCTMetaItemUserData<oCMetaClassCategory>*>(pData)->m_Value;
    return oGetDefaultMetaClassCategory();
}

bool oCategoryEntryEquals(const oSMetaCategoryEntry& a_rEntry, const oCMetaClassCategory& a_rCategory)
{
    // The icon path is left out, so two categories with one name but different icons count as
    // equal.
    return a_rEntry.m_oCategory.m_sName.Equals(a_rCategory.m_sName);
}

void oCategoryEntryInit(void* a_pStorage, const oCMetaClassCategory& a_rCategory)
{
    // Placement new gives both members a valid empty state before the assignment below uses them.
    // The storage must not already hold a live entry, since nothing is destroyed here.
    oSMetaCategoryEntry* pEntry = new (a_pStorage) oSMetaCategoryEntry();
    pEntry->m_oCategory = a_rCategory;
}

void oAddClassToCategoryList(oCTVector<oSMetaCategoryEntry>& a_rList, oIMetaClass* a_pClass)
{
    // This refers to the class's record or to the default category, never to an element of
    // a_rList, so the insertion below cannot invalidate it.
    const oCMetaClassCategory& rCategory = oGetMetaClassCategory(a_pClass);
    std::uint32_t uLow = 0;
    std::uint32_t uHigh = a_rList.Count();
    // Binary search: entries before uLow sort before the wanted name, entries from uHigh on sort
    // after it. With "Audio", "Move", "Value" and the wanted name "Quest", the middle 1 gives uLow
    // 2, then the middle 2 gives uHigh 2, and the loop ends with 2 as the place to insert.
    while (uLow < uHigh)
    {
        // Halving the distance rather than the sum keeps the addition from overflowing.
        const std::uint32_t uMiddle = uLow + (uHigh - uLow) / 2;
        const int iOrder = a_rList[uMiddle].m_oCategory.m_sName.Compare(rCategory.m_sName);
        if (iOrder == 0)
        {
            // The entry keeps the icon of the class that created it; a later class with the same
            // category name adds only itself.
            a_rList[uMiddle].m_vpClasses.Add(a_pClass);
            return;
        }
        if (iOrder < 0)
            uLow = uMiddle + 1;
        else
            uHigh = uMiddle;
    }
    // An empty list skips the loop and inserts at 0. The search must have run to its end here, or
    // the sort order that later searches depend on would break.
    oSMetaCategoryEntry* pEntry = a_rList.InsertOne(uLow);
    // The new slot is treated as raw storage, so it has to be initialised before a class can be
    // added to it.
    oCategoryEntryInit(pEntry, rCategory);
    pEntry->m_vpClasses.Add(a_pClass);
}

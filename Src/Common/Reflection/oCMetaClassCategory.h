#pragma once

#include "Kernel/Text/oCTString.h"
#include "Kernel/Containers/oCTVector.h"

class oIMetaClass;

// The editor category of a class: its name and the path of its icon. Each
// category is defined once, as a function-local static built on first use;
// a class carries a copy in a user-data record of kind 13245, set at the
// start of its member registration.
class oCMetaClassCategory
{
public:
    oCMetaClassCategory() = default;
    oCMetaClassCategory(const oSStringRef& a_rName, const oSStringRef& a_rIconPath)
        : m_sName(a_rName), m_sIconPath(a_rIconPath)
    {
    }

    oCTString<char> m_sName;
    oCTString<char> m_sIconPath;
};

// The categories the reflection core defines.
const oCMetaClassCategory& oGetAudioMetaClassCategory();           // "Audio"
const oCMetaClassCategory& oGetRenderMetaClassCategory();          // "Render"
const oCMetaClassCategory& oGetLevelBuildingMetaClassCategory();   // "Level building"
const oCMetaClassCategory& oGetScriptStructureMetaClassCategory(); // "Script & structure"
// The categories of the entity components.
const oCMetaClassCategory& oGetValueMetaClassCategory(); // "Value"
const oCMetaClassCategory& oGetScriptingMetaClassCategory(); // "Scripting"
const oCMetaClassCategory& oGetIaMetaClassCategory(); // "IA"
const oCMetaClassCategory& oGetQuestMetaClassCategory(); // "Quest"
const oCMetaClassCategory& oGetAttackMetaClassCategory(); // "Attack"
const oCMetaClassCategory& oGetMoveMetaClassCategory(); // "Move"
const oCMetaClassCategory& oGetPathFindingMetaClassCategory(); // "Path finding"
const oCMetaClassCategory& oGetPhysicMetaClassCategory(); // "Physic"
const oCMetaClassCategory& oGetCameraMetaClassCategory(); // "Camera"
const oCMetaClassCategory& oGetGameUiMetaClassCategory(); // "Game UI"
const oCMetaClassCategory& oGetLineOfSightMetaClassCategory(); // "Line of sight"
const oCMetaClassCategory& oGetGpnMetaClassCategory(); // "GPN"
const oCMetaClassCategory& oGetAnimationMetaClassCategory(); // "Animation"
const oCMetaClassCategory& oGetRandomMetaClassCategory(); // "Random"
const oCMetaClassCategory& oGetBasicMetaClassCategory(); // "Basic"
const oCMetaClassCategory& oGetGraphicMetaClassCategory(); // "Graphic"
// "Default" with the archive icon: the answer for a class without category.
const oCMetaClassCategory& oGetDefaultMetaClassCategory();

// Appends a kind-13245 record holding a copy of the category to the class;
// returns the stored copy.
oCMetaClassCategory& oSetMetaClassCategory(oIMetaClass* a_pClass, const oCMetaClassCategory& a_rCategory);
// The category record found on the class or its bases, else the default
// category.
const oCMetaClassCategory& oGetMetaClassCategory(oIMetaClass* a_pClass);

// One category of a grouped class list: the category and its classes in the
// order they were added.
struct oSMetaCategoryEntry
{
    oCTVector<oIMetaClass*> m_vpClasses;
    oCMetaClassCategory m_oCategory;
};

// Same name (length and bytes).
bool oCategoryEntryEquals(const oSMetaCategoryEntry& a_rEntry, const oCMetaClassCategory& a_rCategory);
// Builds an entry in raw storage: no classes, a copy of the category.
void oCategoryEntryInit(void* a_pStorage, const oCMetaClassCategory& a_rCategory);
// Adds the class to the entry of its category (oGetMetaClassCategory); the
// entries stay sorted by category name (byte order) and a missing entry is
// inserted at its place. The class is appended to its entry's classes.
void oAddClassToCategoryList(oCTVector<oSMetaCategoryEntry>& a_rList, oIMetaClass* a_pClass);

/*
 * Appends every life-cycle call a test object receives to one shared log, and answers pointer
 * look-ups from a list of objects the test supplies. The overrides that have a base step run it
 * first and write their entry afterwards, so an entry means the base step has finished. The scene
 * class installs a table of free functions on construction. Those functions reach the live scene
 * through one file-level pointer, and the destructor puts the earlier table back, so look-ups work
 * only between those two points.
 */
#include "GameObjectTestAtoms.h"

#include "Common/Reflection/oCTMetaItemUserData.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Common/Reflection/oMetaUserDataKinds.h"
#include "Engine/World/GameObjects/Pointers/oGoPtrScopes.h"

oMETA_CLASS_DEFINE_CONCRETE(oCGoTestComponent, oCGoTestComponent::ClassId, oCGoComponent, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCGoTestObject, oCGoTestObject::ClassId, oCGameObject, oEMetaRoute::Virtual)

std::vector<std::string>& GoTestLog()
{
    // Built on the first call and kept until the program ends. Entries carry over from one test to
    // the next unless a test clears them.
    static std::vector<std::string> s_vsLog;
    return s_vsLog;
}

namespace
{
void GoTestNote(const char* a_szCall, const std::string& a_sName)
{
    GoTestLog().push_back(std::string(a_szCall) + ":" + a_sName);
}

// The three floats of a test class; the second says Disabled, the third is
// read-only for editing.
template <class C>
void GoTestRegisterFloats(std::uint32_t a_uFirstId)
{
    // Takes three consecutive ids starting at a_uFirstId: 0x7E57C101 uses up ..101, ..102 and
    // ..103. The next class must start beyond them.
    oCreateMetaAttribute<float, C>(a_uFirstId, oSStringRef("m_fSpeed"), oMETA_OFFSETOF(C, m_fSpeed));
    oIMetaField* pLocked =
        oCreateMetaAttribute<float, C>(a_uFirstId + 1, oSStringRef("m_fLocked"), oMETA_OFFSETOF(C, m_fLocked));
    pLocked->AddUserData(oCreateMetaUserData<unsigned int>(oMetaUserDataKinds::SyncMode, 2u));
    oIMetaField* pHidden =
        oCreateMetaAttribute<float, C>(a_uFirstId + 2, oSStringRef("m_fHidden"), oMETA_OFFSETOF(C, m_fHidden));
    pHidden->SetFlag(oEMetaItemFlag::ReadOnlyForEditing, true);
}
} // namespace

void oCGoTestAtom::GameRegister()
{
    oIGameLeaf::GameRegister();
    GoTestNote("Register", m_sName);
}
void oCGoTestAtom::OnPostGameRegister()
{
    // Runs no base version, unlike GameRegister. GameNotify and GameUpdate also write just their
    // entry.
    GoTestNote("PostRegister", m_sName);
}
void oCGoTestAtom::GameUnregister()
{
    oIGameLeaf::GameUnregister();
    GoTestNote("Unregister", m_sName);
}
void oCGoTestAtom::GameStart()
{
    oIGameLeaf::GameStart();
    GoTestNote("Start", m_sName);
}
void oCGoTestAtom::GameStop()
{
    oIGameLeaf::GameStop();
    GoTestNote("Stop", m_sName);
}
void oCGoTestAtom::GameNotify()
{
    GoTestNote("Notify", m_sName);
}
void oCGoTestAtom::GameUpdate(const oSTime&)
{
    GoTestNote("Update", m_sName);
}

void oCGoTestComponent::RegisterMembers(oCMetaClass*)
{
    GoTestRegisterFloats<oCGoTestComponent>(0x7E57C101);
}
void oCGoTestComponent::GameRegister()
{
    oCGoComponent::GameRegister();
    GoTestNote("Register", m_sTag);
}
void oCGoTestComponent::OnPostGameRegister()
{
    GoTestNote("PostRegister", m_sTag);
}
void oCGoTestComponent::GameUnregister()
{
    oCGoComponent::GameUnregister();
    GoTestNote("Unregister", m_sTag);
}
void oCGoTestComponent::GameStart()
{
    oCGoComponent::GameStart();
    GoTestNote("Start", m_sTag);
    if (m_fnOnStart)
    {
        // The local copy keeps the callable alive while it runs, even when it deletes this
        // component and m_fnOnStart with it. Nothing after the call may touch a member.
        const std::function<void()> fnAction = m_fnOnStart;
        fnAction();
    }
}
void oCGoTestComponent::GameStop()
{
    oCGoComponent::GameStop();
    GoTestNote("Stop", m_sTag);
}
void oCGoTestComponent::GameNotify()
{
    GoTestNote("Notify", m_sTag);
}
void oCGoTestComponent::GameUpdate(const oSTime&)
{
    // Written before the action runs, because m_sTag may be gone afterwards.
    GoTestNote("Update", m_sTag);
    if (m_fnOnUpdate)
    {
        const std::function<void()> fnAction = m_fnOnUpdate;
        fnAction();
    }
}
bool oCGoTestComponent::WantsGameUpdate() const
{
    // Asking also leaves an entry, so a test can see when and how often the component was asked.
    // The log lies outside the object, which lets this const method write to it.
    GoTestNote("Wants", m_sTag);
    return m_bWantsUpdate;
}

void oCGoTestObject::RegisterMembers(oCMetaClass*)
{
    // A separate id range from the component's, so the two sets of three do not overlap.
    GoTestRegisterFloats<oCGoTestObject>(0x7E57C201);
}

namespace
{
// Set from the constructor to the destructor of the scene. The look-ups below use it without a
// null check.
oCGoTestScene* s_pGoTestScene = nullptr;

oCGameObject* GoTestFind(const oSStringRef& a_rName)
{
    // Searches in the order of Add, so with two objects of the same name the one added first is
    // found.
    for (oCGameObject* pObject : s_pGoTestScene->m_vpObjects)
        if (pObject->GetName().Equals(a_rName))
            return pObject;
    return nullptr;
}
oCGameObject* GoTestFindInLevel(const oCGameLevel*, const oSStringRef& a_rName)
{
    return GoTestFind(a_rName);
}
oCGameObject* GoTestFindInScene(const oCGameScene*, const oSStringRef& a_rName)
{
    return GoTestFind(a_rName);
}
const oCTVector<oCGameObject*>& GoTestLevelObjects(const oCGameLevel*)
{
    return s_pGoTestScene->m_vpObjects;
}
const oCTVector<oCGameObject*>& GoTestSceneObjects(const oCGameScene*)
{
    return s_pGoTestScene->m_vpObjects;
}
const oCGameLevel* GoTestFindLoadedLevel(const oCGameScene*, const oSStringRef&)
{
    return nullptr;
}
void GoTestListLevels(const oCGameScene*, oIGoPtrOwnerContextLister&) {}
oCString GoTestLevelScopeName(const oCGameScene*, const oCGameLevel*)
{
    return oCString();
}
void GoTestNotifyLevel(oCGameLevel*, std::uint32_t) {}
oCGameObject* GoTestOwningObject(const oCGameLevel*)
{
    return s_pGoTestScene->m_pOwningObject;
}
bool GoTestVisitSaved(const oCGameScene*, oFnVisitGoPtr a_pfnVisit, void* a_pUser)
{
    // Stops at the first pointer for which the visitor returns true. False means that no visit
    // asked to stop, which includes an empty list.
    for (const oIGoPtr* pPointer : s_pGoTestScene->m_vpSavedPointers)
        if (a_pfnVisit(a_pUser, *pPointer))
            return true;
    return false;
}

// Filled by position, so the entries must follow the member order of oSGoPtrSceneScopes. Its
// static lifetime keeps the installed address valid.
const oSGoPtrSceneScopes s_oGoTestScopes = {&GoTestFindInLevel,    &GoTestLevelObjects,    &GoTestFindInScene,
                                            &GoTestSceneObjects,   &GoTestFindLoadedLevel, &GoTestListLevels,
                                            &GoTestLevelScopeName, &GoTestNotifyLevel,     &GoTestOwningObject,
                                            &GoTestVisitSaved};
} // namespace

oCGoTestScene::oCGoTestScene()
{
    // Set before the table is installed, so that no look-up can arrive while the pointer is still
    // null.
    s_pGoTestScene = this;
    m_pPreviousScopes = oGetGoPtrSceneScopes();
    oSetGoPtrSceneScopes(&s_oGoTestScopes);
}

oCGoTestScene::~oCGoTestScene()
{
    // The reverse of construction: the table goes first, then the pointer its functions depend on.
    oSetGoPtrSceneScopes(m_pPreviousScopes);
    s_pGoTestScene = nullptr;
}

void oCGoTestScene::Add(oCGameObject& a_rObject)
{
    // The address of this scene serves only as a mark for both scene and level. It must never be
    // used as a real oCGameScene or oCGameLevel; the look-ups above ignore those parameters.
    a_rObject.SetScene(reinterpret_cast<oCGameScene*>(this));
    a_rObject.SetLevel(reinterpret_cast<oCGameLevel*>(this));
    // Keeps a plain pointer and never deletes it, so the object must outlive the look-ups made
    // through this scene.
    m_vpObjects.Add(&a_rObject);
}

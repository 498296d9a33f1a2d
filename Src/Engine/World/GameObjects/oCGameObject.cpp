/*
 * Implements the common game object: its stored data, its components, its synchronisation parent
 * and the listeners told of its moves. Registering gives the components their context, fills the
 * update list and links the parent; start, stop, update and unregister are then passed on to the
 * components. Such calls may destroy the object or change its component list, so the life cycle
 * walks use guarded snapshots or a correctable cursor, and several steps return false once the
 * object is gone. An object must be unregistered before it is destroyed.
 */
#include "Engine/World/GameObjects/oCGameObject.h"
#include "Kernel/Diagnostics/oLiveCounts.h"

#include "Kernel/Memory/oCLifeGuardArray.h"
#include "Common/Files/oSClassRenameContext.h"
#include "Common/Files/oCDebugDrawFlagsMgr.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oCBox3.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Engine/World/GameObjects/oCGameFlagsMgr.h"
#include "Engine/World/GameObjects/oCGoComponent.h"
#include "Engine/World/GameObjects/Pointers/oGoPtrPath.h"
#include "Engine/World/GameObjects/Pointers/oGoPtrScopes.h"
#include "Engine/World/GameObjects/oIImmaterialGo.h"
#include "Engine/World/GameObjects/oSCheckReport.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Script/oScriptBridge.h"
#include "Engine/UiToolkit/oCUiEditorControl.h"

#include <atomic>
#include <memory>
#include <optional>

oMETA_CLASS_DEFINE_CONCRETE(oCGameObject, oCGameObject::ClassId, oIGameObject, oEMetaRoute::Virtual)

namespace oGameObjectDetail
{
// GetPosition and GetRotation return references to these two, so they need static storage.
const oCVec3 s_v3DefaultPosition(0.0f, 0.0f, 0.0f);
const oCQuaternion s_qDefaultRotation(0.0f, 0.0f, 0.0f, 1.0f);
// The colour of the bounds drawn under the "WorldOBox" switch.
const oCColor s_cWorldBoxColor(1.0f, 1.0f, 0.0f, 1.0f);

void DrawBox(oIDebugDrawer& a_rDrawer, const oCBox3& a_rBox, const oCColor& a_rColor)
{
    const oCVec3& a = a_rBox.m_v3Min;
    const oCVec3& b = a_rBox.m_v3Max;
    // Corners 0 to 3 go round the face at the minimum Z, and 4 to 7 go round the face at the
    // maximum Z in the same order, so corner i + 4 lies straight across from corner i.
    const oCVec3 av3Corners[8] = {{a.m_fX, a.m_fY, a.m_fZ}, {b.m_fX, a.m_fY, a.m_fZ}, {b.m_fX, b.m_fY, a.m_fZ},
                                  {a.m_fX, b.m_fY, a.m_fZ}, {a.m_fX, a.m_fY, b.m_fZ}, {b.m_fX, a.m_fY, b.m_fZ},
                                  {b.m_fX, b.m_fY, b.m_fZ}, {a.m_fX, b.m_fY, b.m_fZ}};
    // Four edges of the minimum Z face, four of the maximum Z face, then the four that join corner
    // i to corner i + 4.
    static constexpr int s_aiEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                             {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto& rEdge : s_aiEdges)
        a_rDrawer.DrawLine(av3Corners[rEdge[0]], av3Corners[rEdge[1]], a_rColor, 1.0f);
}

// The built-in "WorldOBox" switch: bounds of game objects.
constexpr std::uint32_t WorldOBoxDrawFlagId = 264442687;

// A member component of a_pTarget at the offset a_pComponent has in
// a_pObject; null when the target has none there.
oCGoComponent* PairedComponent(const oCGameObject* a_pObject, const oCGoComponent* a_pComponent,
                               const oCGameObject* a_pTarget)
{
    // Objects of one layout hold a given member component at the same offset: one 320 bytes into
    // a_pObject pairs with the one 320 bytes into a_pTarget. This has a meaning only for
    // components that lie inside their object, which is why GameRegister marks no others as
    // synchronised.
    const std::uintptr_t uOffset =
        reinterpret_cast<std::uintptr_t>(a_pComponent) - reinterpret_cast<std::uintptr_t>(a_pObject);
    // Only the addresses of listed components are compared; the computed place in the target is
    // never read, so a target of another class simply gives no match.
    for (oCGoComponent* pOther : a_pTarget->GetComponents())
        if (reinterpret_cast<std::uintptr_t>(pOther) - reinterpret_cast<std::uintptr_t>(a_pTarget) == uOffset)
            return pOther;
    return nullptr;
}
} // namespace oGameObjectDetail

void oCGameObject::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Game object"));
    // Serialize chooses its blocks by the minor number, so a new stored field needs a higher
    // number here and a matching version test there.
    a_pClass->SetVersion(1, 12);
    // Every game object reaches scripts as an object: of its own class's
    // script type, or of this one when its class has none.
    a_pClass->SetFlag(oEMetaItemFlag::ScriptExposed, true);
    RegisterScriptMethods();
}

oCGameObject::oCGameObject()
{
    // The placeholder class: set to the object's own class when it first
    // registers or is read.
    m_oSyncParent.Init(this, nullptr);
    oLiveCountAdd(oELiveCount::GameObjects, 1);
}

// Visits a snapshot of the components in list order and returns false as soon as this object is
// destroyed; the caller must then touch no member. Components added during the walk are not
// visited, and those removed or destroyed before their turn are skipped. With three components,
// when the first visit removes the second, the walk goes on with the third.
template <class F> bool oCGameObject::ForEachComponentLeft(F&& a_Visit)
{
    const oCLifeGuard oAlive(m_oObjectLife);
    const oCTVector<oCGoComponent*> vpComponents(m_vpComponents);
    // All guards are taken before the first visit, while the pointers in the copy still lead to
    // live components.
    oCLifeGuardArray oHeld(vpComponents.Count());
    for (std::uint32_t u = 0; u < vpComponents.Count(); ++u)
        oHeld.Guard(u, vpComponents[u]->GetLife());
    for (std::uint32_t u = 0; u < vpComponents.Count(); ++u)
    {
        // A live component at that address is the one held: the lookup
        // only tells whether it is still one of this object's.
        if (!oHeld.IsAlive(u) || !m_vpComponents.Find(vpComponents[u]))
            continue;
        a_Visit(vpComponents[u]);
        if (!oAlive.IsAlive())
            return false;
    }
    return true;
}

oCGameObject::~oCGameObject()
{
    oLiveCountAdd(oELiveCount::GameObjects, -1);
    // The pointers that hold it let go before anything of it goes (its
    // components and members hold pointers of their own).
    m_oGoPtrHolders.Close();
    // Scripts that still hold the object get a script exception from now on.
    oScriptForgetObject(this);
    // The objects that follow this one forget it: no pointer to it is left.
    while (!m_vpSyncFollowers.IsEmpty())
    {
        oCGameObject* pFollower = m_vpSyncFollowers[m_vpSyncFollowers.Count() - 1];
        m_vpSyncFollowers.RemoveAt(m_vpSyncFollowers.Count() - 1);
        // Cleared so that the follower does not later try to leave the follower list of an object
        // that is gone.
        pFollower->m_pSyncFollowed = nullptr;
        if (pFollower->m_oSyncParent.GetTarget() == this)
            pFollower->m_oSyncParent.ForgetTarget();
    }
    // Components that are not owned may be gone already: they are not
    // touched (an object is unregistered, and its update list empty, before
    // it goes).
    for (oSUpdateWalk* pWalk = m_pUpdateWalks; pWalk; pWalk = pWalk->m_pOuter)
        pWalk->m_pNext = nullptr;
    // The head is dropped without unlinking the nodes, because unlinking would write into
    // components that may no longer exist.
    m_pUpdateList = nullptr;
    // Only components added as owned are destroyed here; the others are left to whoever holds
    // them.
    for (oCGoComponent* pComponent : m_vpOwnedComponents)
        oDestroySerializable(pComponent);
    m_vpOwnedComponents.Clear();
    m_vpComponents.Clear();
    // Takes this object off its own parent's follower list, through TrackSyncParent. Otherwise the
    // parent would keep a pointer to freed memory and write through it in its own destructor.
    UnlinkSyncParent();
}

void oCGameObject::ReleaseGoPtrHolders(const oCTVector<oCGameObject*>& a_rvpObjects)
{
    // An owner told of one object's going may destroy another of them, or
    // change the array: each object is taken with a guard before any call.
    struct oSGuarded
    {
        oCGameObject* m_pObject = nullptr;
        std::optional<oCLifeGuard> m_oAlive;
    };
    const std::uint32_t uCount = a_rvpObjects.Count();
    if (uCount == 0)
        return;
    const std::unique_ptr<oSGuarded[]> poObjects(new oSGuarded[uCount]);
    for (std::uint32_t u = 0; u < uCount; ++u)
    {
        poObjects[u].m_pObject = a_rvpObjects[u];
        poObjects[u].m_oAlive.emplace(a_rvpObjects[u]->m_oGoPtrHolders.GetLifeAnchor());
    }
    // The guard is tested before the object is used: if releasing the first object destroys the
    // second, the second entry fails the test and is passed over.
    for (std::uint32_t u = 0; u < uCount; ++u)
        if (poObjects[u].m_oAlive->IsAlive() && !poObjects[u].m_pObject->ReleaseGoPtrHolders())
            continue; // destroyed by its own holders: the others stand on guards of their own
}

// --- Serialisation --------------------------------------------------------------

bool oCGameObject::Serialize(oISerializer& a_rSerializer)
{
    if (!oIGameAtom::Serialize(a_rSerializer))
        return false;
    // Without this option only the base part is stored, so data written without it must also be
    // read without it.
    if (!a_rSerializer.GetOption(oSerializerOptionObjectData))
        return true;
    const bool bWriting = a_rSerializer.IsWriting();
    // Writing takes the highest number, so the blocks tested with >= are written and those for
    // exactly 2 or 9 are not. Reading follows the file's number: version 6 has the name, the note
    // (unless the option skips it) and the level-owned flag, but nothing of the visibility, debug
    // display, game flags or parent blocks.
    const std::uint32_t uVersion = bWriting ? ~0u : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (uVersion != 0 && !a_rSerializer.SerializeString(&m_sName, nullptr))
        return false;
    if (!bWriting)
        NoteNameChange();
    // Version 2 holds a bool here that must be read to reach the next field. Its value is dropped,
    // and the debug display is switched on whatever it was.
    if (!bWriting && uVersion == 2)
    {
        bool bDropped = false;
        if (!a_rSerializer.SerializeBool(&bDropped, nullptr))
            return false;
        m_bDebugDisplay = 1;
    }
    if (uVersion >= 4 && !a_rSerializer.GetOption(oSerializerOptionSkipNote) &&
        !a_rSerializer.SerializeString(&m_sNote, nullptr))
        return false;
    if (uVersion >= 5)
    {
        // The flag passes through a local and is stored only after a successful read, so a failure
        // leaves the member as it was. The visibility and debug display blocks below work the same
        // way.
        bool bLevelOwned = m_bLevelOwned != 0;
        if (!a_rSerializer.SerializeBool(&bLevelOwned, nullptr))
            return false;
        m_bLevelOwned = bLevelOwned ? 1 : 0;
    }
    if (uVersion >= 7)
    {
        bool bPlay = m_bPlayVisibility != 0;
        bool bStopped = m_bStoppedVisibility != 0;
        if (!a_rSerializer.SerializeBool(&bPlay, nullptr) || !a_rSerializer.SerializeBool(&bStopped, nullptr))
            return false;
        // Both values have been read before either is stored, so the pair changes together or not
        // at all.
        m_bPlayVisibility = bPlay ? 1 : 0;
        m_bStoppedVisibility = bStopped ? 1 : 0;
    }
    if (uVersion >= 8)
    {
        bool bDebugDisplay = m_bDebugDisplay != 0;
        if (!a_rSerializer.SerializeBool(&bDebugDisplay, nullptr))
            return false;
        m_bDebugDisplay = bDebugDisplay ? 1 : 0;
    }
    // Version 9 holds the bare flags word. From version 10 the flags manager handles it, and
    // oCGameFlagsMgr puts a zero word in front, so the two forms differ in length and must not be
    // mixed.
    if (uVersion == 9)
    {
        if (!a_rSerializer.SerializeUInt32(&m_uGameFlags, nullptr))
            return false;
    }
    else if (uVersion >= 10 && !oCGameFlagsMgr::SerializeGameFlags(a_rSerializer, this, m_uGameFlags))
    {
        return false;
    }
    if (!bWriting)
    {
        // Done for each version read, also for those without a parent block. Tracking has to
        // follow at once, so that the follower list of a former target matches the pointer again.
        m_oSyncParent.ResetToClass(GetMetaClass());
        TrackSyncParent();
    }
    if (uVersion >= 11)
    {
        bool bHasParent = m_bHasSyncParent != 0;
        if (!a_rSerializer.SerializeBool(&bHasParent, nullptr))
            return false;
        m_bHasSyncParent = bHasParent ? 1 : 0;
        // The pointer is present only behind a true flag; an object without a parent stores just
        // the one bool.
        if (bHasParent && !m_oSyncParent.Serialize(a_rSerializer))
            return false;
    }
    else if (!bWriting)
    {
        m_bHasSyncParent = 0;
    }
    if (uVersion >= 12)
    {
        // A block of an older feature: written with fixed content, read and
        // dropped.
        oCResourceRef oReference;
        float afOnes[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        float afTwo[2] = {0.0f, 0.0f};
        bool abTwo[2] = {false, false};
        if (!oReference.Serialize(a_rSerializer))
            return false;
        for (float& rfValue : afOnes)
            if (!a_rSerializer.SerializeFloat(&rfValue, nullptr))
                return false;
        for (float& rfValue : afTwo)
            if (!a_rSerializer.SerializeFloat(&rfValue, ""))
                return false;
        for (bool& rbValue : abTwo)
            if (!a_rSerializer.SerializeBool(&rbValue, ""))
                return false;
    }
    return true;
}

bool oCGameObject::FixupClassName(oSClassRenameContext& a_rContext)
{
    // The base's fixup goes first, then the stored chain that names oIGameAtom, then the one
    // without it. The first that applies ends the search.
    if (oIGameObject::FixupClassName(a_rContext))
        return true;
    if (oGoReplaceStoredClass(a_rContext, "oISerializable", "oIGameAtom", "oIGameAtom", 2))
        return true;
    return oGoReplaceStoredClass(a_rContext, "oISerializable", nullptr, "oIGameObject", 2);
}

void oCGameObject::AppendLabel(oCTString<char>& a_rOut) const
{
    if (!m_sName.IsEmpty())
        a_rOut.Append(m_sName);
    else
        oIGameObject::AppendLabel(a_rOut);
}

void oCGameObject::GetDisplayName(oCString& a_rOut) const
{
    if (!m_sName.IsEmpty())
    {
        a_rOut = m_sName;
        return;
    }
    oIGameObject::AppendLabel(a_rOut);
    a_rOut.Append(oSStringRef(" (no name)"));
}

// --- Life cycle ----------------------------------------------------------------------

void oCGameObject::GameRegister()
{
    oIGameComposite::GameRegister();
    // Components that want updates are pushed to the front, so if three of them register in list
    // order, GameUpdate reaches them as third, second, first.
    const bool bAlive = ForEachComponentLeft([this](oCGoComponent* a_pComponent) {
        // Registering may destroy the object, destroy the component or just take it off the list.
        // The update list is touched only when none of these has happened.
        const oCLifeGuard oAlive(m_oObjectLife), oComponentAlive(a_pComponent->GetLife());
        // Context and owner are set before the call, so the component can use both while it
        // registers.
        a_pComponent->SetContext(m_pOwner, m_pScene);
        a_pComponent->SetOwnerObject(this);
        a_pComponent->GameRegister();
        if (oAlive.IsAlive() && oComponentAlive.IsAlive() && m_vpComponents.Find(a_pComponent) &&
            a_pComponent->WantsGameUpdate() && !a_pComponent->IsInUpdateList())
            oPushTinyNodeFront<0>(m_pUpdateList, a_pComponent);
    });
    if (!bAlive)
        return;
    for (oCGoComponent* pComponent : m_vpComponents)
    {
        // A component takes part in the synchronisation only if this object does and the component
        // lies inside it, since PairedComponent matches by offset.
        const bool bSynchronized = IsSynchronized() && OwnsAddress(pComponent);
        if (bSynchronized != pComponent->IsSynchronized())
            pComponent->SetSynchronized(bSynchronized);
    }
    // Comes after the components are registered and their synchronised state is set, because
    // AttachToSyncParent passes over those that are not synchronised.
    LinkSyncParent();
    if (oCGameObject* pParent = m_oSyncParent.GetTarget())
        (void)AttachToSyncParent(pParent); // its last use of this object
}

void oCGameObject::OnPostGameRegister()
{
    oIGameComposite::OnPostGameRegister();
    // A changed target makes the attachment from GameRegister out of date: the old source is let
    // go before the new target is attached. Without a change that attachment stands.
    if (ResolveSyncParent())
    {
        if (GetSource())
            DetachFromSyncParent();
        // A false result means that attaching destroyed this object, so its components must not be
        // walked any more.
        if (oCGameObject* pParent = m_oSyncParent.GetTarget(); pParent && !AttachToSyncParent(pParent))
            return;
    }
    // The last step: nothing to skip when a component ends this object.
    (void)ForEachComponentLeft([](oCGoComponent* a_pComponent) { a_pComponent->OnPostGameRegister(); });
}

void oCGameObject::GameUnregister()
{
    // The source and the parent link are let go first, while the components are still registered
    // and have their owner.
    if (GetSource())
        DetachFromSyncParent();
    UnlinkSyncParent();
    oIGameComposite::GameUnregister();
    // Last to first, each component held now while it lives and is still
    // one of this object's; a component may destroy this object.
    const oCLifeGuard oAlive(m_oObjectLife);
    const oCTVector<oCGoComponent*> vpComponents(m_vpComponents);
    oCLifeGuardArray oHeld(vpComponents.Count());
    for (std::uint32_t u = 0; u < vpComponents.Count(); ++u)
        oHeld.Guard(u, vpComponents[u]->GetLife());
    // The index is tested before it is lowered, so three components give 2, 1, 0, and an empty
    // list is not entered although the index is unsigned.
    for (std::uint32_t i = vpComponents.Count(); i-- > 0;)
    {
        if (!oHeld.IsAlive(i) || !m_vpComponents.Find(vpComponents[i]))
            continue;
        vpComponents[i]->GameUnregister();
        if (!oAlive.IsAlive())
            return;
        // Tested again because GameUnregister may have destroyed this component or taken it off
        // the list; only one that is still held gets its context and owner cleared.
        if (!oHeld.IsAlive(i) || !m_vpComponents.Find(vpComponents[i]))
            continue;
        vpComponents[i]->SetContext(nullptr, nullptr);
        vpComponents[i]->SetOwnerObject(nullptr);
    }
    // Ends each GameUpdate walk still running further up the call stack, whose cursor would
    // otherwise point into the list cleared below.
    for (oSUpdateWalk* pWalk = m_pUpdateWalks; pWalk; pWalk = pWalk->m_pOuter)
        pWalk->m_pNext = nullptr;
    oClearTinyList<0>(m_pUpdateList);
}

void oCGameObject::GameStart()
{
    oIGameComposite::GameStart();
    // Kept for GameStop, which restores both the stopped flag and the actual visibility from it.
    m_bHeldVisibility = m_bStoppedVisibility;
    if (!ApplyRunVisibility(m_bPlayVisibility != 0))
        return;
    if (!ForEachComponentLeft([](oCGoComponent* a_pComponent) { a_pComponent->GameStart(); }))
        return;
    oNotifyEditorInspector(this);
    oCUiEditorControl::RefreshIfShown(this);
}

void oCGameObject::GameStop()
{
    oIGameComposite::GameStop();
    if (!ForEachComponentLeft([](oCGoComponent* a_pComponent) { a_pComponent->GameStop(); }))
        return;
    // Changes made to the stopped visibility during the run do not outlast it. An object hidden
    // when stopped and shown in play holds 0 from GameStart, and both its flag and its visibility
    // go back to hidden here.
    SetStoppedVisibility(m_bHeldVisibility != 0);
    if (!ApplyRunVisibility(m_bHeldVisibility != 0))
        return;
    oNotifyEditorInspector(this);
    oCUiEditorControl::RefreshIfShown(this);
}

void oCGameObject::GameNotify()
{
    oIGameComposite::GameNotify();
    // The last step: nothing to skip when a component ends this object.
    (void)ForEachComponentLeft([](oCGoComponent* a_pComponent) { a_pComponent->GameNotify(); });
}

void oCGameObject::GameUpdate(const oSTime& a_rTime)
{
    // Walk rule: see RemoveComponent. The cursor names the next component;
    // removing that one steps the cursor on, so no freed one is reached.
    oSUpdateWalk oWalk{m_pUpdateList, m_pUpdateWalks};
    // The walks form a stack through m_pOuter, one for each GameUpdate running on this object, so
    // RemoveComponent can correct every cursor when an update calls back into the object.
    m_pUpdateWalks = &oWalk;
    while (oCGoComponent* pComponent = oWalk.m_pNext)
    {
        // The cursor moves on before the call, because GameUpdate may remove or destroy the
        // component, and its link with it.
        oWalk.m_pNext = oTinyNodeOf<0>(pComponent).GetTinyNext();
        pComponent->GameUpdate(a_rTime);
    }
    m_pUpdateWalks = oWalk.m_pOuter;
}

// Returns false when the change of visibility destroyed this object. A request to show becomes a
// request to hide under a hidden owning object; a request to hide is taken as it is.
bool oCGameObject::ApplyRunVisibility(bool a_bVisible)
{
    // The objects of a level embedded in a hidden object stay hidden.
    if (a_bVisible)
        if (const oCGameObject* pOwning = oGetGoLevelOwningObject(GetLevel()); pOwning && !pOwning->IsVisible())
            a_bVisible = false;
    if (a_bVisible == IsVisible())
        return true;
    const oCLifeGuard oAlive(m_oObjectLife);
    SetVisible(a_bVisible);
    return oAlive.IsAlive();
}

void oCGameObject::CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport)
{
    for (oCGoComponent* pComponent : m_vpComponents)
        pComponent->CheckData(a_uLevel, a_rReport);
    // Levels are compared for equality, so a higher one does not include the lower ones: this
    // check runs at level 2 only, the parent check at level 0 only.
    if (a_uLevel == 2 && IsAddedForSave() && !GetSaveStateClass())
    {
        oCString sText("Object ");
        sText.Append(m_sName);
        sText.Append(oSStringRef(" added for save, but has no save class"));
        a_rReport.AddEntry(1, sText, 0, this);
    }
    if (a_uLevel == 0)
        CheckSyncParent(a_rReport);
}

// --- Synchronisation parent -------------------------------------------------------------

bool oCGameObject::AttachToSyncParent(oCGameObject* a_pTarget)
{
    // The result tells only whether this object still lives: a source that was refused also gives
    // true. The components are paired only after the object itself has been attached.
    const oCLifeGuard oAlive(m_oObjectLife), oTarget(a_pTarget->m_oObjectLife);
    const bool bAttached = AttachToSource(a_pTarget);
    if (!oAlive.IsAlive())
        return false;
    if (!bAttached)
        return true;
    // The target may be destroyed during the walk as well. It has a guard of its own, and the
    // components still to come are then left unattached.
    return ForEachComponentLeft([this, a_pTarget, &oTarget](oCGoComponent* a_pComponent) {
        if (!oTarget.IsAlive() || !a_pComponent->IsSynchronized())
            return;
        if (oCGoComponent* pPaired = oGameObjectDetail::PairedComponent(this, a_pComponent, a_pTarget))
            (void)a_pComponent->AttachToSource(pPaired); // the walk's guards answer for what it ended
    });
}

void oCGameObject::DetachFromSyncParent()
{
    DetachFromSource();
    // Any source is dropped, whether or not the component is synchronised now, so a flag changed
    // since attaching leaves no source behind.
    for (oCGoComponent* pComponent : m_vpComponents)
        if (pComponent->GetSource())
            pComponent->DetachFromSource();
}

void oCGameObject::LinkSyncParent()
{
    // Fills in the class for an object that was not read from a file. The constructor could not do
    // it: a virtual call there does not reach the overrides of a derived class.
    if (!m_oSyncParent.GetDeclaredClass())
        m_oSyncParent.ResetToClass(GetMetaClass());
    m_oSyncParent.Link(oEGoPtrLinkReason::Link);
    TrackSyncParent();
}

bool oCGameObject::ResolveSyncParent()
{
    const bool bChanged = m_oSyncParent.Resolve();
    TrackSyncParent();
    return bChanged;
}

void oCGameObject::UnlinkSyncParent()
{
    m_oSyncParent.Unlink();
    TrackSyncParent();
}

// Keeps both sides of the link in step: m_pSyncFollowed mirrors the pointer's target, and that
// target lists this object as a follower. It must run after each change to m_oSyncParent, because
// a dying target finds the pointers to clear through its list. A change of target moves this
// object from one list to the other.
void oCGameObject::TrackSyncParent()
{
    oCGameObject* pTarget = m_oSyncParent.GetTarget();
    if (pTarget == m_pSyncFollowed)
        return;
    if (m_pSyncFollowed)
        m_pSyncFollowed->m_vpSyncFollowers.Remove(this);
    m_pSyncFollowed = pTarget;
    if (pTarget)
        pTarget->m_vpSyncFollowers.Add(this);
}

void oCGameObject::ClearSyncParent()
{
    m_oSyncParent.Unlink();
    m_oSyncParent.Reset();
    TrackSyncParent();
}

void oCGameObject::SetSyncParentPath(const oSStringRef& a_rPath)
{
    if (!m_oSyncParent.GetDeclaredClass())
        m_oSyncParent.SetDeclaredClass(GetMetaClass());
    // The temporary pointer only carries the new path into ChangePath; the follower lists are then
    // adjusted to whatever target results.
    oCTGoPtr<oCGameObject> oPath;
    oPath.SetPath(a_rPath);
    m_oSyncParent.ChangePath(oPath);
    TrackSyncParent();
}

void oCGameObject::CheckSyncParent(oSCheckReport& a_rReport)
{
    m_oSyncParent.ReportSceneScope(a_rReport, this);
    if (!m_bHasSyncParent)
        return;
    m_oSyncParent.ReportEmpty(a_rReport, oSStringRef("Invalid synchronization parent"), this);
    // Following the parents must not come back to this object: such a
    // source is refused when the objects register, so the synchronisation
    // would silently not happen. Each step reaches an object not seen
    // before, or the walk stops, so it ends.
    oCTVector<const oCGameObject*> vpSeen;
    for (const oCGameObject* pAt = m_oSyncParent.GetTarget(); pAt; pAt = pAt->m_oSyncParent.GetTarget())
    {
        if (pAt == this)
        {
            a_rReport.AddEntry(2, oCString("Synchronization parent cycle"), 0, this);
            return;
        }
        // Reached when this object leads into a cycle without being part of it. If the first
        // follows the second, and the second and third follow each other, the check of the first
        // ends on meeting the second again and adds no entry; the cycle shows when its own members
        // are checked.
        if (vpSeen.Find(pAt))
            return;
        vpSeen.Add(pAt);
    }
}

// --- Pointer owner ------------------------------------------------------------------------

const oCTVector<oCGameObject*>& oCGameObject::GetScopeRoot(const oSStringRef& a_rScope)
{
    return oGetGoScopeRoot(m_pLevel, m_pScene, a_rScope);
}

oCGameObject* oCGameObject::FindGo(const oSStringRef& a_rName, const oSStringRef& a_rScope)
{
    return oFindGoInScope(m_pLevel, m_pScene, a_rName, a_rScope);
}

void oCGameObject::ListContexts(oIGoPtrOwnerContextLister& a_rLister)
{
    oListGoScopeContexts(m_pScene, a_rLister);
}

// --- Debug drawing and bounds --------------------------------------------------------------

void oCGameObject::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions)
{
    if (oCDebugDrawFlagsMgr::IsFlagEnabled(oGameObjectDetail::WorldOBoxDrawFlagId))
    {
        oCBox3 oBounds;
        GetBounds(oBounds);
        oGameObjectDetail::DrawBox(a_rDrawer, oBounds, oGameObjectDetail::s_cWorldBoxColor);
    }
    for (oCGoComponent* pComponent : m_vpComponents)
        pComponent->DebugDraw(a_rDrawer, a_rOptions);
}

void oCGameObject::DrawBounds(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions)
{
    oCBox3 oBounds;
    GetBounds(oBounds);
    const oCVec3 v3Zero(0.0f, 0.0f, 0.0f);
    // GetBounds below gives a box one unit wide, so this test is met only when an override returns
    // an empty box at the origin.
    if (oBounds.m_v3Min == v3Zero && oBounds.m_v3Max == v3Zero)
        return;
    // Components stand for the object by their own drawing: no box is added, not even when it is
    // selected.
    if (m_vpComponents.Count() != 0)
    {
        for (oCGoComponent* pComponent : m_vpComponents)
            pComponent->DebugDraw(a_rDrawer, a_rOptions);
        return;
    }
    // The margin goes on each side, so a box one unit wide is drawn 1.04 wide and its lines stay
    // clear of the faces it encloses.
    const oCVec3 v3Margin(0.02f, 0.02f, 0.02f);
    oBounds.m_v3Min = oBounds.m_v3Min - v3Margin;
    oBounds.m_v3Max = oBounds.m_v3Max + v3Margin;
    if (a_rOptions.m_u8DrawBounds || a_rOptions.m_u8Selected)
        oGameObjectDetail::DrawBox(a_rDrawer, oBounds, a_rOptions.m_cColor);
}

// A unit cube round the world position, without regard to rotation or components: an object at (2,
// 0, 0) gives (1.5, -0.5, -0.5) to (2.5, 0.5, 0.5).
void oCGameObject::GetBounds(oCBox3& a_rOut) const
{
    const oCVec3 v3Centre = GetWorldPosition();
    const oCVec3 v3Half(0.5f, 0.5f, 0.5f);
    a_rOut.m_v3Min = v3Centre - v3Half;
    a_rOut.m_v3Max = v3Centre + v3Half;
}

// --- Transform -----------------------------------------------------------------------------------

const oCVec3& oCGameObject::GetPosition() const
{
    // The base stores no place of its own. With this position and the default rotation,
    // LocalPointToWorld returns its argument unchanged.
    return oGameObjectDetail::s_v3DefaultPosition;
}

const oCQuaternion& oCGameObject::GetRotation() const
{
    return oGameObjectDetail::s_qDefaultRotation;
}

oCVec3 oCGameObject::WorldToLocalPoint(const oCVec3& a_rPoint) const
{
    // The conjugate undoes a rotation only for a unit quaternion, so the world rotation must be
    // normalised. For an object at (1, 0, 0) whose rotation turns X into Y, the world point (1, 1,
    // 0) has the offset (0, 1, 0) and becomes (1, 0, 0).
    return GetWorldRotation().Conjugate().Rotate(a_rPoint - GetWorldPosition());
}

oCVec3 oCGameObject::LocalPointToWorld(const oCVec3& a_rPoint) const
{
    return GetRotation().Rotate(a_rPoint) + GetPosition();
}

// The inverse of LocalPointToWorld: both use GetPosition and GetRotation, while WorldToLocalPoint
// uses the world pair.
oCVec3 oCGameObject::LocalFramePoint(const oCVec3& a_rPoint) const
{
    return GetRotation().Conjugate().Rotate(a_rPoint - GetPosition());
}

void oCGameObject::SetPositionAndNotify(const oCVec3& a_rPosition)
{
    SetPosition(a_rPosition);
    (void)NotifyTransformListeners(PositionChanged); // the last thing done
}

void oCGameObject::SetRotationAndNotify(const oCQuaternion& a_rRotation)
{
    SetRotation(a_rRotation);
    (void)NotifyTransformListeners(RotationChanged); // the last thing done
}

void oCGameObject::RefreshTransform()
{
    if (!m_pScene)
        return;
    // The explicit copies matter: the getters return references, which in a derived class may
    // refer to the very value the setter is about to write.
    SetPosition(oCVec3(GetPosition()));
    SetRotation(oCQuaternion(GetRotation()));
    (void)NotifyTransformListeners(TransformChanged); // the last thing done
}

// Callers take false to mean that a listener destroyed this object, and touch nothing of it
// afterwards.
bool oCGameObject::NotifyTransformListeners(std::uint32_t a_uFlags)
{
    return m_vTransformListeners.ForEach(
        [a_uFlags](const oSGoTransformListener& a_rListener) { a_rListener.m_pfnChanged(a_rListener.m_pContext, a_uFlags); });
}

bool oCGameObject::NotifyMoveListeners(std::uint32_t a_uFlags)
{
    return m_vMoveListeners.ForEach(
        [a_uFlags](const oSGoTransformListener& a_rListener) { a_rListener.m_pfnChanged(a_rListener.m_pContext, a_uFlags); });
}

void oCGameObject::Translate(const oCVec3& a_rDelta)
{
    // The move itself (an entity spawner teleports its entity, whose
    // listeners run), a move listener, or a component's move may destroy the
    // object. A component's move may also remove, destroy, rebuild or add
    // components: those removed are not moved, those added wait.
    const oCLifeGuard oAlive(m_oObjectLife);
    SetWorldPosition(GetWorldPosition() + a_rDelta);
    // Only the move listeners are called from here; the transform listeners are called by the
    // notifying setters, RefreshTransform and CopyFrom.
    if (!oAlive.IsAlive() || !NotifyMoveListeners(PositionChanged))
        return;
    // The last step: nothing follows.
    (void)ForEachComponentLeft([&a_rDelta](oCGoComponent* a_pComponent) { a_pComponent->Translate(a_rDelta); });
}

void oCGameObject::SetTransformListener(const oSGoTransformListener& a_rTransform, const oSGoTransformListener& a_rMove,
                                        bool a_bAdd)
{
    if (a_bAdd)
    {
        m_vTransformListeners.Add(a_rTransform);
        m_vMoveListeners.Add(a_rMove);
        return;
    }
    m_vTransformListeners.Remove(a_rTransform);
    m_vMoveListeners.Remove(a_rMove);
}

namespace oGameObjectDetail
{
// One counter for all objects. It wraps to 0 after 2^32 changes, so a remembered count should be
// compared for inequality, not for order.
std::atomic<std::uint32_t> s_uNameChanges{0};
} // namespace oGameObjectDetail

std::uint32_t oCGameObject::GetNameChangeCount()
{
    // Relaxed order is enough to tell that some name has changed, but it does not make the new
    // name itself visible to another thread.
    return oGameObjectDetail::s_uNameChanges.load(std::memory_order_relaxed);
}

void oCGameObject::NoteNameChange()
{
    oGameObjectDetail::s_uNameChanges.fetch_add(1, std::memory_order_relaxed);
}

// True when a saved pointer in the scene both names this object and looks up to it, so another
// object of the same name does not count.
bool oCGameObject::IsAddedForSave() const
{
    struct oSSaveMatch
    {
        static bool Visit(void* a_pUser, const oIGoPtr& a_rPointer)
        {
            const oCGameObject* pThis = static_cast<const oCGameObject*>(a_pUser);
            // The name is compared first: only a pointer that names this
            // object is looked up.
            return oGoPtrPathName(a_rPointer.GetPath()).Equals(pThis->m_sName) && a_rPointer.LookUp() == pThis;
        }
    };
    // The const is cast away only to fit the void pointer; Visit takes it back as const and
    // changes nothing.
    return oVisitSavedGoPtrs(GetScene(), &oSSaveMatch::Visit, const_cast<oCGameObject*>(this));
}

// Without a scene, a level or a scope name a_rsOut keeps what it held. Otherwise it is replaced: a
// scope named Cellar gives "Cellar:".
void oCGameObject::GetLevelScopePrefix(oCString& a_rsOut) const
{
    if (!GetScene() || !GetLevel())
        return;
    oCString sName = oGetGoLevelScopeName(GetScene(), GetLevel());
    if (sName.IsEmpty())
        return;
    sName.Append(oSStringRef(":"));
    a_rsOut = sName;
}

void oCGameObject::CopyFrom(const oCGameObject& a_rOther)
{
    // Takes over the name, flags, visibility settings and transform; the note, the components, the
    // synchronisation parent and the listeners are not copied.
    m_sName = a_rOther.m_sName;
    NoteNameChange();
    SetDebugDisplay(a_rOther.GetDebugDisplay());
    SetLevelOwned(a_rOther.IsLevelOwned());
    m_bStoppedVisibility = a_rOther.m_bStoppedVisibility;
    SetPlayVisibility(a_rOther.GetPlayVisibility());
    m_uGameFlags = a_rOther.m_uGameFlags;
    // Copied before any listener runs, because the position listeners may destroy a_rOther before
    // its rotation is needed.
    const oCQuaternion qRotation = a_rOther.GetRotation();
    SetPosition(a_rOther.GetPosition());
    // A listener may destroy the object (or the other).
    if (!NotifyTransformListeners(PositionChanged))
        return;
    SetRotation(qRotation);
    (void)NotifyTransformListeners(RotationChanged); // the last thing done
}

// --- Components ------------------------------------------------------------------------------------

void oCGameObject::AddComponent(oCGoComponent* a_pComponent, const oCString& a_rsName, bool a_bOwned)
{
    // Adding a component twice changes nothing, not even its name or ownership. A second entry
    // would have it visited twice in each walk.
    if (!a_pComponent || m_vpComponents.Find(a_pComponent))
        return;
    a_pComponent->SetName(a_rsName);
    a_pComponent->SetOwnerObject(this);
    m_vpComponents.Add(a_pComponent);
    if (a_bOwned)
        m_vpOwnedComponents.Add(a_pComponent);
    // On an object not yet registered the component is only listed, and GameRegister takes it up
    // later.
    if (!IsRegistered())
        return;
    if (a_pComponent->WantsGameUpdate() && !a_pComponent->IsInUpdateList())
        oPushTinyNodeFront<0>(m_pUpdateList, a_pComponent);
    a_pComponent->GameRegister();
}

oCGoComponent* oCGameObject::AddNewComponent(oIMetaClass* a_pClass, const oCString& a_rsName)
{
    // The kind is checked before anything is created, which is what makes the static_cast below
    // valid.
    if (!a_pClass || !a_pClass->IsKindOf(oCGoComponent::GetStaticMetaClass()))
        return nullptr;
    auto* pComponent = static_cast<oCGoComponent*>(oCreateSerializable(a_pClass));
    if (!pComponent)
        return nullptr;
    AddComponent(pComponent, a_rsName, true);
    return pComponent;
}

void oCGameObject::RemoveComponent(oCGoComponent* a_pComponent)
{
    if (!a_pComponent || !m_vpComponents.Find(a_pComponent))
        return;
    if (a_pComponent->IsRegistered())
    {
        a_pComponent->GameUnregister();
        if (a_pComponent->IsInUpdateList())
        {
            // Cursors are moved on while the component's next link can still be read, so before it
            // is unlinked. If an update of the first component removes the second, the cursor goes
            // from the second to the third.
            for (oSUpdateWalk* pWalk = m_pUpdateWalks; pWalk; pWalk = pWalk->m_pOuter)
                if (pWalk->m_pNext == a_pComponent)
                    pWalk->m_pNext = oTinyNodeOf<0>(a_pComponent).GetTinyNext();
            oRemoveTinyNode<0>(m_pUpdateList, a_pComponent);
        }
    }
    if (a_pComponent->GetSource())
        a_pComponent->DetachFromSource();
    m_vpComponents.Remove(a_pComponent);
    a_pComponent->SetOwnerObject(nullptr);
    // Remove succeeds only for an owned component, and only that one is destroyed. It is off both
    // lists by then, so no walk can find it again.
    if (m_vpOwnedComponents.Remove(a_pComponent))
        oDestroySerializable(a_pComponent);
}

bool oCGameObject::OwnsAddress(const void* a_pAddress) const
{
    if (a_pAddress == this)
        return false;
    oIMetaClass* pClass = GetMetaClass();
    // The size is that of the object's own class, so member components of derived classes count as
    // inside. Without a class or a size the answer is false.
    const oSMetaSizeAlign* pSize =
        pClass && pClass != oMetaClassNotCreated() ? pClass->GetSizeAlign() : nullptr;
    if (!pSize)
        return false;
    const std::uintptr_t uStart = reinterpret_cast<std::uintptr_t>(this);
    const std::uintptr_t uAddress = reinterpret_cast<std::uintptr_t>(a_pAddress);
    // The first comparison keeps the unsigned subtraction from wrapping for lower addresses. For a
    // size of 512, offsets 1 to 511 are inside and 512 is not.
    return uAddress > uStart && uAddress - uStart < pSize->m_uSize;
}

bool oCGameObject::HasTransform() const
{
    // Decided by class alone: an immaterial object such as a script value has no transform,
    // although GetPosition still answers for it.
    return !oIsMetaKindOf<oIImmaterialGo>(GetMetaClass());
}

/*
 * Lets one game object designate another by a "scope:name" path and hold the object found as its
 * target. Link makes the first look-up through the owner, Resolve repeats it for a linked pointer,
 * and Unlink ends the linked state. A target is gained through TakeTarget, which enters the
 * target's holders. It is lost through DropTarget, or through ReleaseTarget when the holders start
 * it, and both tell the owner if there is one. The checks work from the path and report on a
 * pointer without changing it. One static record holds the default scope, prefix and path for the
 * process.
 */
#include "Engine/World/GameObjects/Pointers/oIGoPtr.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Engine/World/GameObjects/Pointers/oGoPtrPath.h"
#include "Engine/World/GameObjects/Pointers/oIGoPtrUiExtender.h"
#include "Engine/World/GameObjects/oCGameObject.h"

#include "Kernel/Threads/oSInitHook.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIGoPtr, oIGoPtr::ClassId, oCNullClass, oEMetaRoute::Virtual)

    namespace
{
    // The process-wide pointer defaults: empty until SetDefaultScope names a
    // scope; the stop of the pointer-defaults hook empties them again.
    struct oSGoPtrDefaults
    {
        oCString m_sScope;
        oCString m_sPrefix;
        oCString m_sPath;
    };

    // A function-local static is built on first use, so a pointer constructed during another
    // file's static initialisation still finds a usable default path.
    oSGoPtrDefaults& GoPtrDefaults()
    {
        static oSGoPtrDefaults s_oDefaults;
        return s_oDefaults;
    }

    void GoPtrDefaultsHook(bool a_bStart)
    {
        // Only the stop acts; the start leaves the defaults as they are.
        if (!a_bStart)
            oIGoPtr::SetDefaultScope(oSStringRef());
    }

    oSInitHook s_oGoPtrDefaultsHook(&GoPtrDefaultsHook, 1750);

    // Copying through the pointer base's meta class gives the copy the dynamic
    // type of the source.
    void GoPtrPolymorphicCopy(void* a_pDestination, const void* a_pSource)
    {
        if (!a_pDestination || !a_pSource)
            return;
        const oIGoPtr& rSource = *static_cast<const oIGoPtr*>(a_pSource);
        // A plain oIGoPtr answers null here, and then nothing is constructed at the destination.
        if (oIGoPtr::oFnCopyConstruct pfnCopy = rSource.GetCopyConstructFunction())
            pfnCopy(a_pDestination, rSource);
    }

    const char* const s_pszGoPtrNone = "-- None --";

    // The declared class as messages show it: its label, or its name.
    void AppendGoPtrClassLabel(oCString & a_rsOut, oIMetaClass * a_pClass)
    {
        // oMetaClassNotCreated is treated like null: nothing is appended and the message reads
        // "Pointer ()".
        if (!a_pClass || a_pClass == oMetaClassNotCreated())
            return;
        a_rsOut.Append(a_pClass->GetLabel().IsEmpty() ? a_pClass->GetName() : a_pClass->GetLabel());
    }
} // namespace

void oIGoPtr::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Pointer to GO"));
    a_pClass->SetValueCallbacks(&oMetaNeverRunConstruct, &GoPtrPolymorphicCopy, &oMetaDestroy<oIGoPtr>);
}

oIGoPtr::oIGoPtr() : oIGoPtr(oCGameObject::GetStaticMetaClass())
{
}

oIGoPtr::oIGoPtr(oIMetaClass* a_pDeclaredClass) : m_pMetaClass(a_pDeclaredClass), m_sPath(GetDefaultPath())
{
}

oIGoPtr::oIGoPtr(oIMetaClass* a_pDeclaredClass, oIGoPtrOwner* a_pOwner, oEGoPtrScope a_eScope)
    : m_pMetaClass(a_pDeclaredClass), m_pOwner(a_pOwner)
{
    SetInitialPath(a_eScope);
}

oIGoPtr::oIGoPtr(oIMetaClass* a_pDeclaredClass, const oIGoPtr& a_rSource)
    : m_pMetaClass(a_pDeclaredClass), m_pOwner(a_rSource.m_pOwner), m_sPath(a_rSource.m_sPath)
{
}

// Target, linked mark and holder token are left out on purpose: a copied token would make two
// pointers claim the same entry in the target's holders.
oIGoPtr::oIGoPtr(const oIGoPtr& a_rOther)
    : m_pMetaClass(a_rOther.m_pMetaClass), m_pOwner(a_rOther.m_pOwner), m_sPath(a_rOther.m_sPath)
{
}

oIGoPtr::~oIGoPtr()
{
    // With a target held, the owner must still be alive here, because DropTarget calls it.
    if (m_pTarget)
    {
        DropTarget(oEGoPtrLinkReason::Link);
        m_bResolved = false;
    }
}

void oIGoPtr::SetInitialPath(oEGoPtrScope a_eScope)
{
    switch (a_eScope)
    {
    case oEGoPtrScope::Scene:
        m_sPath = "scene:";
        break;
    case oEGoPtrScope::Level:
        m_sPath = "level:";
        break;
    case oEGoPtrScope::Sibling:
        m_sPath = "sib:";
        break;
    default:
        m_sPath = GetDefaultPath();
        break;
    }
}

bool oIGoPtr::MayTake(const oCGameObject* a_pObject)
{
    return a_pObject->GetGoPtrHolders().AcceptsLinks();
}

// Callers check MayTake first and hold no target: the token of an earlier entry would be
// overwritten here, and that entry could no longer be removed.
void oIGoPtr::TakeTarget(oCGameObject* a_pObject)
{
    m_pTarget = a_pObject;
    m_uHolderToken = a_pObject->GetGoPtrHolders().Add(this);
}

void oIGoPtr::LeaveTarget()
{
    // A zero token means there is no entry, so a repeated call does nothing; a nonzero one implies
    // that m_pTarget is set.
    if (m_uHolderToken == 0)
        return;
    m_pTarget->GetGoPtrHolders().Remove(m_uHolderToken);
    m_uHolderToken = 0;
}

void oIGoPtr::ReleaseTarget()
{
    // The holders start this release themselves, so the token is only cleared, without a Remove
    // call. m_bResolved stays, which lets a later Resolve look the path up again.
    m_uHolderToken = 0;
    m_pTarget = nullptr;
    if (m_pOwner)
        m_pOwner->OnGoPtrUnlinked(oEGoPtrLinkReason::Link, this);
}

void oIGoPtr::OnRelocated()
{
    // The token survives the move; only the address recorded for it has to change, or the holders
    // would later call the pointer at its old place.
    if (m_uHolderToken != 0)
        m_pTarget->GetGoPtrHolders().Moved(m_uHolderToken, this);
}

void oIGoPtr::DropTarget(oEGoPtrLinkReason a_eReason)
{
    if (!m_pTarget)
        return;
    // Out of the holders first: the owner's handler may destroy the target.
    LeaveTarget();
    // The handler can still read the old target through GetTarget, although the holders' entry is
    // already gone.
    if (m_pOwner)
        m_pOwner->OnGoPtrUnlinked(a_eReason, this);
    // Unless the handler made the pointer take an object again.
    if (m_uHolderToken == 0)
        m_pTarget = nullptr;
}

oCGameObject* oIGoPtr::Link(oEGoPtrLinkReason a_eReason)
{
    // Set even when nothing is found: Resolve skips pointers that are not linked, so the path
    // would otherwise never be tried again.
    m_bResolved = true;
    oCGameObject* pFound = nullptr;
    if (!m_sPath.IsEmpty() && !m_pTarget && LookUpPath(pFound, m_sPath) && MayTake(pFound))
    {
        TakeTarget(pFound);
        // The owner needs no null test, since LookUpPath answers false without one.
        m_pOwner->OnGoPtrLinked(a_eReason, this);
    }
    // Read from the member, not from pFound, because the owner's handler may have changed the
    // target.
    return m_pTarget;
}

void oIGoPtr::Unlink()
{
    DropTarget(oEGoPtrLinkReason::Link);
    m_bResolved = false;
}

// Compares a fresh look-up with the held target. If "scene:Door01" found nothing at Link and
// Door01 exists now, pFound differs from the null target, DropTarget has nothing to do, Door01 is
// taken and the answer is true.
bool oIGoPtr::Resolve()
{
    if (!m_bResolved || IsLevelPath())
        return false;
    oCGameObject* pFound = nullptr;
    // An object that accepts no links counts as not found, so a target held until now is dropped
    // below.
    if (LookUpPath(pFound, m_sPath) && !MayTake(pFound))
        pFound = nullptr;
    if (pFound == m_pTarget)
        return false;
    if (!pFound)
    {
        DropTarget(oEGoPtrLinkReason::Resolve);
        return true;
    }
    // The unlink handler may destroy the object found, or make this pointer
    // take one itself.
    const oCLifeGuard oFoundAlive(pFound->GetGoPtrHolders().GetLifeAnchor());
    DropTarget(oEGoPtrLinkReason::Resolve);
    // True even if nothing new is taken, since the old target has already been given up.
    if (m_pTarget || !oFoundAlive.IsAlive() || !MayTake(pFound))
        return true;
    TakeTarget(pFound);
    m_pOwner->OnGoPtrLinked(oEGoPtrLinkReason::Resolve, this);
    return true;
}

void oIGoPtr::ChangePath(const oIGoPtr& a_rOther)
{
    if (this == &a_rOther || m_sPath.Equals(a_rOther.m_sPath))
        return;
    // The path changes before the drop, so the unlink handler already sees the new one. The drop
    // must precede Link, which looks nothing up while a target is held.
    m_sPath = a_rOther.m_sPath;
    if (m_bResolved)
    {
        DropTarget(oEGoPtrLinkReason::PathChanged);
        Link(oEGoPtrLinkReason::PathChanged);
    }
}

void oIGoPtr::SetPath(const oSStringRef& a_rPath)
{
    // Unlike ChangePath, this drops the target even when the new path equals the old one.
    DropTarget(oEGoPtrLinkReason::Link);
    // The text may lie in this pointer's own path: copy before replacing.
    oCString sPath(a_rPath);
    m_sPath = GetDefaultPath();
    m_sPath = sPath;
}

void oIGoPtr::Reset()
{
    DropTarget(oEGoPtrLinkReason::Link);
    m_sPath = GetDefaultPath();
}

void oIGoPtr::ResetToClass(oIMetaClass* a_pDeclaredClass)
{
    m_pMetaClass = a_pDeclaredClass;
    Reset();
}

void oIGoPtr::Init(oIGoPtrOwner* a_pOwner, oIMetaClass* a_pDeclaredClass)
{
    m_pOwner = a_pOwner;
    m_pMetaClass = a_pDeclaredClass;
}

void oIGoPtr::Clear()
{
    // Must run before m_pTarget is cleared, because the holders are reached through the target.
    LeaveTarget();
    m_pTarget = nullptr;
    m_pOwner = nullptr;
    m_pMetaClass = nullptr;
    m_sPath = oSStringRef();
}

bool oIGoPtr::LookUpPath(oCGameObject*& a_rpOut, const oSStringRef& a_rPath) const
{
    a_rpOut = nullptr;
    oSStringRef oScope;
    oSStringRef oName;
    if (!m_pOwner || !oSplitGoPtrPath(a_rPath, oScope, oName))
        return false;
    // For "level:Door01" the owner is asked for "Door01" in "level".
    a_rpOut = m_pOwner->FindGo(oName, oScope);
    return a_rpOut != nullptr;
}

oCGameObject* oIGoPtr::LookUp() const
{
    return LookUp(m_sPath);
}

oCGameObject* oIGoPtr::LookUp(const oSStringRef& a_rPath) const
{
    oCGameObject* pFound = nullptr;
    LookUpPath(pFound, a_rPath);
    return pFound;
}

oCString oIGoPtr::GetScope() const
{
    const oSStringRef oScope = oGoPtrPathScope(m_sPath);
    return oCString(oScope.IsEmpty() ? GetDefaultScope() : oScope);
}

oCString oIGoPtr::GetName() const
{
    return oCString(oGoPtrPathName(m_sPath));
}

bool oIGoPtr::IsSet() const
{
    return !oIsEmptyGoPtrPath(m_sPath);
}

bool oIGoPtr::HasScope(const oSStringRef& a_rScope) const
{
    return oGoPtrPathHasScope(m_sPath, a_rScope);
}

bool oIGoPtr::IsLevelPath() const
{
    return HasScope(oSStringRef("level"));
}

bool oIGoPtr::IsScenePath() const
{
    return HasScope(oSStringRef("scene"));
}

bool oIGoPtr::IsSiblingPath() const
{
    return HasScope(oSStringRef("sib"));
}

oIMetaClass* oIGoPtr::GetTargetClass() const
{
    if (m_pTarget)
        return m_pTarget->GetMetaClass();
    // Without a target each call costs a look-up by name, and possibly a pass over the UI
    // extenders too.
    if (oCGameObject* pFound = LookUp())
        return pFound->GetMetaClass();
    oIMetaClass* pClass = nullptr;
    if (FindInUiExtenders(&pClass))
        return pClass;
    return m_pMetaClass;
}

bool oIGoPtr::IsScopeLoaded() const
{
    if (!m_pOwner)
        return false;
    _oCGoPtrContextLoadedLister oLister(m_sPath);
    m_pOwner->ListContexts(oLister);
    return oLister.IsFound();
}

bool oIGoPtr::FindInUiExtenders(oIMetaClass** a_ppClass) const
{
    oCTNodeList<oIGoPtrUiExtender, 0>* pList = oIGoPtrUiExtender::GetGlobalList();
    if (!pList)
        return false;
    // GetScope fills in the default, so a bare "Door01" is searched under "level" while no default
    // scope is set.
    const oCString sScope = GetScope();
    const oCString sName = GetName();
    for (oIGoPtrUiExtender* pExtender : *pList)
    {
        oCTVector<oIGoPtrUiExtender::oSEntry> vEntries;
        pExtender->ListObjects(sScope, vEntries);
        // The first match in list order wins. Without a match *a_ppClass is not written.
        for (const oIGoPtrUiExtender::oSEntry& rEntry : vEntries)
            if (rEntry.m_sName.Equals(sName))
            {
                if (a_ppClass)
                    *a_ppClass = rEntry.m_pClass;
                return true;
            }
    }
    return false;
}

bool oIGoPtr::operator==(const oIGoPtr& a_rOther) const
{
    return m_sPath.Equals(a_rOther.m_sPath);
}

bool oIGoPtr::Serialize(oISerializer& a_rSerializer)
{
    // The same calls serve both directions: writing stores the 2, reading replaces it with the
    // stored version.
    std::int32_t iVersion = 2;
    if (!a_rSerializer.SerializeInt32(&iVersion, nullptr))
        return false;
    if (!a_rSerializer.SerializeString(&m_sPath, nullptr))
        return false;
    if (a_rSerializer.IsWriting())
        return true;
    // With "level" as default scope, a version 1 "-- None --" becomes "level:"; in version 2 that
    // text is kept as an ordinary path.
    if (iVersion == 1 && (m_sPath.IsEmpty() || m_sPath.EqualsCStr(s_pszGoPtrNone)))
        m_sPath = GetDefaultPath();
    else if (m_sPath.Equals(GetDefaultPath()))
        m_sPath = GetDefaultPath();
    return true;
}

bool oIGoPtr::CanResolve() const
{
    if (IsEmpty())
        return true;
    // Only "level:" paths and paths into a listed context go on to the look-up. "Forest:Tree"
    // passes while the owner does not list "Forest"; once it does, Tree must be found.
    if (!IsLevelPath() && (IsScenePath() || !IsScopeLoaded()))
        return true;
    if (LookUp())
        return true;
    return FindInUiExtenders(nullptr);
}

bool oIGoPtr::IsSceneTargetInLevel() const
{
    if (!IsSet() || !IsScenePath() || !m_pOwner)
        return false;
    // Only the scope is swapped: "scene:Door01" is looked up as "Door01" in "level".
    return m_pOwner->FindGo(oGoPtrPathName(m_sPath), oSStringRef("level")) != nullptr;
}

oSCheckReport::oSEntry* oIGoPtr::ReportNotFound(oSCheckReport& a_rReport, const oSStringRef& a_rContext,
                                                oCGameObject* a_pObject) const
{
    std::uint32_t uSeverity = 0;
    // Severity 1 marks a path not found, 0 a scene path whose name also exists in the level.
    // CanResolve accepts scene paths, so these get the milder entry at most.
    if (!CanResolve())
        uSeverity = 1;
    else if (!IsSceneTargetInLevel())
        return nullptr;
    oCString sText(a_rContext, oSStringRef(": Pointer ("));
    AppendGoPtrClassLabel(sText, m_pMetaClass);
    sText.Append(oSStringRef("): '"));
    sText.Append(m_sPath);
    sText.Append(uSeverity ? oSStringRef("' not found") : oSStringRef("' is using scene instead of level"));
    return &a_rReport.AddEntry(uSeverity, sText, 0, a_pObject);
}

oSCheckReport::oSEntry* oIGoPtr::ReportEmpty(oSCheckReport& a_rReport, const oSStringRef& a_rContext,
                                             oCGameObject* a_pObject) const
{
    // A set path is handed on, so one call covers both checks and null means there was nothing to
    // report.
    if (IsSet())
        return ReportNotFound(a_rReport, a_rContext, a_pObject);
    oCString sText(a_rContext, oSStringRef(": Pointer ("));
    AppendGoPtrClassLabel(sText, m_pMetaClass);
    sText.Append(oSStringRef("): '"));
    sText.Append(m_sPath);
    sText.Append(oSStringRef("' is empty"));
    return &a_rReport.AddEntry(1, sText, 0, a_pObject);
}

oSCheckReport::oSEntry* oIGoPtr::ReportSceneScope(oSCheckReport& a_rReport, oCGameObject* a_pObject) const
{
    // Judges the path alone, so an entry is added even when the target exists.
    if (!IsScenePath())
        return nullptr;
    oCString sText(": Pointer (");
    AppendGoPtrClassLabel(sText, m_pMetaClass);
    sText.Append(oSStringRef("): "));
    sText.Append(m_sPath);
    sText.Append(oSStringRef(" is defined in the Scene context"));
    return &a_rReport.AddEntry(1, sText, 0, a_pObject);
}

const oCString& oIGoPtr::GetDefaultPath()
{
    return GoPtrDefaults().m_sPath;
}

oSStringRef oIGoPtr::GetDefaultScope()
{
    const oCString& rsScope = GoPtrDefaults().m_sScope;
    return rsScope.IsEmpty() ? oSStringRef("level") : oSStringRef(rsScope);
}

const oCString& oIGoPtr::GetDefaultPrefix()
{
    return GoPtrDefaults().m_sPrefix;
}

void oIGoPtr::SetDefaultScope(const oSStringRef& a_rScope)
{
    oSGoPtrDefaults& rDefaults = GoPtrDefaults();
    // Copied first, because the argument may be the answer of GetDefaultScope, a view of the very
    // string replaced next.
    const oCString sScope(a_rScope);
    rDefaults.m_sScope = sScope;
    if (sScope.IsEmpty())
    {
        rDefaults.m_sPrefix = oSStringRef();
        rDefaults.m_sPath = oSStringRef();
        return;
    }
    // The prefix keeps the given name while the path knows three scopes: "Forest" gives the prefix
    // "Forest:" but the path "scene:".
    rDefaults.m_sPrefix = oCString(sScope, oSStringRef(":"));
    if (sScope.EqualsCStr("level"))
        rDefaults.m_sPath = "level:";
    else if (sScope.EqualsCStr("sib"))
        rDefaults.m_sPath = "sib:";
    else
        rDefaults.m_sPath = "scene:";
}

void oFormatGoPtrArg(const oIGoPtr& a_rPointer, oCString& a_rsOut)
{
    a_rsOut.Append(a_rPointer.GetPath());
    a_rsOut.AppendChar('(');
    // Without a declared class the parentheses stay empty, as in "level:Door01()".
    if (oIMetaClass* pClass = a_rPointer.GetDeclaredClass())
        a_rsOut.AppendCStr(pClass->GetNameText());
    a_rsOut.AppendChar(')');
}

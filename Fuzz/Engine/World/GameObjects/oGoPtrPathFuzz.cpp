// Fuzzes game-object pointer paths: the input is a path (any bytes). The
// parser's parts must rebuild the path, the pointer's queries must agree
// with them, and a pointer must link, resolve, change and store its path
// against an owner that knows a few objects, telling the owner of every
// gain and loss of its target exactly once.
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"
#include "Engine/World/GameObjects/Pointers/oGoPtrPath.h"
#include "Engine/World/GameObjects/oCGameObject.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace
{
void GoPtrFuzzCheck(bool a_bCondition)
{
    if (!a_bCondition)
        std::abort();
}

// Knows "Door" in "level", "scene" and "Forest"; lists "Forest" as loaded.
// Counts links and unlinks to check they pair up.
class oCGoPtrFuzzOwner : public oIGoPtrOwner
{
public:
    const oCTVector<oCGameObject*>& GetScopeRoot(const oSStringRef&) override
    {
        return oSharedEmptyGoArray();
    }
    oCGameObject* FindGo(const oSStringRef& a_rName, const oSStringRef& a_rScope) override
    {
        // A look-up names an object, or at least the scope it searches.
        GoPtrFuzzCheck(!a_rName.IsEmpty() || a_rScope.Length() > 0);
        if (!a_rName.Equals(oSStringRef("Door")))
            return nullptr;
        if (a_rScope.Equals(oSStringRef("level")))
            return &m_oLevelDoor;
        if (a_rScope.Equals(oSStringRef("scene")))
            return m_bSwap ? &m_oOtherDoor : &m_oSceneDoor;
        if (a_rScope.Equals(oSStringRef("Forest")))
            return &m_oOtherDoor;
        return nullptr;
    }
    void ListContexts(oIGoPtrOwnerContextLister& a_rLister) override
    {
        a_rLister.OnContext(oSStringRef("Forest"));
    }
    void OnGoPtrLinked(oEGoPtrLinkReason, oIGoPtr* a_pPointer) override
    {
        GoPtrFuzzCheck(a_pPointer->GetTarget() != nullptr);
        ++m_iHeld;
    }
    void OnGoPtrUnlinked(oEGoPtrLinkReason, oIGoPtr* a_pPointer) override
    {
        GoPtrFuzzCheck(a_pPointer->GetTarget() != nullptr);
        --m_iHeld;
    }

    oCGameObject m_oLevelDoor;
    oCGameObject m_oSceneDoor;
    oCGameObject m_oOtherDoor;
    bool m_bSwap = false;
    int m_iHeld = 0;
};
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize > 4096)
        return 0;
    const std::string_view sPath(reinterpret_cast<const char*>(a_pData), a_uSize);
    const oSStringRef oPath(sPath);

    oSStringRef oScope;
    oSStringRef oName;
    const bool bLooksUp = oSplitGoPtrPath(oPath, oScope, oName);
    const size_t uColon = sPath.find(':');
    if (bLooksUp)
    {
        GoPtrFuzzCheck(!oName.IsEmpty());
        if (uColon == std::string_view::npos)
            GoPtrFuzzCheck(oScope.Equals(oSStringRef("scene")) && oName.AsStdView() == sPath);
        else
            GoPtrFuzzCheck(oScope.AsStdView() == sPath.substr(0, uColon) &&
                           oName.AsStdView() == sPath.substr(uColon + 1));
    }
    else
        GoPtrFuzzCheck(sPath.empty() || uColon + 1 == sPath.size());
    GoPtrFuzzCheck(oGoPtrPathName(oPath).Length() <= oPath.Length());
    GoPtrFuzzCheck(oIsEmptyGoPtrPath(oPath) == (sPath.empty() || sPath.back() == ':'));

    oCGoPtrFuzzOwner oOwner;
    {
        oCTGoPtrImpl<oCGameObject> oPointer(&oOwner);
        oPointer.SetPath(oPath);
        GoPtrFuzzCheck(oPointer.GetPath().AsStdView() == sPath);
        oCGameObject* pTarget = oPointer.Link(oEGoPtrLinkReason::Link);
        GoPtrFuzzCheck(pTarget == oPointer.LookUp());
        GoPtrFuzzCheck(oOwner.m_iHeld == (pTarget ? 1 : 0));
        oOwner.m_bSwap = true;
        oPointer.Resolve();
        GoPtrFuzzCheck(oOwner.m_iHeld == (oPointer.GetTarget() ? 1 : 0));
        oPointer.GetScope();
        oPointer.GetName();
        oPointer.IsScopeLoaded();
        oPointer.GetTargetClass();
        oSCheckReport oReport;
        oPointer.ReportEmpty(oReport, oSStringRef("Fuzz"), nullptr);
        oPointer.ReportSceneScope(oReport, nullptr);

        // A copy changes back to the path and relinks.
        oCTGoPtrImpl<oCGameObject> oOther(&oOwner);
        oOther.SetPath(oSStringRef("scene:Door"));
        oOther.Link(oEGoPtrLinkReason::Link);
        oOther = oPointer;
        GoPtrFuzzCheck(oOther == oPointer);
        oOther.Unlink();
        oPointer.Unlink();
        GoPtrFuzzCheck(oOwner.m_iHeld == 0);
        oPointer.Link(oEGoPtrLinkReason::Link);
    }
    GoPtrFuzzCheck(oOwner.m_iHeld == 0);
    return 0;
}

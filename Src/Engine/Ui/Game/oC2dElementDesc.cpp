/*
 * Keeps a tree of 2D layout elements, reads and writes it, and turns it into a matching tree of UI
 * windows. Sizes, anchors and pivots are stored as fractions, which ComputeRect turns into pixels
 * against the parent or the screen. CreateWindows makes the windows from the top down and Relayout
 * then places them, with m_pWindow tying an element to its window in between; Build drops these
 * ties when done, and BindWindows can make them again by index and name. A parent owns the
 * elements in m_vpChildren, and each child's m_pParent has to agree with that list. Tree visits
 * keep their pending nodes on a heap stack, so deep nesting costs no call stack. Styles and
 * animations are looked up by name in two process-wide managers.
 */
#include "Engine/Ui/Game/oC2dElementDesc.h"

#include "Kernel/Containers/oSContainerElement.h"
#include "Kernel/Math/oCVec2.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Common/Reflection/oEMetaItemFlag.h"
#include "Common/Reflection/oMetaRegistry.h"
#include "Engine/Render/Gl/oCImRenderer.h"
#include "Engine/Render/Gl/oSImDrawState.h"
#include "Engine/Render/Resources/Fonts/oCTextStyle.h"
#include "Engine/Ui/Game/oC2dElementAnim.h"
#include "Engine/UiToolkit/oCUIDeferredRenderWindow.h"
#include "Engine/UiToolkit/oCUILayoutWindow.h"
#include "Engine/UiToolkit/oCUIWindow.h"
#include "Engine/UiToolkit/oCUiEditorControl.h"
#include "Engine/UiToolkit/oUILayouters.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

oCONTAINER_OBJECT_POINTER(oC2dElementDesc);

oMETA_CLASS_DEFINE_ABSTRACT(oI2dElementClass, oI2dElementClass::ClassId, oISerializable, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC2dElementDesc, oC2dElementDesc::ClassId, oISerializable, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC2dElemCoord, oC2dElemCoord::ClassId, oCNullClass, oEMetaRoute::Static)

void oI2dElementClass::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetVersion(1, 0);
}

void oC2dElementDesc::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("2D Layout"));
    // Serialize tests this minor number before each field that came later, so a newly stored field
    // needs a higher Version and its own uVersion test, or older data would be read out of step.
    a_pClass->SetVersion(1, Version);
}

namespace
{
// A null a_pName counts as the empty name, so it matches an unnamed element. Comparing lengths
// first means a mere prefix never matches, and memcmp is not called when both are empty.
bool SameName(const oCString& a_rsName, const char* a_pName)
{
    const std::size_t uLength = a_pName ? std::strlen(a_pName) : 0;
    return a_rsName.Length() == uLength && (uLength == 0 || std::memcmp(a_rsName.GetText(), a_pName, uLength) == 0);
}

// Converting a double outside the int32 range, or a NaN, to an integer is undefined in C++, so
// those cases are settled before the cast. NaN has to be tested first because both range
// comparisons are false for it.
std::int32_t ClampToInt32(double a_dValue)
{
    if (std::isnan(a_dValue))
        return 0;
    if (a_dValue >= double(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (a_dValue <= double(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(a_dValue);
}

// Stored alignment codes of old files: 0 start, 1 centre, 2 end; other codes
// centre.
float PivotFromAlignment(std::uint32_t a_uCode)
{
    switch (a_uCode)
    {
    case 0:
        return 0.0f;
    case 2:
        return 1.0f;
    default:
        return 0.5f;
    }
}

// WidthFromHeight multiplies by this value and HeightFromWidth divides by it, so zero, negative,
// infinite and NaN ratios become 1, which makes the element square.
float SaneAspect(float a_fAspect)
{
    return std::isfinite(a_fAspect) && a_fAspect > 0.0f ? a_fAspect : 1.0f;
}

// What a visit asks of the walk.
enum class oEDescWalk
{
    Descend, // the children next, then the node's leave step
    Skip,    // neither the children nor the leave step
    Stop,    // the walk ends at once
};

// Walks a description tree from a_pTop (included) in pre-order, children in
// order, on a heap stack instead of the call stack: a level may nest its
// elements as deep as its size allows. a_fnEnter(desc) chooses; a_fnLeave
// (desc) follows the children of a node entered with Descend. Children are
// taken by index when reached, so a visit that appends children to a node
// still being walked has them walked too; null children are passed over.
// Answers false when a visit stopped the walk.
template <class TEnter, class TLeave>
bool WalkDescs(oC2dElementDesc* a_pTop, TEnter&& a_fnEnter, TLeave&& a_fnLeave)
{
    // A null top counts as a completed walk, not as a stopped one.
    if (!a_pTop)
        return true;
    struct oSFrame
    {
        oC2dElementDesc* m_pDesc;
        std::uint32_t m_uNext;
    };
    std::vector<oSFrame> vStack;
    const oEDescWalk eTop = a_fnEnter(a_pTop);
    if (eTop == oEDescWalk::Stop)
        return false;
    if (eTop == oEDescWalk::Skip)
        return true;
    vStack.push_back({a_pTop, 0});
    while (!vStack.empty())
    {
        // This reference lives only until the next push_back or pop_back, either of which may
        // invalidate it. The code below therefore copies the element out before popping, and has
        // advanced m_uNext before the visit runs.
        oSFrame& rFrame = vStack.back();
        if (rFrame.m_uNext >= rFrame.m_pDesc->m_vpChildren.Count())
        {
            // The frame is gone before the leave step runs, so the walk does not touch this
            // element again afterwards.
            oC2dElementDesc* pDone = rFrame.m_pDesc;
            vStack.pop_back();
            a_fnLeave(pDone);
            continue;
        }
        oC2dElementDesc* pChild = rFrame.m_pDesc->m_vpChildren[rFrame.m_uNext++];
        if (!pChild)
            continue;
        const oEDescWalk eWalk = a_fnEnter(pChild);
        if (eWalk == oEDescWalk::Stop)
            return false;
        if (eWalk == oEDescWalk::Descend)
            vStack.push_back({pChild, 0});
    }
    return true;
}

void NoLeave(oC2dElementDesc*)
{
}

// Set while a copy clones a tree: the copies made inside it take no children
// of their own, the outermost copy clones the levels one by one.
thread_local bool s_bCloningTree = false;
} // namespace

std::int32_t oElementRound(double a_dValue)
{
    if (std::isnan(a_dValue))
        return 0;
    const double dTrunc = std::trunc(a_dValue);
    return ClampToInt32(a_dValue - dTrunc > 0.5 ? dTrunc + 1.0 : dTrunc);
}

void oC2dElemCoord::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("2d Elem Coord"));
}

// The four values carry no version test, so their order and types are the stored format. The first
// failure ends the chain and leaves the later members as they were.
bool oC2dElemCoord::Serialize(oISerializer& a_rSerializer)
{
    return a_rSerializer.SerializeBool(&m_bFlag, nullptr) && a_rSerializer.SerializeBool(&m_bInScreenHeight, nullptr) &&
           a_rSerializer.SerializeFloat(&m_fX, nullptr) && a_rSerializer.SerializeFloat(&m_fY, nullptr);
}

// Copies the stored settings and the pointer owner, then clones the descendants. The window,
// parent, handler, behaviour objects and loaded state are not carried over, so a copy starts
// detached and has to be loaded and given windows by itself.
oC2dElementDesc::oC2dElementDesc(const oC2dElementDesc& a_rOther)
    : oISerializable(a_rOther), m_sName(a_rOther.m_sName), m_fAnchorX(a_rOther.m_fAnchorX),
      m_fAnchorY(a_rOther.m_fAnchorY), m_bPosFromScreenHeight(a_rOther.m_bPosFromScreenHeight),
      m_fWidth(a_rOther.m_fWidth), m_fHeight(a_rOther.m_fHeight), m_bSizeFromScreen(a_rOther.m_bSizeFromScreen),
      m_bWidthFromHeight(a_rOther.m_bWidthFromHeight), m_fPivotX(a_rOther.m_fPivotX), m_fPivotY(a_rOther.m_fPivotY),
      m_bPivotFromScreenHeight(a_rOther.m_bPivotFromScreenHeight), m_fRotation(a_rOther.m_fRotation),
      m_bVisible(a_rOther.m_bVisible), m_bClipChildren(a_rOther.m_bClipChildren), m_fFadeTime(a_rOther.m_fFadeTime),
      m_sLayerName(a_rOther.m_sLayerName), m_sAnimName(a_rOther.m_sAnimName), m_sStyleName(a_rOther.m_sStyleName),
      m_uClassId(a_rOther.m_uClassId), m_bSpare1(a_rOther.m_bSpare1), m_bSpare2(a_rOther.m_bSpare2),
      m_bSpare3(a_rOther.m_bSpare3), m_pGoPtrOwner(a_rOther.m_pGoPtrOwner)
{
    if (s_bCloningTree)
        return;
    // Level by level on a heap stack: each clone made here copies one
    // element only.
    s_bCloningTree = true;
    // Pairs each source element with its copy, so children are hung under the right new parent
    // whatever order the pairs are taken in. Within one parent the clones are appended in source
    // order.
    std::vector<std::pair<const oC2dElementDesc*, oC2dElementDesc*>> vPending{{&a_rOther, this}};
    while (!vPending.empty())
    {
        const auto [pSource, pCopy] = vPending.back();
        vPending.pop_back();
        for (oC2dElementDesc* pChild : pSource->m_vpChildren)
        {
            if (!pChild)
                continue;
            // Cloning through the child's own metaclass keeps its actual kind. The copy
            // constructor runs again inside this call, and s_bCloningTree makes it return before
            // it would clone the child's descendants a second time.
            auto* pClone = static_cast<oC2dElementDesc*>(
                static_cast<oISerializable*>(pChild->GetMetaClass()->Clone(pChild)));
            // A child that cannot be cloned is left out together with everything below it, because
            // its pair is never queued.
            if (!pClone)
                continue;
            pClone->m_pParent = pCopy;
            pCopy->m_vpChildren.Add(pClone);
            vPending.push_back({pChild, pClone});
        }
    }
    s_bCloningTree = false;
}

// Destroys the descendants and then the behaviour objects, which this element owns. Windows are
// not touched here, so DestroyWindows or ForgetWindows has to deal with them beforehand.
oC2dElementDesc::~oC2dElementDesc()
{
    // The descendants are taken out before each is destroyed, so no
    // destructor reaches below its own element: the stack stays flat however
    // deep the tree.
    std::vector<oC2dElementDesc*> vpPending(m_vpChildren.begin(), m_vpChildren.end());
    m_vpChildren.Clear();
    while (!vpPending.empty())
    {
        oC2dElementDesc* pDesc = vpPending.back();
        vpPending.pop_back();
        if (!pDesc)
            continue;
        // The grandchildren join the pending list before their parent is destroyed. Once its own
        // list is cleared, the parent's destructor finds no children, which prevents both
        // recursion and a double delete.
        vpPending.insert(vpPending.end(), pDesc->m_vpChildren.begin(), pDesc->m_vpChildren.end());
        pDesc->m_vpChildren.Clear();
        oDestroySerializable(pDesc);
    }
    for (oI2dElementClass* pClass : m_vpClasses)
        oDestroySerializable(pClass);
    m_vpClasses.Clear();
}

// Reads or writes through one sequence of calls, so the order of the statements is the stored
// format. Fields are gated by the minor version that introduced them, and the first failure
// returns false, leaving a partly read element.
bool oC2dElementDesc::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    // Writing uses the current Version, so the gates below describe the newest layout; reading
    // uses the version recorded in the stream.
    const std::uint32_t uVersion = bWriting ? Version : s.GetClassVersion(ClassId).m_uMinor;
    if (uVersion >= 5 && (!s.SerializeBool(&m_bSpare1, nullptr) || !s.SerializeBool(&m_bPosFromScreenHeight, nullptr)))
        return false;
    if (!s.SerializeFloat(&m_fAnchorX, nullptr) || !s.SerializeFloat(&m_fAnchorY, nullptr))
        return false;
    if (uVersion >= 5 && !s.SerializeBool(&m_bSizeFromScreen, nullptr))
        return false;
    if (uVersion >= 6 && (!s.SerializeBool(&m_bSpare2, nullptr) || !s.SerializeBool(&m_bWidthFromHeight, nullptr)))
        return false;
    if (!s.SerializeFloat(&m_fWidth, nullptr) || !s.SerializeFloat(&m_fHeight, nullptr))
        return false;
    // Version 0 data holds two extra integers at this point. They are read into a throwaway
    // variable so that the fields after them stay aligned.
    if (!bWriting && uVersion == 0)
    {
        std::uint32_t uDropped = 0;
        if (!s.SerializeUInt32(&uDropped, nullptr) || !s.SerializeUInt32(&uDropped, nullptr))
            return false;
    }
    if (uVersion >= 6)
    {
        if (!s.SerializeBool(&m_bSpare3, nullptr) || !s.SerializeBool(&m_bPivotFromScreenHeight, nullptr) ||
            !s.SerializeFloat(&m_fPivotX, nullptr) || !s.SerializeFloat(&m_fPivotY, nullptr))
            return false;
    }
    else
    {
        // Data older than version 6 has alignment codes in place of a free pivot, and its sizes
        // and positions are taken relative to the parent, so the three screen flags are cleared.
        // Code 2 on the X axis, for example, becomes pivot 1, which puts the right edge on the
        // anchor.
        m_bPivotFromScreenHeight = m_bPosFromScreenHeight = m_bSizeFromScreen = false;
        std::uint32_t uAlignX = 1, uAlignY = 1;
        // The initial 1 means centre, and PivotFromAlignment turns the codes read here into the
        // fractions 0, 0.5 or 1.
        if (!s.SerializeUInt32(&uAlignX, nullptr) || !s.SerializeUInt32(&uAlignY, nullptr))
            return false;
        m_fPivotX = PivotFromAlignment(uAlignX);
        m_fPivotY = PivotFromAlignment(uAlignY);
    }
    if (!s.SerializeString(&m_sName, nullptr))
        return false;
    if (uVersion >= 2 && !s.SerializeBool(&m_bVisible, nullptr))
        return false;
    if (uVersion >= 7 && !s.SerializeBool(&m_bClipChildren, nullptr))
        return false;
    if (uVersion >= 9 && !s.SerializeFloat(&m_fFadeTime, nullptr))
        return false;
    if (uVersion >= 10 && !s.SerializeString(&m_sLayerName, nullptr))
        return false;
    if (uVersion >= 3 && !s.SerializeFloat(&m_fRotation, nullptr))
        return false;
    if (uVersion >= 4 && !s.SerializeUInt32(&m_uClassId, nullptr))
        return false;
    if (!bWriting)
    {
        // Reading replaces the present children, so they are destroyed first; merely clearing the
        // list would leak them, since it holds plain owning pointers.
        for (oC2dElementDesc* pChild : m_vpChildren)
            if (pChild)
            {
                pChild->m_pParent = nullptr;
                oDestroySerializable(pChild);
            }
        m_vpChildren.Clear();
    }
    // The result is kept and tested only after the list has been tidied. Even a failed read thus
    // leaves children that know their parent and no null entries, which the destructor and the
    // tree walks can handle.
    const bool bChildren = oTSerializeOwnedVector(s, m_vpChildren, nullptr);
    if (!bWriting)
    {
        // Only the children read stay; each knows its parent.
        std::uint32_t uKept = 0;
        // Packs the list in place: uKept never passes i, so no unread entry is overwritten. With
        // A, null, B the second slot receives B, uKept ends at 2 and the third slot is cut off.
        for (std::uint32_t i = 0; i < m_vpChildren.Count(); ++i)
            if (m_vpChildren[i])
            {
                m_vpChildren[i]->m_pParent = this;
                m_vpChildren[uKept++] = m_vpChildren[i];
            }
        m_vpChildren.Truncate(uKept);
    }
    if (!bChildren)
        return false;
    // Before version 8 a set m_bSpare2 also implies m_bWidthFromHeight, the flag that ComputeRect
    // consults.
    if (!bWriting && uVersion < 8 && m_bSpare2)
        m_bWidthFromHeight = true;
    if (uVersion >= 11 && !s.SerializeString(&m_sAnimName, nullptr))
        return false;
    if (uVersion >= 12 && !s.SerializeString(&m_sStyleName, nullptr))
        return false;
    return true;
}

// An element with a name is labelled by it; an unnamed one falls back to the base class label.
void oC2dElementDesc::AppendLabel(oCTString<char>& a_rOut) const
{
    if (!m_sName.IsEmpty())
    {
        a_rOut.Append(m_sName);
        return;
    }
    oISerializable::AppendLabel(a_rOut);
}

void oC2dElementDesc::Load()
{
    // Set before the walk test, so the element is marked both when called from outside and when
    // called for one element by the walk.
    m_bLoaded = true;
    // A kind's Load calls this one for its own element: called by the walk
    // below, it does only that; called from outside, it loads every
    // descendant (each through its kind's Load), without recursion.
    if (m_bInTreeWalk)
        return;
    // Children before their parent, as the recursive form had it (a kind
    // may read its children once they are loaded).
    WalkDescs(
        this, [](oC2dElementDesc*) { return oEDescWalk::Descend; },
        [this](oC2dElementDesc* a_pDesc)
        {
            if (a_pDesc != this)
            {
                // The flag tells the nested Load that the walk is already handling the
                // descendants. Without it each element would start a walk of its own subtree, and
                // deep trees would recurse and load elements repeatedly.
                a_pDesc->m_bInTreeWalk = true;
                a_pDesc->Load();
                a_pDesc->m_bInTreeWalk = false;
            }
        });
}

void oC2dElementDesc::Unload()
{
    // Only this element's mark is cleared here; m_bInTreeWalk then separates a call for one
    // element from a call for the whole subtree, as in Load.
    m_bLoaded = false;
    if (m_bInTreeWalk)
        return;
    // Parents before their children, as the recursive form had it for the
    // kinds, which release their own part before they call this one.
    WalkDescs(
        this,
        [this](oC2dElementDesc* a_pDesc)
        {
            if (a_pDesc != this)
            {
                a_pDesc->m_bInTreeWalk = true;
                a_pDesc->Unload();
                a_pDesc->m_bInTreeWalk = false;
            }
            return oEDescWalk::Descend;
        },
        NoLeave);
}

// Places the windows again before the editor is told, so listeners see the new layout. An element
// without a window skips the placement but still sends the notices.
void oC2dElementDesc::OnEdited()
{
    if (m_pWindow)
        Relayout(GetScreenRect());
    oNotifyEditorInspector(this);
    if (oCurrentEditorControl)
        oCurrentEditorControl->NotifyUiChanged();
}

oIMetaClass* oC2dElementDesc::GetStyleClass() const
{
    // Styles have no common reflected base: null takes a style of any class.
    return nullptr;
}

oCUIWindow* oC2dElementDesc::CreateWindow(oCUIWindow* a_pParent)
{
    auto* pWindow = new oCUILayoutWindow();
    pWindow->SetLayouter(&oGetUILayouters().m_oNull);
    if (a_pParent)
        a_pParent->AddChild(pWindow);
    // CreateOwnWindow sets or clears the clip flag again from m_bClipChildren, while the mouse and
    // focus flags stay off unless a kind turns them on.
    pWindow->m_uFlags &= ~(oCUIWindow::FlagClipChildren | oCUIWindow::FlagTakesMouse | oCUIWindow::FlagFocusOnClick);
    pWindow->m_fAngle = m_fRotation;
    return pWindow;
}

// The aspect ratio is width over height and the result is cut, not rounded: height 101 with ratio
// 1.5 gives 151.5 and so 151.
std::int32_t oC2dElementDesc::WidthFromHeight(const oCIntRect&, std::int32_t a_iHeight) const
{
    return ClampToInt32(std::trunc(double(a_iHeight) * double(SaneAspect(GetAspectRatio()))));
}

// The inverse of WidthFromHeight, also cut toward zero: width 100 with ratio 1.5 gives 66.
// SaneAspect keeps the divisor above zero.
std::int32_t oC2dElementDesc::HeightFromWidth(const oCIntRect&, std::int32_t a_iWidth) const
{
    return ClampToInt32(std::trunc(double(a_iWidth) / double(SaneAspect(GetAspectRatio()))));
}

// Gives a rectangle relative to the parent's top left corner; only the parent's size is read. With
// an 800 by 600 parent, width 0.5, height 0.25, anchor and pivot 0.5 and no flags set, the size is
// 400 by 150 and the position is 400 - 200 = 200 and 300 - 75 = 225.
oCIntRect oC2dElementDesc::ComputeRect(const oCIntRect& a_rScreen, const oCIntRect& a_rParent) const
{
    const oCIntRect& rRef = m_bSizeFromScreen ? a_rScreen : a_rParent;
    const double dScreenH = a_rScreen.m_i2Size.m_iY;
    oCIntRect oRect(0, 0, 0, 0);
    std::int32_t& riW = oRect.m_i2Size.m_iX;
    std::int32_t& riH = oRect.m_i2Size.m_iY;
    // A stored size of zero means that the dimension follows from the other one through the aspect
    // ratio. If both are zero the rectangle stays empty.
    if (m_fWidth != 0.0f)
    {
        // With m_bWidthFromHeight the width fraction is taken from the reference height, so the
        // element keeps its proportions when the reference gets wider: 0.5 of an 800 by 600 parent
        // is then 300, not 400.
        const double dBase = m_bWidthFromHeight ? rRef.m_i2Size.m_iY : rRef.m_i2Size.m_iX;
        riW = oElementRound(dBase * double(m_fWidth));
        if (m_fHeight == 0.0f)
            riH = HeightFromWidth(a_rParent, riW);
    }
    if (m_fHeight != 0.0f)
    {
        riH = oElementRound(double(rRef.m_i2Size.m_iY) * double(m_fHeight));
        if (m_fWidth == 0.0f)
            riW = WidthFromHeight(a_rParent, riH);
    }
    // The screen flags use the screen height for both axes, so equal fractions give equal pixel
    // distances horizontally and vertically. The pivot terms need the final size, so this comes
    // after both dimensions are settled.
    const double dAnchorW = m_bPosFromScreenHeight ? dScreenH : a_rParent.m_i2Size.m_iX;
    const double dAnchorH = m_bPosFromScreenHeight ? dScreenH : a_rParent.m_i2Size.m_iY;
    const double dPivotW = m_bPivotFromScreenHeight ? dScreenH : riW;
    const double dPivotH = m_bPivotFromScreenHeight ? dScreenH : riH;
    oRect.m_i2TopLeft.m_iX = oElementRound(double(m_fAnchorX) * dAnchorW - double(m_fPivotX) * dPivotW);
    oRect.m_i2TopLeft.m_iY = oElementRound(double(m_fAnchorY) * dAnchorH - double(m_fPivotY) * dPivotH);
    return oRect;
}

// Turns ComputeRect's parent-relative position into an absolute one. The sum is done in double and
// goes through oElementRound, so extreme positions clamp where an integer sum would overflow.
oCIntRect oC2dElementDesc::PreviewRect(const oCIntRect& a_rScreen, const oCIntRect& a_rParent) const
{
    oCIntRect oRect = ComputeRect(a_rScreen, a_rParent);
    oRect.m_i2TopLeft.m_iX = oElementRound(double(a_rParent.m_i2TopLeft.m_iX) + oRect.m_i2TopLeft.m_iX);
    oRect.m_i2TopLeft.m_iY = oElementRound(double(a_rParent.m_i2TopLeft.m_iY) + oRect.m_i2TopLeft.m_iY);
    return oRect;
}

// Layout coordinates grow downward and preview coordinates upward, hence the negated y.
oCVec3 oC2dElementDesc::PreviewPoint(double a_dX, double a_dY)
{
    return oCVec3(float(a_dX * PreviewScale), float(-a_dY * PreviewScale), 0.0f);
}

// Builds the colour and a transform that turns the preview about the centre of a_rRect. The angle
// is negated because flipping the y axis in PreviewPoint also reverses the sense of rotation.
oSImDrawState oC2dElementDesc::PreviewState(const oCIntRect& a_rRect, const oCColor& a_rColor) const
{
    oSImDrawState oState(oSImDrawState::Default, a_rColor);
    // A stored angle that is not finite would spoil every point drawn.
    const double dAngle = std::isfinite(m_fRotation) ? -double(m_fRotation) : 0.0;
    const oCVec3 v3Centre = PreviewPoint(double(a_rRect.m_i2TopLeft.m_iX) + 0.5 * a_rRect.m_i2Size.m_iX,
                                         double(a_rRect.m_i2TopLeft.m_iY) + 0.5 * a_rRect.m_i2Size.m_iY);
    const float fCos = float(std::cos(dAngle));
    const float fSin = float(std::sin(dAngle));
    oCMatrix4& m4 = oState.m_m4Transform;
    m4.SetIdentity();
    m4.SetRow(0, oCVec3(fCos, fSin, 0.0f));
    m4.SetRow(1, oCVec3(-fSin, fCos, 0.0f));
    // The matrix turns about the origin, so the translation is the centre minus the turned centre,
    // which leaves the centre fixed. For centre (2, 1) and a quarter turn with cosine 0 and sine
    // 1, the turned centre is (-1, 2) and the translation is (3, -1).
    m4.SetTranslationPart(oCVec3(v3Centre.m_fX - (v3Centre.m_fX * fCos - v3Centre.m_fY * fSin),
                                 v3Centre.m_fY - (v3Centre.m_fX * fSin + v3Centre.m_fY * fCos), 0.0f));
    return oState;
}

// Takes a rectangle in layout pixels. a_fV0 belongs to its top edge and a_fV1 to its bottom edge,
// so the corner table has to follow the y flip made by PreviewPoint.
void oC2dElementDesc::DrawPreviewQuad(oCImRenderer& a_rDrawer, const oSImDrawState& a_rState, oCTexture* a_pTexture,
                                      double a_dX, double a_dY, double a_dWidth, double a_dHeight, float a_fU0,
                                      float a_fV0, float a_fU1, float a_fV1)
{
    const oCVec3 v3A = PreviewPoint(a_dX, a_dY);
    const oCVec3 v3B = PreviewPoint(a_dX + a_dWidth, a_dY + a_dHeight);
    // Because y is flipped, v2Min has the larger y for a positive height; the names match the
    // order of the arguments, not their values.
    const oCVec2 v2Min(v3A.m_fX, v3A.m_fY);
    const oCVec2 v2Max(v3B.m_fX, v3B.m_fY);
    // Corners (a.x, b.y), (b.x, b.y), (b.x, a.y), (a.x, a.y): a is the top
    // left on the screen, b the bottom right.
    const float afUv[8] = {a_fU0, a_fV1, a_fU1, a_fV1, a_fU1, a_fV0, a_fU0, a_fV0};
    oCTexture* const pTexture = a_pTexture;
    a_rDrawer.DrawTexturedRect2dUv(&v2Min, &v2Max, &pTexture, afUv, &a_rState);
}

// The base element has no picture of its own, so it draws nothing.
void oC2dElementDesc::DrawPreview(const oCIntRect&, const oCIntRect&, float, oCImRenderer&, float) const {}

void oC2dElementDesc::ApplyRect(const oCIntRect& a_rScreen)
{
    if (!m_pWindow)
        return;
    oCIntRect oParent = a_rScreen;
    // The reference is the window's actual parent, so its size must already be up to date. A
    // window without a parent is laid out against the screen.
    if (const oCUIWindow* pParent = m_pWindow->GetParent())
        oParent = oCIntRect(pParent->m_iX, pParent->m_iY, pParent->m_iWidth, pParent->m_iHeight);
    const oCIntRect oRect = ComputeRect(a_rScreen, oParent);
    m_pWindow->SetPosition(oRect.m_i2TopLeft.m_iX, oRect.m_i2TopLeft.m_iY);
    m_pWindow->SetSize(oRect.m_i2Size.m_iX, oRect.m_i2Size.m_iY);
    m_pWindow->m_fAngle = m_fRotation;
}

// Each element's own steps are in CreateOwnWindow and FinishOwnWindow; this method decides the
// order and the parent windows. Nothing is placed yet, so Relayout has to follow.
void oC2dElementDesc::CreateWindows(oCUIWindow* a_pParent)
{
    // Each element's window goes under its parent element's container; the
    // behaviour and the animation come after the children's windows.
    WalkDescs(
        this,
        [this, a_pParent](oC2dElementDesc* a_pDesc)
        {
            oCUIWindow* pParent = a_pDesc == this      ? a_pParent
                                  : a_pDesc->m_pParent ? a_pDesc->m_pParent->GetContainerWindow()
                                                       : nullptr;
            // The top element may be created without a parent window, but a descendant may not:
            // without a container it is skipped along with its subtree and its finishing step.
            if (a_pDesc != this && !pParent)
                return oEDescWalk::Skip;
            return a_pDesc->CreateOwnWindow(pParent) ? oEDescWalk::Descend : oEDescWalk::Skip;
        },
        [](oC2dElementDesc* a_pDesc) { a_pDesc->FinishOwnWindow(); });
}

// Makes the window and applies the stored settings that do not depend on the layout. False means
// that no window was made, and the walk then passes over the children too.
bool oC2dElementDesc::CreateOwnWindow(oCUIWindow* a_pParent)
{
    oCUIWindow* pWindow = CreateWindow(a_pParent);
    if (!pWindow)
        return false;
    pWindow->SetAutoSize(false);
    // Stored before any child is visited, because the children ask this element for its container
    // window.
    m_pWindow = pWindow;
    pWindow->SetName(m_sName.GetText());
    pWindow->SetVisible(m_bVisible, true);
    if (m_bClipChildren)
        pWindow->m_uFlags |= oCUIWindow::FlagClipChildren;
    else
        pWindow->m_uFlags &= ~oCUIWindow::FlagClipChildren;
    pWindow->SetFadeDuration(m_fFadeTime);
    // The layer is searched by name from the root of the window tree, so it may lie outside this
    // element's branch but must already exist. If none is found the window simply stays unbound.
    if (!m_sLayerName.IsEmpty() && a_pParent)
    {
        oCUIWindow* pTop = a_pParent->GetRoot();
        if (oCUIDeferredRenderWindow* pLayer = pTop->FindTypedDescendant<oCUIDeferredRenderWindow>(m_sLayerName.GetText()))
            pWindow->BindRenderView(pLayer);
    }
    return true;
}

// Creates the behaviour object named by m_uClassId and looks up the fade animation. Running after
// the children lets a behaviour's Attach find their windows already made.
void oC2dElementDesc::FinishOwnWindow()
{
    if (m_uClassId != 0)
    {
        // Only a concrete element class gives behaviour; any other class
        // carrying the identifier creates nothing.
        oIMetaClass* pClass = oFindMetaClassById(m_uClassId);
        if (pClass && !pClass->HasFlag(oEMetaItemFlag::Abstract) &&
            oIsBaseMetaClassOf(pClass, oI2dElementClass::GetStaticMetaClass()) && oIsCreatableSerializableClass(pClass))
        {
            auto* pInstance = static_cast<oI2dElementClass*>(oCreateSerializable(pClass));
            if (pInstance)
            {
                // A behaviour that accepts the element is kept and owned by m_vpClasses; one that
                // refuses is destroyed at once.
                if (pInstance->Attach(this))
                    m_vpClasses.Add(pInstance);
                else
                    oDestroySerializable(pInstance);
            }
        }
    }
    if (!m_sAnimName.IsEmpty() && m_pWindow)
        m_pWindow->SetFadeAnimation(oC2dElementAnimMgr::Get().FindAnim(m_sAnimName));
}

// Makes and places a complete window tree and returns its root, or null if no window was made. Any
// windows still tied to this element are first marked for later deletion.
oCUIWindow* oC2dElementDesc::Build(oCUIWindow* a_pParent, const oCIntRect& a_rScreen)
{
    if (m_pWindow)
        DestroyWindows(true);
    CreateWindows(a_pParent);
    Relayout(a_rScreen);
    // The root has to be taken before ForgetWindows clears m_pWindow. From then on this
    // description no longer refers to the windows it made, so a later Build makes a new set and
    // does not delete these.
    oCUIWindow* pRoot = m_pWindow;
    ForgetWindows();
    return pRoot;
}

void oC2dElementDesc::DetachClasses()
{
    for (oI2dElementClass* pClass : m_vpClasses)
        pClass->Detach();
}

// The top is always entered, even without a window, so that its children are reached; any other
// element without a window is passed over together with its subtree.
void oC2dElementDesc::DestroyWindows(bool a_bDeferred)
{
    // Children first (those with windows), then the element: behaviours
    // detached, the window deleted.
    WalkDescs(
        this,
        [this](oC2dElementDesc* a_pDesc)
        { return a_pDesc == this || a_pDesc->m_pWindow ? oEDescWalk::Descend : oEDescWalk::Skip; },
        [a_bDeferred](oC2dElementDesc* a_pDesc)
        {
            a_pDesc->DetachClasses();
            if (!a_pDesc->m_pWindow)
                return;
            oCUIWindow* pWindow = a_pDesc->m_pWindow;
            // The member is cleared before the deletion call, so the element no longer points to
            // the window while it is being deleted or after it is queued.
            a_pDesc->m_pWindow = nullptr;
            if (a_bDeferred)
                pWindow->DeleteLater();
            else
                pWindow->CloseAndDelete();
        });
}

// Ties an existing window tree, such as one returned by Build, to this description again. On
// failure the elements matched so far keep their windows, and ForgetWindows clears them.
bool oC2dElementDesc::BindWindows(oCUIWindow* a_pWindow)
{
    // Each element takes the window of its index among its parent's
    // container's children; a name or count that differs fails the bind.
    std::vector<std::pair<oC2dElementDesc*, oCUIWindow*>> vPending{{this, a_pWindow}};
    while (!vPending.empty())
    {
        const auto [pDesc, pWindow] = vPending.back();
        vPending.pop_back();
        if (!pWindow || !SameName(pDesc->m_sName, pWindow->GetName().GetText()))
            return false;
        pDesc->m_pWindow = pWindow;
        oCUIWindow* pContainer = pDesc->GetContainerWindow();
        // An element without a container has no place for child windows, so its branch ends here
        // and its children stay unbound.
        if (!pContainer)
            continue;
        std::uint32_t uIndex = 0;
        for (oCUIWindow* pChildWindow : pContainer->GetChildren())
        {
            if (uIndex >= pDesc->m_vpChildren.Count())
                return false;
            vPending.push_back({pDesc->m_vpChildren[uIndex], pChildWindow});
            ++uIndex;
        }
    }
    return true;
}

// Drops the ties without deleting any window.
void oC2dElementDesc::ForgetWindows()
{
    WalkDescs(
        this,
        [](oC2dElementDesc* a_pDesc)
        {
            a_pDesc->m_pWindow = nullptr;
            return oEDescWalk::Descend;
        },
        NoLeave);
}

void oC2dElementDesc::Relayout(const oCIntRect& a_rScreen)
{
    // Parents are placed before their children (a child's place is relative
    // to its parent's window); a behaviour refreshes after its children.
    WalkDescs(
        this,
        [&a_rScreen](oC2dElementDesc* a_pDesc)
        {
            a_pDesc->ApplyRect(a_rScreen);
            return oEDescWalk::Descend;
        },
        [](oC2dElementDesc* a_pDesc) { a_pDesc->RefreshClass(); });
}

void oC2dElementDesc::RefreshClass()
{
    if (oI2dElementClass* pClass = GetElementClass())
        pClass->Refresh();
}

// Looks at direct children only and returns the first match, so among siblings of the same name
// the earlier one wins.
oC2dElementDesc* oC2dElementDesc::FindChild(const char* a_pName) const
{
    for (oC2dElementDesc* pChild : m_vpChildren)
        if (SameName(pChild->m_sName, a_pName))
            return pChild;
    return nullptr;
}

// Searches below this element and never tests its own name. If the first child X contains a
// "Title" and the second child is itself named "Title", the second child is returned, because this
// element's children are compared before X is entered.
oC2dElementDesc* oC2dElementDesc::FindByName(const char* a_pName) const
{
    // Each element's own children are compared before any grandchild.
    oC2dElementDesc* pFound = nullptr;
    WalkDescs(
        const_cast<oC2dElementDesc*>(this),
        [&pFound, a_pName](oC2dElementDesc* a_pDesc)
        {
            pFound = a_pDesc->FindChild(a_pName);
            return pFound ? oEDescWalk::Stop : oEDescWalk::Descend;
        },
        NoLeave);
    return pFound;
}

void oC2dElementDesc::AttachHandler(const oSElementHandler& a_rHandler, const char* a_pName, bool a_bRecurse)
{
    // Searching, an element of another name passes the search to its
    // children. The named element (or this one, without a name) takes the
    // handler unless it has one; with a_bRecurse so does every element below
    // it, down to the first that has one. Pre-order, children in order.
    struct oSPending
    {
        oC2dElementDesc* m_pDesc;
        bool m_bSearching;
    };
    // A null or empty name starts with the search already over, so this element is the first to
    // take the handler.
    std::vector<oSPending> vPending{{this, a_pName && *a_pName}};
    while (!vPending.empty())
    {
        const oSPending oAt = vPending.back();
        vPending.pop_back();
        oC2dElementDesc* pDesc = oAt.m_pDesc;
        // Once an element matches, its children are queued with searching off and their names no
        // longer matter. Other branches stay in search mode, so a second element of the same name
        // elsewhere is reached too.
        const bool bPassOn = oAt.m_bSearching && !SameName(pDesc->m_sName, a_pName);
        if (!bPassOn)
        {
            // An existing handler is kept and also shields everything below it, since the children
            // are not queued.
            if (pDesc->m_oHandler.IsSet())
                continue;
            pDesc->m_oHandler = a_rHandler;
            if (!a_bRecurse)
                continue;
        }
        // The stack hands back the last entry first, so pushing the children from last to first
        // makes them come out in list order.
        for (std::uint32_t i = pDesc->m_vpChildren.Count(); i-- > 0;)
            if (oC2dElementDesc* pChild = pDesc->m_vpChildren[i])
                vPending.push_back({pChild, bPassOn});
    }
}

void oC2dElementDesc::ReportClick(float a_fX, float a_fY)
{
    if (m_oHandler.IsSet())
        m_oHandler.m_pfnCall(m_oHandler.m_pObject, this, a_fX, a_fY);
}

// The whole subtree shares one owner, which is why elements added later are given their parent's.
void oC2dElementDesc::SetGoPtrOwner(oIGoPtrOwner* a_pOwner)
{
    WalkDescs(
        this,
        [a_pOwner](oC2dElementDesc* a_pDesc)
        {
            a_pDesc->m_pGoPtrOwner = a_pOwner;
            return oEDescWalk::Descend;
        },
        NoLeave);
}

// An element without a style name has no style. Otherwise GetStyleClass limits which styles may
// match, and a null class accepts any.
oI2dElementStyle* oC2dElementDesc::GetStyle() const
{
    if (m_sStyleName.IsEmpty())
        return nullptr;
    return oC2dElementStyleMgr::Get().FindStyle(GetStyleClass(), m_sStyleName);
}

std::uint32_t oC2dElementDesc::CountDescendants() const
{
    std::uint32_t uCount = 0;
    WalkDescs(
        const_cast<oC2dElementDesc*>(this),
        [&uCount](oC2dElementDesc*)
        {
            ++uCount;
            return oEDescWalk::Descend;
        },
        NoLeave);
    // The walk counts the starting element as well, so it is taken off again; a leaf gives 0.
    return uCount - 1;
}

// Counts levels below this element: a leaf gives 0 and an element with only childless children
// gives 1. uDepth goes up on entering and down on leaving, which balances because every visit
// answers Descend.
std::uint32_t oC2dElementDesc::GetNestingDepth() const
{
    std::uint32_t uDepth = 0, uDeepest = 0;
    WalkDescs(
        const_cast<oC2dElementDesc*>(this),
        [&uDepth, &uDeepest](oC2dElementDesc*)
        {
            uDeepest = std::max(uDeepest, uDepth);
            ++uDepth;
            return oEDescWalk::Descend;
        },
        [&uDepth](oC2dElementDesc*) { --uDepth; });
    return uDeepest;
}

// The answer 0 stands for the first child, for an element without a parent and for one missing
// from its parent's list, so it does not prove that a parent exists.
std::uint32_t oC2dElementDesc::GetIndexInParent() const
{
    if (!m_pParent)
        return 0;
    std::uint32_t uIndex = 0;
    return m_pParent->m_vpChildren.Find(const_cast<oC2dElementDesc*>(this), &uIndex) ? uIndex : 0;
}

// Gives the row in a fully expanded tree list, with the topmost element at row 0. Each step up
// adds one for the element, one for every earlier sibling and the descendants of those siblings.
// If A has two children and B follows it, B is at 1 + 1 + 2 = 4.
std::uint32_t oC2dElementDesc::GetTreeRow() const
{
    std::uint32_t uRow = 0;
    for (const oC2dElementDesc* pDesc = this; pDesc->m_pParent; pDesc = pDesc->m_pParent)
    {
        const std::uint32_t uIndex = pDesc->GetIndexInParent();
        uRow += uIndex + 1;
        for (std::uint32_t i = 0; i < uIndex; ++i)
            uRow += pDesc->m_pParent->m_vpChildren[i]->CountDescendants();
    }
    return uRow;
}

// The root window's rectangle serves as the screen. An element without a window has none to offer
// and returns a default rectangle.
oCIntRect oC2dElementDesc::GetScreenRect() const
{
    if (!m_pWindow)
        return oCIntRect();
    const oCUIWindow* pRoot = m_pWindow->GetRoot();
    return oCIntRect(pRoot->m_iX, pRoot->m_iY, pRoot->m_iWidth, pRoot->m_iHeight);
}

void oC2dElementDesc::OnPlacementChanged()
{
    if (m_pWindow)
        Relayout(GetScreenRect());
}

// Copies a child with its whole subtree and returns the copy, or null if a_pChild is not a direct
// child. The copy takes the original's index, so it stands just before it.
oC2dElementDesc* oC2dElementDesc::DuplicateChild(oC2dElementDesc* a_pChild)
{
    std::uint32_t uIndex = 0;
    if (!a_pChild || !m_vpChildren.Find(a_pChild, &uIndex))
        return nullptr;
    auto* pClone = static_cast<oC2dElementDesc*>(static_cast<oISerializable*>(a_pChild->GetMetaClass()->Clone(a_pChild)));
    if (!pClone)
        return nullptr;
    m_vpChildren.Insert(uIndex, pClone);
    pClone->m_pParent = this;
    // The owner is set before Load, so that loading already finds the tree's owner in every copied
    // element.
    pClone->SetGoPtrOwner(m_pGoPtrOwner);
    pClone->Load();
    return pClone;
}

// Refuses an element that is not a direct child, so nothing foreign is destroyed. On success
// a_pChild and its subtree are gone and the pointer must not be used again.
bool oC2dElementDesc::DeleteChild(oC2dElementDesc* a_pChild)
{
    if (!a_pChild || !m_vpChildren.Remove(a_pChild))
        return false;
    // Unloading is done while the object and its children are still intact, so each kind can
    // release its own part before destruction.
    a_pChild->Unload();
    a_pChild->m_pParent = nullptr;
    oDestroySerializable(a_pChild);
    return true;
}

// Accepts this element class or a kind derived from it, provided it is concrete and can be
// created; the cast below relies on that test. The new child goes to the end of the list.
oC2dElementDesc* oC2dElementDesc::AddNewChild(oIMetaClass* a_pClass)
{
    if (!a_pClass || a_pClass->HasFlag(oEMetaItemFlag::Abstract) || !oIsCreatableSerializableClass(a_pClass) ||
        (a_pClass != GetStaticMetaClass() && !oIsBaseMetaClassOf(a_pClass, GetStaticMetaClass())))
        return nullptr;
    auto* pChild = static_cast<oC2dElementDesc*>(oCreateSerializable(a_pClass));
    if (!pChild)
        return nullptr;
    pChild->m_pParent = this;
    // Its pointers ask the tree's owner, as those of a duplicate do.
    pChild->SetGoPtrOwner(m_pGoPtrOwner);
    pChild->Load();
    m_vpChildren.Add(pChild);
    return pChild;
}

bool oC2dElementDesc::MoveChildBefore(oC2dElementDesc* a_pChild, oC2dElementDesc* a_pOther)
{
    std::uint32_t uChild = 0, uOther = 0;
    if (!a_pChild || !a_pOther || !m_vpChildren.Find(a_pChild, &uChild) || !m_vpChildren.Find(a_pOther, &uOther))
        return false;
    m_vpChildren.RemoveAt(uChild);
    m_vpChildren.Insert(uOther, a_pChild);
    return true;
}

// Order is defined only between two different children of the same parent. In any other case the
// answer is false and a_rbBefore keeps its old value, so callers must test the result first.
bool oC2dElementDesc::IsBefore(const oC2dElementDesc* a_pOther, bool& a_rbBefore) const
{
    if (!a_pOther || a_pOther == this || !a_pOther->m_pParent || a_pOther->m_pParent != m_pParent)
        return false;
    a_rbBefore = GetIndexInParent() < a_pOther->GetIndexInParent();
    return true;
}

// Takes ownership of a_pDesc but does not remove it from a former parent, so it must not be in
// another list, or both parents would destroy it. Unlike AddNewChild it does not load the element.
void oC2dElementDesc::AppendChild(oC2dElementDesc* a_pDesc)
{
    if (!a_pDesc)
        return;
    m_vpChildren.Add(a_pDesc);
    a_pDesc->m_pParent = this;
    a_pDesc->SetGoPtrOwner(m_pGoPtrOwner);
}

// Moves an element with its subtree to the end of this element's list. It leaves the old list
// before joining the new one, so a move within the same parent just puts it last.
void oC2dElementDesc::Reparent(oC2dElementDesc* a_pDesc)
{
    if (!CanReparent(this, a_pDesc))
        return;
    a_pDesc->m_pParent->m_vpChildren.Remove(a_pDesc);
    m_vpChildren.Add(a_pDesc);
    a_pDesc->m_pParent = this;
}

// Climbs from the target to the root and refuses if a_pDesc is met, since hanging an element under
// itself or its own descendant would close a loop and cut it off from the tree. An element without
// a parent cannot be moved either, which lets Reparent use m_pParent unchecked.
bool oC2dElementDesc::CanReparent(const oC2dElementDesc* a_pTarget, const oC2dElementDesc* a_pDesc)
{
    if (!a_pTarget || !a_pDesc || !a_pDesc->m_pParent)
        return false;
    for (const oC2dElementDesc* p = a_pTarget; p; p = p->m_pParent)
        if (p == a_pDesc)
            return false;
    return true;
}

oC2dElementStyleMgr& oC2dElementStyleMgr::Get()
{
    // Created on the first call and shared from then on; C++ makes the first construction of a
    // local static happen once even with several threads.
    static oC2dElementStyleMgr s_oManager;
    return s_oManager;
}

// The first style with the right name and a fitting class wins, so list order decides between
// duplicates. A style fits if its class is a_pClass or derives from it.
oI2dElementStyle* oC2dElementStyleMgr::FindStyle(oIMetaClass* a_pClass, const oCString& a_rsName) const
{
    for (oI2dElementStyle* pStyle : m_vpStyles)
    {
        oIMetaClass* pClass = pStyle->GetMetaClass();
        if ((!a_pClass || pClass == a_pClass || oIsBaseMetaClassOf(pClass, a_pClass)) && SameName(pStyle->m_sName, a_rsName.GetText()))
            return pStyle;
    }
    return nullptr;
}

oC2dElementAnimMgr& oC2dElementAnimMgr::Get()
{
    static oC2dElementAnimMgr s_oManager;
    return s_oManager;
}

// Returns the first animation of that name, or null. FinishOwnWindow hands the result straight to
// the window, so an unknown name passes null on.
oC2dElementAnim* oC2dElementAnimMgr::FindAnim(const oCString& a_rsName) const
{
    for (oC2dElementAnim* pAnim : m_vpAnims)
        if (SameName(pAnim->m_sName, a_rsName.GetText()))
            return pAnim;
    return nullptr;
}

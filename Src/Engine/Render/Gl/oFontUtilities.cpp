/*
 * Gathers helpers around fonts, icon textures, scene nodes and settings check boxes. Icon requests
 * go through a per-record cache, which copies the record's image, recolours the copy once per kind
 * and hands out the kept texture until the image changes. Check boxes carry the address of a bool
 * as user data: the change handler writes the box's state to it, and the refresh walk brings the
 * value back to the box. Both tree walks use their own stack in place of recursion.
 */
#include "Engine/Render/Gl/oFontUtilities.h"

#include "Common/Reflection/oCIconMetaItemUserData.h"
#include "Engine/Input/oSInputAction.h"
#include "Engine/Scene/oI3dGraphNode.h"
#include "Engine/Scene/oI3dObject.h"
#include "Engine/UiToolkit/oCUICheckBox.h"
#include "Engine/UiToolkit/oCUILabel.h"

#include "Engine/Render/Gl/oTextLayout.h"
#include "Engine/Render/Resources/Fonts/oCFont.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"

#include <map>
#include <string>

void oGetFontRef(const char* a_pName, oCTResourcePtr<oCFont>& a_rOut)
{
    a_rOut.Release();
    if (a_pName == nullptr || a_pName[0] == 0)
        return;
    const std::string sName(a_pName);
    // Only the first backslash splits the name: "Ui\Big\A.fnt" gives category "Ui" and path
    // "Big\A.fnt". Without one the category is empty and the whole name is the path.
    const size_t uSlash = sName.find('\\');
    const std::string sCategory = uSlash == std::string::npos ? std::string() : sName.substr(0, uSlash);
    const std::string sPath = uSlash == std::string::npos ? sName : sName.substr(uSlash + 1);
    const oCResourceRef oKey(oSStringRef(sCategory), oSStringRef(sPath), oCFont::GetStaticMetaClass());
    oCTResourcePtr<oIResource> pHolder;
    oCResourceRef::Resolve(oKey, oCFont::GetStaticMetaClass(), pHolder, nullptr);
    // The cast relies on the look-up above having asked for the font class; the local holder keeps
    // the resource until the caller's holder has taken it.
    a_rOut.Assign(static_cast<oCFont*>(pHolder.Get()));
}

namespace oFontUtilitiesDetail
{
uint32_t ToPixels(float a_f)
{
    // Written as a negated comparison so that NaN also ends here. Converting a float outside the
    // range of uint32_t is undefined, hence the limit of 2^32 below; 12.9 gives 12.
    if (!(a_f > 0.0f))
        return 0;
    return a_f >= 4294967296.0f ? UINT32_MAX : uint32_t(a_f);
}
} // namespace oFontUtilitiesDetail

void oMeasureTextPixels(const oCFont& a_rFont, const char* a_pText, float a_fScale, uint32_t& a_ruWidth,
                        uint32_t& a_ruHeight)
{
    const oCVec2 v2Size = oMeasureText(a_rFont, a_fScale, a_pText, -1, nullptr, nullptr);
    a_ruWidth = oFontUtilitiesDetail::ToPixels(v2Size.m_fX);
    a_ruHeight = oFontUtilitiesDetail::ToPixels(v2Size.m_fY);
}

void oGreyIconPixels(uint8_t* a_pPixels, uint32_t a_uPixelCount)
{
    for (uint32_t i = 0; i < a_uPixelCount; ++i)
    {
        uint8_t* p = a_pPixels + size_t(i) * 4;
        // The weights add up to 85, so greys keep their value and white stays 255; pure red gives
        // 18 * 255 / 85 = 54. The sum is at most 21675, far from overflowing.
        const uint8_t u8Grey = uint8_t((18u * p[0] + 61u * p[1] + 6u * p[2]) / 85u);
        p[0] = p[1] = p[2] = u8Grey;
    }
}

void oTintIconPixels(uint8_t* a_pPixels, uint32_t a_uPixelCount, const oCColor& a_cColor)
{
    auto Channel = [](float a_f) {
        const float f = a_f * 255.0f;
        // The clamp comes before the cast, as an out-of-range conversion would be undefined. NaN
        // fails the first comparison and gives 0; 0.5 becomes 127.5 and then 127.
        return uint8_t(f > 0.0f ? (f < 255.0f ? f : 255.0f) : 0.0f);
    };
    const uint8_t au8[3] = {Channel(a_cColor.m_fR), Channel(a_cColor.m_fG), Channel(a_cColor.m_fB)};
    for (uint32_t i = 0; i < a_uPixelCount; ++i)
    {
        uint8_t* p = a_pPixels + size_t(i) * 4;
        p[0] = au8[0];
        p[1] = au8[1];
        p[2] = au8[2];
    }
}

void oMakeIconTexture(const oCTexture* a_pImage, const oCColor* a_pTint, oCTResourcePtr<oCTexture>& a_rOut)
{
    a_rOut.Release();
    if (a_pImage == nullptr || a_pImage->GetWidth() <= 0 || a_pImage->GetHeight() <= 0)
        return;
    const uint32_t uWidth = uint32_t(a_pImage->GetWidth());
    const uint32_t uHeight = uint32_t(a_pImage->GetHeight());
    oCreateRuntimeTexture(a_rOut, uWidth, uHeight, nullptr);
    oCTexture* pIcon = a_rOut.Get();
    // The pixels are copied into the new texture first, so the recolouring below never touches the
    // source image.
    if (pIcon == nullptr || !a_pImage->CopyPixelsTo(pIcon))
    {
        a_rOut.Release();
        return;
    }
    pIcon->Lock();
    // The size is computed in 64 bits: 40000 x 40000 pixels need 6400000000 bytes, which would
    // wrap in 32 bits and let a short buffer pass.
    if (pIcon->m_pLockedData != nullptr && uint64_t(pIcon->m_uLockedDataSize) >= uint64_t(uWidth) * uHeight * 4)
    {
        if (a_pTint != nullptr)
            oTintIconPixels(pIcon->m_pLockedData, uWidth * uHeight, *a_pTint);
        else
            oGreyIconPixels(pIcon->m_pLockedData, uWidth * uHeight);
        // Must be set before the unlock, which is where the changed pixels are uploaded.
        pIcon->m_uDirtyFlags |= oTEXTURE_DIRTY_PIXELS;
    }
    pIcon->Unlock();
}

void oDetachSceneNodeTree(oI3dGraphNode* a_pNode)
{
    if (a_pNode == nullptr)
        return;
    // Each entry: a node and the next of its children to enter.
    struct oSDetachStep
    {
        oI3dGraphNode* m_pNode;
        oI3dGraphNode* m_pNextChild;
    };
    // Runs once per node, on the way down. The links are reset before the first child is read, and
    // a node without children gets the end marker, so the loop goes straight to its objects.
    const auto Enter = [](oI3dGraphNode* a_pEntered)
    {
        a_pEntered->ResetGraphLinks();
        a_pEntered->m_uFlags = uint8_t(a_pEntered->m_uFlags & ~oI3dGraphNode::FlagDirty);
        return oSDetachStep{a_pEntered, a_pEntered->GetChildren().GetCount() ? a_pEntered->GetChildren().GetFirst()
                                                                                 : oListEnd<oI3dGraphNode>()};
    };
    oCTVector<oSDetachStep> vStack;
    vStack.Add(Enter(a_pNode));
    while (!vStack.IsEmpty())
    {
        oSDetachStep& rTop = vStack[vStack.Count() - 1];
        oI3dGraphNode* pNode = rTop.m_pNode;
        if (rTop.m_pNextChild != oListEnd<oI3dGraphNode>())
        {
            oI3dGraphNode* pChild = rTop.m_pNextChild;
            // The position is advanced before the push, because adding to the vector may move its
            // storage and leave rTop dangling.
            rTop.m_pNextChild = pChild->GetNext();
            vStack.Add(Enter(pChild)); // rTop is not used after this
            continue;
        }
        for (oI3dObject* pObject : pNode->GetObjects())
        {
            pObject->m_bWantedVisible = false;
            // Without bounds the box is inverted, its corners at opposite float limits, so that it
            // encloses nothing.
            if (pObject->m_bNoBounds)
                pObject->m_b3WorldBounds = oCBox3(oCVec3(3.4028235e38f, 3.4028235e38f, 3.4028235e38f),
                                                  oCVec3(-3.4028235e38f, -3.4028235e38f, -3.4028235e38f));
            else
                pObject->m_b3WorldBounds.Transform(pObject->m_b3LocalBounds, pNode->GetWorldTransform());
        }
        // A node is popped only after all its descendants, so its objects are handled after
        // theirs.
        vStack.RemoveAt(vStack.Count() - 1);
    }
}

void oDetachAndUnregisterSceneNodeTree(oI3dGraphNode* a_pNode)
{
    oDetachSceneNodeTree(a_pNode);
    if (a_pNode == nullptr)
        return;
    // Only the root's index and queued flag are written here; the walk above does not set them for
    // the descendants.
    a_pNode->m_iPendingIndex = -1;
    a_pNode->m_bQueued = false;
}

oCUICheckBox* oCreateSettingsCheckBox(oCUIWindow* a_pParent, const char* a_pLabel, const oSCallback& a_rChanged)
{
    oCUICheckBox* pBox = new oCUICheckBox;
    if (a_pParent != nullptr)
        a_pParent->AddChild(pBox);
    if (a_pLabel != nullptr && a_pLabel[0] != 0)
        pBox->SetText(a_pLabel);
    pBox->SetState(0);
    // Only the width is raised; the height passed back is the minimum the box already has.
    pBox->SetMinSize(210, pBox->m_iMinHeight);
    pBox->ApplyContentSize();
    pBox->SetInsets(10, 0, 0, 0);
    pBox->GetLabel()->UpdateContentSize();
    // Attached last, so nothing done to the box during the setup above can reach the caller's
    // handler.
    pBox->m_oChangeDelegate = a_rChanged;
    return pBox;
}

intptr_t oStoreCheckBoxBool(void*, void* a_pEvent)
{
    const oSUIMouseEvent* pEvent = static_cast<const oSUIMouseEvent*>(a_pEvent);
    oCUIWindow* pWindow = pEvent ? pEvent->m_pWindow : nullptr;
    // The class is checked before the cast, since the event may name another kind of window. Any
    // state other than 1 stores false.
    if (pWindow != nullptr && pWindow->GetClassId() == oCUICheckBox::kuClassId && pWindow->m_pUserData != nullptr)
        *static_cast<bool*>(pWindow->m_pUserData) = static_cast<oCUICheckBox*>(pWindow)->GetState() == 1;
    return 0;
}

oCUICheckBox* oCreateBoolCheckBox(void* a_pUser, oCUIWindow* a_pParent, const char* a_pLabel, bool* a_pbValue)
{
    oSCallback oChanged;
    oChanged.Set(a_pUser, &oStoreCheckBoxBool);
    oCUICheckBox* pBox = oCreateSettingsCheckBox(a_pParent, a_pLabel, oChanged);
    // The box keeps the address, not the value, so the bool must outlive the box's events and
    // refreshes. The box starts unchecked whatever the bool holds; oRefreshBoolCheckBoxes brings
    // the two together.
    pBox->m_pUserData = a_pbValue;
    return pBox;
}

oCUICheckBox* oCreateBoolCheckBoxWithShortcut(void* a_pUser, oCUIWindow* a_pParent, const char* a_pLabel,
                                              bool* a_pbValue, const oSInputAction* a_pAction)
{
    if (a_pAction == nullptr)
        return oCreateBoolCheckBox(a_pUser, a_pParent, a_pLabel, a_pbValue);
    // The keys are appended in place: "Grid" with keys described as "G" becomes "Grid (G)". A null
    // label counts as empty, leaving just the part in brackets.
    oCString sLabel(a_pLabel != nullptr ? a_pLabel : "");
    sLabel.AppendCStr(" (");
    a_pAction->DescribeKeys(sLabel);
    sLabel.AppendChar(')');
    return oCreateBoolCheckBox(a_pUser, a_pParent, sLabel.GetText(), a_pbValue);
}

void oRefreshBoolCheckBoxes(oCUIWindow* a_pRoot)
{
    if (a_pRoot == nullptr)
        return;
    oCTVector<oCUIWindow*> vpPending;
    vpPending.Add(a_pRoot);
    while (!vpPending.IsEmpty())
    {
        oCUIWindow* pWindow = vpPending[vpPending.Count() - 1];
        vpPending.RemoveAt(vpPending.Count() - 1);
        if (pWindow->GetClassId() == oCUICheckBox::kuClassId)
        {
            // A check box's own box and label are not visited.
            if (pWindow->m_pUserData != nullptr)
                static_cast<oCUICheckBox*>(pWindow)->SetState(*static_cast<const bool*>(pWindow->m_pUserData) ? 1 : 0);
            continue;
        }
        for (oCUIWindow* pChild : pWindow->GetChildren())
            vpPending.Add(pChild);
    }
}

namespace oFontUtilitiesDetail
{
// The variants made for one record, and the image they were made from.
struct IconVariants
{
    // Used only to compare addresses, to notice that the record has changed its image; it holds no
    // reference.
    const oCRefCountObject* m_pImage = nullptr;
    // Indexed by kind - 1: grey, black, red.
    oCTResourcePtr<oCTexture> m_apVariants[3];
};

// Never destroyed: rendering's stop empties it while the texture library
// still lives; records live as long as their types.
std::map<const oCIconMetaItemUserData*, IconVariants>& IconCache()
{
    static auto* s_pCache = new std::map<const oCIconMetaItemUserData*, IconVariants>;
    return *s_pCache;
}
} // namespace oFontUtilitiesDetail

void oGetEditorIconTexture(oCIconMetaItemUserData& a_rIcon, uint32_t a_uKind, oCTResourcePtr<oCTexture>& a_rOut)
{
    a_rOut.Release();
    oCTResourcePtr<oCTexture> pHeldImage;
    GetIconTexture(a_rIcon, pHeldImage);
    oCTexture* pImage = pHeldImage.Get(); // the record keeps it beyond this call
    if (pImage == nullptr)
        return;
    if (a_uKind < 1 || a_uKind > 3)
    {
        a_rOut.Assign(pImage);
        return;
    }
    // The first request for a record creates an empty entry, whose null image differs from the
    // real one and is filled in below.
    oFontUtilitiesDetail::IconVariants& rVariants = oFontUtilitiesDetail::IconCache()[&a_rIcon];
    if (rVariants.m_pImage != pImage)
    {
        // The record took another image: the old variants show the old one.
        for (oCTResourcePtr<oCTexture>& rpVariant : rVariants.m_apVariants)
            rpVariant.Release();
        rVariants.m_pImage = pImage;
    }
    // A reference into the cache, so the texture made below is stored there directly. If making it
    // fails the slot stays empty, the caller gets an empty holder and the next request tries
    // again.
    oCTResourcePtr<oCTexture>& rpVariant = rVariants.m_apVariants[a_uKind - 1];
    if (!rpVariant)
    {
        const oCColor cBlack(0.0f, 0.0f, 0.0f, 1.0f), cRed(1.0f, 0.0f, 0.0f, 1.0f);
        oMakeIconTexture(pImage, a_uKind == 1 ? nullptr : a_uKind == 2 ? &cBlack : &cRed, rpVariant);
    }
    a_rOut.Assign(rpVariant.Get());
}

void oReleaseEditorIconTextures()
{
    // Clearing the map destroys its holders, which drops the cache's references to the variants.
    oFontUtilitiesDetail::IconCache().clear();
    oReleaseIconTextures();
}

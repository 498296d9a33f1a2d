#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCIntRect.h"
#include "Kernel/Text/oCTString.h"

#include <cstdint>

class oC2dElementAnim;
class oC2dElementDesc;
class oCColor;
class oCImRenderer;
class oCTexture;
class oCVec3;
struct oSImDrawState;
class oI2dElementStyle;
class oIGoPtrOwner;
class oCUIWindow;

// Behaviour attached to a built element: created from the description's
// class identifier when its windows are built. Attach may refuse the
// description; Refresh follows each relayout; Detach comes when the
// description's windows are destroyed, after which the instance must not
// touch the windows it found.
class oI2dElementClass : public oISerializable
{
    oMETA_CLASS_DECLARE(oI2dElementClass);

public:
    static constexpr std::uint32_t ClassId = 0x079FA7CD;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    virtual bool Attach(oC2dElementDesc* a_pDesc) = 0;
    virtual void Refresh() {}
    virtual void Detach() {}
};

// A click reported by a button: the description and the click position as
// fractions of the button's width and height.
struct oSElementHandler
{
    void* m_pObject = nullptr;
    void (*m_pfnCall)(void* a_pObject, oC2dElementDesc* a_pDesc, float a_fX, float a_fY) = nullptr;
    bool IsSet() const { return m_pfnCall != nullptr; }
    bool operator==(const oSElementHandler&) const = default;
};

// A point of an element part: x and y as fractions of the reference width
// and height, or both of the screen height.
struct oC2dElemCoord
{
    oMETA_CLASS_DECLARE(oC2dElemCoord);

    static constexpr std::uint32_t ClassId = 0xBC5825;
    // Label "2d Elem Coord"; the coordinate stores itself.
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool m_bFlag = false;
    bool m_bInScreenHeight = false;
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    bool Serialize(oISerializer& a_rSerializer);
};

// Whole pixels: truncate toward zero, one more when the rest exceeds a half
// (2.5 gives 2, 2.51 gives 3, -2.6 gives -2). Values beyond 32 bits clamp to
// the int32 range; not a number gives 0.
std::int32_t oElementRound(double a_dValue);

// A screen element as a UI level stores it: placement and size rules
// relative to its parent and to the screen, visibility, clipping, fade,
// rotation, the names of its style, animation and render layer, the class
// of its behaviour, and its children. It builds toolkit windows and can
// rebuild, relayout, find or destroy them; it never draws. A level may nest
// elements as deep as its size allows: every walk of the tree (load, unload,
// windows, relayout, searches, copies, destruction) keeps its path on the
// heap, not on the call stack.
class oC2dElementDesc : public oISerializable
{
    oMETA_CLASS_DECLARE(oC2dElementDesc);

public:
    static constexpr std::uint32_t ClassId = 0x078946CD;
    static constexpr std::uint32_t Version = 12;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oC2dElementDesc() = default;
    // Copies the stored members and clones the children; no window, handler
    // or behaviour is shared.
    oC2dElementDesc(const oC2dElementDesc& a_rOther);
    oC2dElementDesc& operator=(const oC2dElementDesc&) = delete;
    ~oC2dElementDesc() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    void AppendLabel(oCTString<char>& a_rOut) const override;

    virtual void Load();
    virtual void Unload();
    // Width over height for derived sizes; finite and above 0 (others count as 1).
    virtual float GetAspectRatio() const { return 1.0f; }
    virtual void OnEdited();
    virtual oIMetaClass* GetStyleClass() const;
    virtual oCUIWindow* CreateWindow(oCUIWindow* a_pParent);
    virtual oCUIWindow* GetContainerWindow() const { return m_pWindow; }
    virtual std::int32_t WidthFromHeight(const oCIntRect& a_rParent, std::int32_t a_iHeight) const;
    virtual std::int32_t HeightFromWidth(const oCIntRect& a_rParent, std::int32_t a_iWidth) const;
    virtual void ApplyRect(const oCIntRect& a_rScreen);
    virtual oI2dElementStyle* GetLocalStyle() { return nullptr; }
    // The editor's preview of this element into an immediate 3D draw list:
    // a_rScreen is the screen, a_rParent the parent's rectangle on it; the
    // element's own rectangle there (PreviewRect) is drawn at PreviewScale
    // world units per pixel with the vertical axis flipped, turned by
    // -m_fRotation about its centre (PreviewState). The two floats are not
    // used. The base draws nothing; children are not drawn.
    virtual void DrawPreview(const oCIntRect& a_rScreen, const oCIntRect& a_rParent, float a_fUnused,
                             oCImRenderer& a_rDrawer, float a_fUnused2) const;
    // Nothing, in the base and in every kind.
    virtual void DrawPreviewExtra(const oCIntRect& /*a_rScreen*/, const oCIntRect& /*a_rParent*/, float /*a_fUnused*/,
                                  oCImRenderer& /*a_rDrawer*/, float /*a_fUnused2*/) const
    {
    }

    // The rectangle relative to the parent.
    oCIntRect ComputeRect(const oCIntRect& a_rScreen, const oCIntRect& a_rParent) const;

    // World units per screen pixel of the editor's preview.
    static constexpr float PreviewScale = 0.02f;
    // The element's rectangle on the screen: ComputeRect moved by the
    // parent's top left.
    oCIntRect PreviewRect(const oCIntRect& a_rScreen, const oCIntRect& a_rParent) const;
    // A screen pixel position in the preview's world: (x, -y) x PreviewScale.
    static oCVec3 PreviewPoint(double a_dX, double a_dY);
    // The draw state of a preview in a_rRect (screen pixels): the colour, and
    // the transform that turns by -m_fRotation (radians) about the
    // rectangle's centre in the world.
    oSImDrawState PreviewState(const oCIntRect& a_rRect, const oCColor& a_rColor) const;
    // A textured quad over the pixel rectangle (x, y, width, height) showing
    // the texture's [u0, u1] x [v0, v1] (v from the picture's top).
    static void DrawPreviewQuad(oCImRenderer& a_rDrawer, const oSImDrawState& a_rState, oCTexture* a_pTexture,
                                double a_dX, double a_dY, double a_dWidth, double a_dHeight, float a_fU0, float a_fV0,
                                float a_fU1, float a_fV1);

    // A new window tree that the caller owns; the description keeps no link.
    oCUIWindow* Build(oCUIWindow* a_pParent, const oCIntRect& a_rScreen);
    // Creates and links the windows of the whole tree.
    void CreateWindows(oCUIWindow* a_pParent);
    // Destroys the linked windows (deferred: through the desktop's pending
    // deletes) and detaches the behaviours.
    void DestroyWindows(bool a_bDeferred);
    bool BindWindows(oCUIWindow* a_pWindow);
    void ForgetWindows();
    void Relayout(const oCIntRect& a_rScreen);
    void RefreshClass();

    oC2dElementDesc* FindChild(const char* a_pName) const;
    oC2dElementDesc* FindByName(const char* a_pName) const;
    void AttachHandler(const oSElementHandler& a_rHandler, const char* a_pName, bool a_bRecurse);
    void SetGoPtrOwner(oIGoPtrOwner* a_pOwner);
    oI2dElementStyle* GetStyle() const;
    std::uint32_t CountDescendants() const;
    // The levels below the element on its deepest branch (0 without
    // children).
    std::uint32_t GetNestingDepth() const;
    // The deepest screen the game shows: a UI level nested deeper is refused
    // when it loads (its descriptions still load and go, without recursion).
    static constexpr std::uint32_t MaxShownDepth = 1000;
    // Row in the pre-order listing of the whole tree (the root is row 0).
    std::uint32_t GetTreeRow() const;
    std::uint32_t GetIndexInParent() const;

    void SetPivotY(float a_f) { m_fPivotY = a_f; OnPlacementChanged(); }
    void SetPivotX(float a_f) { m_fPivotX = a_f; OnPlacementChanged(); }
    void SetHeight(float a_f) { m_fHeight = a_f; OnPlacementChanged(); }
    void SetWidth(float a_f) { m_fWidth = a_f; OnPlacementChanged(); }
    void SetAnchorY(float a_f) { m_fAnchorY = a_f; OnPlacementChanged(); }
    void SetAnchorX(float a_f) { m_fAnchorX = a_f; OnPlacementChanged(); }
    void SetRotation(float a_f) { m_fRotation = a_f; OnPlacementChanged(); }

    // Editing; an argument that must be a direct child and is not is refused
    // (null or false, nothing changed).
    oC2dElementDesc* DuplicateChild(oC2dElementDesc* a_pChild);
    bool DeleteChild(oC2dElementDesc* a_pChild);
    oC2dElementDesc* AddNewChild(oIMetaClass* a_pClass);
    bool MoveChildBefore(oC2dElementDesc* a_pChild, oC2dElementDesc* a_pOther);
    bool IsBefore(const oC2dElementDesc* a_pOther, bool& a_rbBefore) const;
    void AppendChild(oC2dElementDesc* a_pDesc);
    void Reparent(oC2dElementDesc* a_pDesc);
    static bool CanReparent(const oC2dElementDesc* a_pTarget, const oC2dElementDesc* a_pDesc);

    oC2dElementDesc* GetParent() const { return m_pParent; }
    oCUIWindow* GetWindow() const { return m_pWindow; }
    const oCTVector<oC2dElementDesc*>& GetChildren() const { return m_vpChildren; }
    const oSElementHandler& GetHandler() const { return m_oHandler; }
    oI2dElementClass* GetElementClass() const { return m_vpClasses.IsEmpty() ? nullptr : m_vpClasses.Last(); }
    std::uint32_t GetElementClassCount() const { return m_vpClasses.Count(); }
    bool IsLoaded() const { return m_bLoaded; }
    oIGoPtrOwner* GetGoPtrOwner() const { return m_pGoPtrOwner; }
    // The click of a built button: calls the handler when there is one.
    void ReportClick(float a_fX, float a_fY);

    // Stored.
    oCTVector<oC2dElementDesc*> m_vpChildren;
    oCString m_sName;
    float m_fAnchorX = 0.5f;
    float m_fAnchorY = 0.5f;
    bool m_bPosFromScreenHeight = false;
    float m_fWidth = 1.0f;
    float m_fHeight = 1.0f;
    bool m_bSizeFromScreen = false;
    bool m_bWidthFromHeight = false;
    float m_fPivotX = 0.5f;
    float m_fPivotY = 0.5f;
    bool m_bPivotFromScreenHeight = false;
    float m_fRotation = 0.0f;
    bool m_bVisible = true;
    bool m_bClipChildren = false;
    float m_fFadeTime = 0.0f;
    oCString m_sLayerName;
    oCString m_sAnimName;
    oCString m_sStyleName;
    std::uint32_t m_uClassId = 0;
    bool m_bSpare1 = false;
    bool m_bSpare2 = false;
    bool m_bSpare3 = false;

protected:
    // The screen rectangle: the linked window's desktop root, else empty.
    oCIntRect GetScreenRect() const;
    void OnPlacementChanged();

private:
    void DetachClasses();
    // One element's part of CreateWindows: its window under the parent (false
    // when none is made: its children get none either), then, after the
    // children's windows, its behaviour and animation.
    bool CreateOwnWindow(oCUIWindow* a_pParent);
    void FinishOwnWindow();

    oC2dElementDesc* m_pParent = nullptr;
    oCUIWindow* m_pWindow = nullptr;
    oSElementHandler m_oHandler;
    // Every behaviour the description created, newest last: handlers they
    // attached still point to them, so they live as long as the description.
    oCTVector<oI2dElementClass*> m_vpClasses;
    bool m_bLoaded = false;
    oIGoPtrOwner* m_pGoPtrOwner = nullptr;
    // Set while a tree-wide Load or Unload calls this element's own: the base
    // part then leaves the children to the walk.
    bool m_bInTreeWalk = false;
};

// The registered element styles, in registration order.
class oC2dElementStyleMgr
{
public:
    static oC2dElementStyleMgr& Get();
    void Add(oI2dElementStyle* a_pStyle) { m_vpStyles.Add(a_pStyle); }
    void Remove(oI2dElementStyle* a_pStyle) { m_vpStyles.Remove(a_pStyle); }
    // The first style of the class (or a derived one) with exactly the name.
    oI2dElementStyle* FindStyle(oIMetaClass* a_pClass, const oCString& a_rsName) const;
    const oCTVector<oI2dElementStyle*>& GetStyles() const { return m_vpStyles; }

private:
    oCTVector<oI2dElementStyle*> m_vpStyles;
};

// The registered element animations, in registration order.
class oC2dElementAnimMgr
{
public:
    static oC2dElementAnimMgr& Get();
    void Add(oC2dElementAnim* a_pAnim) { m_vpAnims.Add(a_pAnim); }
    void Remove(oC2dElementAnim* a_pAnim) { m_vpAnims.Remove(a_pAnim); }
    oC2dElementAnim* FindAnim(const oCString& a_rsName) const;
    const oCTVector<oC2dElementAnim*>& GetAnims() const { return m_vpAnims; }

private:
    oCTVector<oC2dElementAnim*> m_vpAnims;
};

#pragma once

#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/World/GameObjects/Pointers/oIGoPtrOwner.h"
#include "Engine/World/GameObjects/oIGameAtom.h"

#include <cstdint>

class oCGameObject;
class oCGameScene;
class oCVec3;
class oIDebugDrawer;
class oIEngineGame;
struct oSDebugDrawContext;
struct oSGoTransformListener;

// A game atom attached to one game object: it receives the object's
// life-cycle passes, may ask for per-frame updates and is drawn by the
// object's debug drawing. The object registers its components after its
// members, starts and stops them in attach order and unregisters them last
// to first.
//
// The pointers a component holds are answered by its owner object (nothing
// without one); the component is not told when they link.
//
// The second tiny node is the component's link in its owner's update list
// (all-ones while it is in none). The scene word and the scene are copied
// from the owner at the owner's GameRegister and cleared when the owner
// unregisters the component.
class oCGoComponent : public oIGameAtom, public oIGoPtrOwner, public oCTTinyNode<oCGoComponent>
{
    oMETA_CLASS_DECLARE(oCGoComponent);

public:
    static constexpr std::uint32_t ClassId = 3845428;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // The atom's block; files of versions 1 and 2 then hold a settings
    // reference, read and dropped. Nothing more from version 3 on or with
    // the object-data option off.
    bool Serialize(oISerializer& a_rSerializer) override;
    bool FixupClassName(oSClassRenameContext& a_rContext) override;
    // a_rOut becomes (is assigned, not appended) the name, or the class's
    // label when the name is empty.
    void AppendLabel(oCTString<char>& a_rOut) const override;

    const oCTVector<oCGameObject*>& GetScopeRoot(const oSStringRef& a_rScope) override;
    oCGameObject* FindGo(const oSStringRef& a_rName, const oSStringRef& a_rScope) override;
    void ListContexts(oIGoPtrOwnerContextLister& a_rLister) override;

    virtual void DebugDraw(oIDebugDrawer& /*a_rDrawer*/, const oSDebugDrawContext& /*a_rOptions*/) {}
    // The owner moved by a_rDelta.
    virtual void Translate(const oCVec3& /*a_rDelta*/) {}

    const oCString& GetName() const { return m_sName; }
    void SetName(const oCString& a_rsName) { m_sName = a_rsName; }
    oCGameObject* GetOwnerObject() const { return m_pOwnerObject; }
    // Ends with the component: its owner's walks over its components pass
    // a destroyed one over, and do not take one built in its storage for it.
    const oCLifeAnchor& GetLife() const { return m_oLife; }
    void SetOwnerObject(oCGameObject* a_pOwner) { m_pOwnerObject = a_pOwner; }
    oIEngineGame* GetSceneWord() const { return m_pSceneWord; }
    oCGameScene* GetScene() const { return m_pScene; }
    void SetContext(oIEngineGame* a_pSceneWord, oCGameScene* a_pScene)
    {
        m_pSceneWord = a_pSceneWord;
        m_pScene = a_pScene;
    }
    bool IsInUpdateList() const { return oCTTinyNode<oCGoComponent>::IsTinyLinked(); }
    // After a change that its owner must see again from the start: when the
    // owner belongs to a level, the owner unregisters and registers again,
    // then the level's change listeners are told that its objects changed
    // (event 1). Nothing without an owner in a level. False when the
    // owner's unregistration or registration destroyed the owner (this
    // component may have gone with it; the level is not told): touch
    // neither after it.
    [[nodiscard]] bool ReRegisterOwner();
    // Enters (a_bAdd) or removes two listeners of this component in its
    // owner: a_rTransform among the transform listeners, a_rMove among the
    // move listeners. Nothing without an owner.
    void SetOwnerListeners(const oSGoTransformListener& a_rTransform, const oSGoTransformListener& a_rMove,
                           bool a_bAdd);

private:
    oCString m_sName;
    oIEngineGame* m_pSceneWord = nullptr;
    oCGameScene* m_pScene = nullptr;
    oCGameObject* m_pOwnerObject = nullptr;
    oCLifeAnchor m_oLife;
};

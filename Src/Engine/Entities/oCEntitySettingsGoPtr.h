#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oSContainerElement.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"
#include "Engine/World/GameObjects/Pointers/oIGoPtrOwnerRelay.h"
#include "Engine/World/GameObjects/oSCheckReport.h"

#include <cstdint>

class oCEntitySettings;
class oCEntitySettingsGo;

// A reference to an entity template kept in a settings game object (class
// 0xDCF36CC, "Pointer to entity settings GO"): templates keep their models
// this way. Its pointer asks the relay target (the owner of the template
// holding the reference) to find the game object.
//
// Stored form: the pointer's path, nothing else. A copy forwards to the same
// relay target and takes the path, unlinked.
class oCEntitySettingsGoPtr : public oISerializable, public oCGoPtrOwnerRelay
{
    oMETA_CLASS_DECLARE(oCEntitySettingsGoPtr);

public:
    static constexpr std::uint32_t ClassId = 0xDCF36CC;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntitySettingsGoPtr();
    // A pointer whose path SetFromGo makes from the object.
    explicit oCEntitySettingsGoPtr(const oCGameObject* a_pObject);
    oCEntitySettingsGoPtr(const oCEntitySettingsGoPtr& a_rOther);
    oCEntitySettingsGoPtr& operator=(const oCEntitySettingsGoPtr&) = delete;
    // Unlinks the pointer (its owner is told).
    ~oCEntitySettingsGoPtr() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    // The name part of the path (the whole path without a colon); replaces
    // the text.
    void AppendLabel(oCTString<char>& a_rOut) const override;

    // Marks the pointer tried and, without a target, looks its path up
    // through the relay. True when a settings game object is the target
    // then.
    bool Resolve();
    // A tried pointer outside the "level:" scope looks its path up again and
    // swaps in another object it finds (the owner hears the unlink, then
    // the link). True exactly when the target changed.
    bool Refresh();
    // Drops the target (the owner is told) and marks the pointer unlinked.
    void Unresolve() { m_oPointer.Unlink(); }
    // At level 0: the scene-scope note, then the empty-or-missing note under
    // "<label> Entity settings", naming a_pObject.
    void CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport, const oSStringRef& a_rLabel,
                   oCGameObject* a_pObject) const;

    // The path is the object's name after a prefix: the name of its level
    // in the scene's list of loaded levels and a colon, or the default
    // prefix (oIGoPtr::GetDefaultPrefix) when the level has no name there;
    // the pointer is unlinked first.
    void SetFromGo(const oCGameObject* a_pObject);
    // Unlinks (the owner is told) and empties the path.
    void Clear();
    // Both linked to the same target (never before they are resolved).
    bool operator==(const oCEntitySettingsGoPtr& a_rOther) const;
    void SetPath(const oSStringRef& a_rPath) { m_oPointer.SetPath(a_rPath); }
    // The relay target becomes the object's pointer part (none for null).
    void SetOwnerGo(oCGameObject* a_pObject);

    // The linked settings game object, or null (a target of another class
    // counts as none).
    oCEntitySettingsGo* GetSettingsGo() const;
    // Its template, or null.
    oCEntitySettings* GetSettings() const;
    bool IsLinked() const { return GetSettingsGo() != nullptr; }
    // The path names something (not empty, not a scope alone).
    bool IsSet() const { return m_oPointer.IsSet(); }
    const oIGoPtr& GetPointer() const { return m_oPointer; }

private:
    oCTGoPtrImpl<oCEntitySettingsGo> m_oPointer;
};

oCONTAINER_OBJECT_POINTER(oCEntitySettingsGoPtr);

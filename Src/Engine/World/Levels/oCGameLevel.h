#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oCTNodeList.h"
#include "Kernel/Containers/oCTReentrantList.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Text/oCTString.h"

#include <cstdint>

class oCGameLevelIdentifier;
class oCGameLevelLinks;
class oCGameObject;
class oCGameScene;
class oCGameStream;
class oCGoGraph;
class oCMemoryBinaryStream;
class oIEngineGame;
class oIWriteBinaryStream;
struct oSCheckReport;

// What level listeners are told.
enum class oELevelEvent : std::uint32_t
{
    Loaded = 0,
    ObjectsDestroyed = 1,
    ObjectAdded = 4,
    ObjectRemoved = 5,
    ObjectRenamed = 6,
};

// A set of game objects loaded, registered in a game scene and dropped as
// one. The level owns its objects, its owned objects and its game-object
// graph and destroys them; it stamps itself and its owner (the game) on its
// objects. Address-bound: scenes link levels in their list through the node.
class oCGameLevel : public oISerializable, public oCTNodeListNode<oCGameLevel, 0>
{
    oMETA_CLASS_DECLARE(oCGameLevel);

public:
    static constexpr std::uint32_t ClassId = 5776;

    struct oSListener
    {
        using oFnNotify = void (*)(void* a_pUser, oCGameLevel* a_pLevel, oELevelEvent a_eEvent);
        void* m_pUser = nullptr;
        oFnNotify m_pfnNotify = nullptr;
        bool operator==(const oSListener&) const = default;
    };
    struct oSLoadedListener
    {
        using oFnNotify = void (*)(void* a_pUser, oCGameLevel* a_pLevel, bool a_bLoaded);
        void* m_pUser = nullptr;
        oFnNotify m_pfnNotify = nullptr;
        bool operator==(const oSLoadedListener&) const = default;
    };

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // An empty level with an empty graph.
    oCGameLevel();
    oCGameLevel(const oCGameLevel&) = delete;
    oCGameLevel& operator=(const oCGameLevel&) = delete;
    // DestroyObjects, then the graph.
    ~oCGameLevel() override;

    // The objects (owned), the graph (owned; from class version 1.2 on), the
    // owned objects (from 1.4 on); 1.5 data holds one more vector, read and
    // dropped. Reading first destroys the current graph.
    bool Serialize(oISerializer& a_rSerializer) override;
    // No class-name fix-up.
    bool FixupClassName(oSClassRenameContext&) override { return false; }

    // After a read: drops empty object entries, forgets graph nodes whose
    // object is not one of the level's, stamps the level on every object and
    // tells the listeners (event Loaded).
    void OnLoaded();
    void CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport);

    // The first object whose name equals the text byte for byte; null for an
    // empty text.
    oCGameObject* FindGoByName(const oCString& a_rsName) const;
    oCGameObject* FindObjectByClassHash(std::uint32_t a_uClassId) const;
    // Takes the object over (stamps owner and level), appends it, adds it to
    // the scene when the level is registered in one, event ObjectAdded. An
    // object put back while its removal from this level runs is removed
    // first (it comes in last). The
    // scene registers and starts the object, which may destroy this level:
    // then nothing more is done (a caller that goes on guards GetLife()).
    void AddObject(oCGameObject* a_pObject);
    // Gives the object back to the caller: the scene removes it when the
    // level is registered, level and owner cleared, event ObjectRemoved.
    void RemoveObject(oCGameObject* a_pObject);
    // RemoveObject for each, one ObjectRemoved event at the end (none with
    // a_bNotify false). The stops the scene calls may remove, destroy or put
    // back any object of the list (the leaving one too), or destroy the
    // level: one that went or left meanwhile is not removed again (one put
    // back stays), and the removal ends with the level.
    void RemoveObjects(const oCTVector<oCGameObject*>& a_rvpObjects, bool a_bNotify = true);
    // Removes and destroys every object that carries the transient mark.
    void DestroyTransientObjects();
    // Destroys every object and owned object, empties the graph, clears the
    // scene pointer; event ObjectsDestroyed.
    void DestroyObjects();
    void SetOwner(oIEngineGame* a_pOwner);
    oIEngineGame* GetOwner() const { return m_pOwner; }
    void SetLoaded(bool a_bLoaded);
    bool IsLoaded() const { return m_bLoaded; }

    void AddOwnedObject(oISerializable* a_pObject);
    // Gives the object back without destroying it; false when not owned.
    bool RemoveOwnedObject(oISerializable* a_pObject);
    oISerializable* FindOwnedObjectOfClass(oIMetaClass* a_pClass) const;

    // The stream path of the level-manager record that holds this level;
    // empty when none does.
    void GetStreamPath(oCString& a_rsOut) const;
    // Appends that path without ".level.ot" (its last nine characters);
    // nothing for a path of nine characters or fewer.
    void AppendLevelName(oCString& a_rsOut) const;
    static void AppendLevelName(const oCString& a_rsPath, oCString& a_rsOut);

    // Gives the object the name. When another object has it: false unless
    // a_bMakeUnique, which then counts up the name's trailing number (or
    // appends "_1") until it is free: Box -> Box_1, Box09 -> Box10, 007 -> 008.
    bool RenameObject(oCGameObject* a_pObject, const oCString& a_rsName, bool a_bMakeUnique);

    void AddListener(const oSListener& a_rListener) { m_lListeners.Add(a_rListener); }
    // Calls every listener with the event, in the order added. As with the
    // loaded listeners below, a listener may add and remove listeners and
    // destroy listening objects or the level.
    void NotifyListeners(oELevelEvent a_eEvent) { Notify(a_eEvent); }
    void RemoveListener(const oSListener& a_rListener) { m_lListeners.Remove(a_rListener); }
    // Told each SetLoaded, in the order added. A listener may add and remove
    // listeners and destroy listening objects (which remove themselves) or
    // the level: one removed before it is reached is not told, one added is
    // first told at the next change, and a destroyed level tells no one more.
    void AddLoadedListener(const oSLoadedListener& a_rListener) { m_lLoadedListeners.Add(a_rListener); }
    void RemoveLoadedListener(const oSLoadedListener& a_rListener) { m_lLoadedListeners.Remove(a_rListener); }

    // --- Level files --------------------------------------------------------
    // Each read first reports a progress step and fails when the callback
    // answers 2. Identifier and links may be null (not wanted). A failed read
    // leaves the level empty.
    // Text loader, whatever the extension.
    bool ReadLevelFromFile(const oCString& a_rsPath, oCGameLevelIdentifier* a_pIdentifier, oCGameLevelLinks* a_pLinks);
    // Binary loader on a binary object file (SaveLevelBinary's form).
    bool ReadLevelFromBinaryFile(const oCString& a_rsPath, oCGameLevelIdentifier* a_pIdentifier,
                                 oCGameLevelLinks* a_pLinks);
    // Binary loader on a stream holding the word 16 then a binary object file.
    bool ReadLevelFromMemory(oCMemoryBinaryStream& a_rStream, oCGameLevelIdentifier* a_pIdentifier,
                             oCGameLevelLinks* a_pLinks);
    // From the stream's binary copy, else from its source path, else an
    // empty success.
    bool ReadLevelFromStream(oCGameStream& a_rStream, oCGameLevelIdentifier* a_pIdentifier, oCGameLevelLinks* a_pLinks);
    bool SaveLevelText(const oCString& a_rsPath, std::uint32_t a_uFlags, oCGameLevelIdentifier* a_pIdentifier,
                       oCGameLevelLinks* a_pLinks);
    bool SaveLevelBinary(const oCString& a_rsPath, std::uint32_t a_uFlags, oCGameLevelIdentifier* a_pIdentifier,
                         oCGameLevelLinks* a_pLinks);
    // The word 16, then a binary object file of the level file.
    bool SaveLevelToStream(oIWriteBinaryStream& a_rStream, std::uint32_t a_uFlags,
                           oCGameLevelIdentifier* a_pIdentifier, oCGameLevelLinks* a_pLinks);

    const oCTVector<oCGameObject*>& GetObjects() const { return m_vpObjects; }
    const oCTVector<oISerializable*>& GetOwnedObjects() const { return m_vpOwnedObjects; }
    oCGoGraph* GetGraph() const { return m_pGraph; }
    oCGameScene* GetScene() const { return m_pScene; }
    void SetScene(oCGameScene* a_pScene) { m_pScene = a_pScene; }
    // The game object the level is embedded in (a prefab's), or null; not
    // owned.
    oCGameObject* GetOwningObject() const { return m_pOwningObject; }
    void SetOwningObject(oCGameObject* a_pObject) { m_pOwningObject = a_pObject; }
    // The level's life, for code that calls into the level (or the scene
    // it is registered in) and must learn whether a call ended it.
    const oCLifeAnchor& GetLife() const { return m_oLife; }

private:
    void Notify(oELevelEvent a_eEvent);
    bool IsNameTaken(const oCString& a_rsName, const oCGameObject* a_pExcept) const;

    oCGoGraph* m_pGraph = nullptr;
    oCTVector<oISerializable*> m_vpOwnedObjects;
    oCTReentrantList<oSListener> m_lListeners;
    oCTReentrantList<oSLoadedListener> m_lLoadedListeners;
    oIEngineGame* m_pOwner = nullptr;
    oCGameScene* m_pScene = nullptr;
    oCGameObject* m_pOwningObject = nullptr;
    bool m_bLoaded = false;
    oCTVector<oCGameObject*> m_vpObjects;
    // DestroyObjects and AddObject call out and go on after.
    oCLifeAnchor m_oLife;
};

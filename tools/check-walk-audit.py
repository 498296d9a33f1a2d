#!/usr/bin/env python3
"""Holds the walk audit table against the code.

Every row of the table under "## Walks" in
Src/Kernel/Containers/WalkAudit.md names a
function, what a handler it calls may change, and the way the function keeps
safe. This check fails when a named function no longer exists in its file,
or when its body no longer uses the way the row names (the tool's name or its
walk call does not appear in the body), or when a row names no known way.
A body may reach a way through a thin wrapper listed in WRAPPERS; the row
holds then only while the wrapper's own definition still stands on the way.

    python3 tools/check-walk-audit.py --root .
    python3 tools/check-walk-audit.py --self-test

The self-test runs the check on a small table and source of its own and
fails unless each way of breaking a row is caught.
"""

import argparse
import re
import sys
import tempfile
from pathlib import Path

TABLE = "Src/Kernel/Containers/WalkAudit.md"

# The ways, and what a function body using each must contain.
WAYS = {
    "oCTReentrantList": re.compile(r"\.ForEach\s*\(|\boCTReentrantList\b"),
    "oCLifeGuard": re.compile(r"\boCLifeGuard\b(?!Array)"),
    "oCLifeGuardArray": re.compile(r"\boCLifeGuardArray\b"),
    "oWalkLinkedElements": re.compile(r"\boWalkLinkedElements\s*\("),
    # oCallAll is the same pass with an end (the ways table says so).
    "oCallAllReentrant": re.compile(r"\boCallAll(?:Reentrant)?\s*\("),
    "oWalkLifeGuarded": re.compile(r"\boWalkLifeGuarded\s*[(<]"),
    "oCUIWindowWalk": re.compile(r"\boCUIWindowWalk\b"),
    "oCUIWindowHold": re.compile(r"\boCUIWindowHold\b"),
    "CKServiceLife::SWalk": re.compile(r"\bSWalk\b"),
    "GfxGuardedWalk": re.compile(r"\bGfxGuardedWalk\s*\("),
    "IKBaseGroup::WalkHooks": re.compile(r"\bWalkHooks\s*\("),
    "IKBaseGroup::WalkChildren": re.compile(r"\bWalkChildren\s*\("),
    "KWalkContacts": re.compile(r"\bKWalkContacts\s*\("),
    "KWalkBeaconSets": re.compile(r"\bKWalkBeaconSets\s*\("),
}

# Thin wrappers over a way, by the way they stand for: a body in one of the
# listed files that calls the wrapper counts as using the way, as long as the
# wrapper's own file still builds it on the way (every pattern holds there).
# (files where calls count, the call, the wrapper's file, what must hold in it)
WRAPPERS = {
    # A component output's publishers answer its receiver list's walk: false
    # when a receiver destroyed the output, and with it its component. A
    # smooth value's step passes the answers of its publications on.
    "oCTReentrantList": [
        (
            (
                "Src/Engine/Entities/Perception/oCEntityCpntGpnDetector.cpp",
                "Src/Engine/Entities/oCEntityCpntSmoothValue.cpp",
            ),
            re.compile(r"\bm_o\w*Output\.Publish(?:Bool|Float|Int|Vec3)?\s*\("),
            "Src/Engine/Entities/oCEntity.h",
            (
                re.compile(r"^inline bool oCEntityCpntOutput::Publish\s*\([^)]*\)\s*const\s*\n\{"
                           r"(?:(?!\n\}).)*?\breturn m_vReceivers\.ForEach\s*\(", re.S | re.M),
                re.compile(r"\bPublishInt\s*\([^)]*\)\s*const\s*\{\s*return m_vReceivers\.IsEmpty\(\)\s*\|\|\s*"
                           r"PublishNew\s*\("),
            ),
        ),
        (
            ("Src/Engine/Entities/oCEntityCpntSmoothValue.cpp",),
            re.compile(r"\bStep\s*\("),
            "Src/Engine/Entities/oCEntityCpntSmoothValue.cpp",
            (
                re.compile(r"^bool\s+oCEntityCpntSmoothValue::Step\s*\([^)]*\)\s*\n\{"
                           r"(?:(?!\n\}).)*?\breturn m_oValueOutput\.PublishFloat\s*\(m_fCurrent\)\s*&&"
                           r"(?:(?!\n\}).)*?\breturn m_oReachedOutput\.PublishBool\s*\(", re.S | re.M),
            ),
        ),
    ],
    # A 2d graph's guarded node walk: a guard on each node's life and one on
    # the graph's, taken before the first visit; a node that went, or one no
    # longer in the graph, is passed over, and the walk answers false once
    # the graph went.
    "oCLifeGuardArray": [
        (
            ("Src/Engine/Graphs/oC2dGraph.cpp", "Src/Engine/Graphs/oIFile2dGraphNode.cpp"),
            re.compile(r"\bWalkNodesGuarded\s*\("),
            "Src/Engine/Graphs/oC2dGraph.h",
            (
                re.compile(r"^bool\s+oC2dGraph::WalkNodesGuarded\s*\([^)]*\)\s*\n\{"
                           r"(?:(?!\n\}).)*?\boCLifeGuard\s+oGraphAlive\s*\(\s*GetLifeAnchor\s*\(\s*\)\s*\)\s*;"
                           r"(?:(?!\n\}).)*?\boCLifeGuardArray\s+oNodesAlive\s*\("
                           r"(?:(?!\n\}).)*?\boNodesAlive\.Guard\s*\(\s*i\s*,\s*vpNodes\[i\]->GetLifeAnchor\s*\(\s*\)\s*\)"
                           r"(?:(?!\n\}).)*?!oNodesAlive\.IsAlive\s*\(\s*i\s*\)\s*\|\|\s*vpNodes\[i\]->GetParentGraph\s*\(\s*\)\s*!=\s*this\s*\)\s*continue;"
                           r"(?:(?!\n\}).)*?\bif\s*\(\s*!oGraphAlive\.IsAlive\s*\(\s*\)\s*\)\s*return\s+false;", re.S | re.M),
            ),
        ),
    ],
    "GfxGuardedWalk": [
        (
            (
                "Src/Legacy/Graphics/Extensions/GfxWorldMembership.cpp",
                "Src/Legacy/Graphics/World/GfxWorldLibrary.h",
                "Src/Legacy/Graphics/World/GfxWorldUpkeep.cpp",
            ),
            re.compile(r"\bGfxWorldLinkWalk(?:Two)?Owned\s*\("),
            "Src/Legacy/Graphics/World/GfxWorldLibrary.h",
            (
                # the body, up to the brace that closes it at the line's start
                re.compile(r"\bGfxWorldLinkWalkTwoOwned\s*\([^;{]*\)\s*\{(?:(?!\n\}).)*?\bGfxGuardedWalk\s*\(", re.S),
                re.compile(r"\bGfxWorldLinkWalkOwned\s*\([^;{]*\)\s*\{\s*return\s+GfxWorldLinkWalkTwoOwned\s*\("),
            ),
        ),
    ],
    "oCLifeGuard": [
        # A scene node's or a node object's ref: a body that sets or reads
        # one of these owners' refs, while the ref still answers through the
        # guard it holds on the node's (or object's) life.
        (
            (
                "Src/Engine/Animation/oCBasicAnimatedMesh.cpp",
                "Src/Engine/Animation/oCBasicAnimaticMesh.cpp",
                "Src/Engine/Entities/Perception/oCEntityCpntLineOfSight.cpp",
                "Src/Engine/Entities/Visual/oCEntityCpnt3dGraphicObject.cpp",
                "Src/Engine/Entities/Visual/oCEntityCpntInstancePlacer.cpp",
                "Src/Engine/Entities/Visual/oCFuzzField.cpp",
                "Src/Engine/Game/Texts/oCGoCpt3dText.cpp",
                "Src/Engine/Render/Resources/Meshes/oCDecalGo.cpp",
                "Src/Engine/Render/Resources/Meshes/oCGoCptGeometry.cpp",
                "Src/Engine/Render/Resources/Meshes/oCManualMesh.cpp",
                "Src/Engine/Terrain/oCGrassField.cpp",
                "Src/Engine/Vfx/Effects/oCGoCptParticleEffect.cpp",
                "Src/Game/Main/oCSampleParticles.cpp",
            ),
            re.compile(r"\bm_o(?:Own)?(?:Node|GraphicObject|Object|Parent|Starter)\.(?:Get|Set)\s*\("),
            "Src/Engine/Scene/oCTGraphNodeRef.h",
            (
                re.compile(r"\bstd::optional<oCLifeGuard>\s+m_oAlive\s*;"),
                re.compile(r"\bGet\s*\(\s*\)\s*const\s*\{\s*return\s+m_oAlive\s*&&\s*m_oAlive->IsAlive\s*\(\s*\)"),
            ),
        ),
        # The owned node's (object's) teardown: the ref is cleared, the node
        # leaves its parent (the object its node) and is deleted only while
        # the guard taken on it before the removal says it stands.
        (
            (
                "Src/Engine/Entities/Perception/oCEntityCpntLineOfSight.cpp",
                "Src/Engine/Render/Resources/Meshes/oCManualMesh.cpp",
                "Src/Engine/Vfx/Effects/oCGoCptParticleEffect.cpp",
            ),
            re.compile(r"\boDeleteOwned(?:Node|Object)\s*\(\s*m_o\w+\s*\)"),
            "Src/Engine/Scene/oOwnedNodeDelete.h",
            (
                re.compile(r"\boDeleteOwnedNode\s*\([^)]*\)\s*\n\{"
                           r"(?:(?!\n\}).)*?\bconst oCLifeGuard oNode\(pNode->GetLifeAnchor\(\)\);"
                           r"(?:(?!\n\}).)*?\bRemoveFromParent\(\);"
                           r"(?:(?!\n\}).)*?\bif \(oNode\.IsAlive\(\)\)\s*delete pNode;", re.S),
                re.compile(r"\boDeleteOwnedObject\s*\([^)]*\)\s*\n\{"
                           r"(?:(?!\n\}).)*?\bconst oCLifeGuard oObject\(pObject->GetLifeAnchor\(\)\);"
                           r"(?:(?!\n\}).)*?\bDetachObject\(pObject\);"
                           r"(?:(?!\n\}).)*?\bif \(oObject\.IsAlive\(\)\)\s*delete pObject;", re.S),
            ),
        ),
        # A shown node and its object, owned: the teardown helper guards the
        # node across its removal before it lets go of the objects on it.
        (
            (
                "Src/Engine/Game/Texts/oCGoCpt3dText.cpp",
                "Src/Engine/Render/Resources/Meshes/oCDecalGo.cpp",
                "Src/Engine/Render/Resources/Meshes/oCGoCptGeometry.cpp",
            ),
            re.compile(r"\boDeleteShownNode\s*\(\s*m_o\w+\s*,\s*m_o\w+\s*\)"),
            "Src/Engine/Scene/oOwnedNodeDelete.h",
            (
                re.compile(r"\boDeleteShownNode\s*\([^)]*\)\s*\n\{"
                           r"(?:(?!\n\}).)*?\bconst oCLifeGuard oNode\(pNode->GetLifeAnchor\(\)\);"
                           r"(?:(?!\n\}).)*?\bRemoveFromParent\(\);"
                           r"(?:(?!\n\}).)*?\bif \(oNode\.IsAlive\(\)\)\s*\(void\)pNode->DetachAllObjects\(\);", re.S),
            ),
        ),
        # The resource arena's allocation makes its room through the arena's
        # eviction of the entries present, which guards each entry before the
        # first destroy callback and the arena across them.
        (
            ("Src/Legacy/Graphics/Core/GfxResArena.cpp",),
            re.compile(r"\bGfxResEvictPresent\s*\("),
            "Src/Legacy/Graphics/Core/GfxResArena.cpp",
            (
                re.compile(r"^\[\[nodiscard\]\] bool GfxResEvictPresent\s*\([^)]*\)\s*\n\{"
                           r"(?:(?!\n\}).)*?\bm_oGuard\.emplace\(pEntry->m_oEntry\);"
                           r"(?:(?!\n\}).)*?\bconst oCLifeGuard oArena\(a_pArena->m_oLife\);"
                           r"(?:(?!\n\}).)*?\bif \(!pHeld\[u\]\.m_oGuard->IsAlive\(\)\)\s*continue;"
                           r"(?:(?!\n\}).)*?\bif \(!oArena\.IsAlive\(\)\)\s*return false;", re.S | re.M),
            ),
        ),
        # A spawner's restart answers its guard: false when a spawn callback
        # destroyed the spawner.
        (
            ("Src/Engine/Entities/oCEntitySpawnerGo.cpp",),
            re.compile(r"\bRestart\s*\("),
            "Src/Engine/Entities/oCEntitySpawnerGo.cpp",
            (
                re.compile(r"^bool\s+oCEntitySpawnerGo::Restart\s*\([^)]*\)\s*\n\{"
                           r"(?:(?!\n\}).)*?\bconst oCLifeGuard oAlive\(GetObjectLife\(\)\);"
                           r"(?:(?!\n\}).)*?\breturn EnsureSpawned\(\) != nullptr \|\| oAlive\.IsAlive\(\);",
                           re.S | re.M),
            ),
        ),
        # A collision attack's check answers its guard: false when a handler
        # destroyed the attack component.
        (
            ("Src/Engine/Entities/Action/oCEntityCpntCollisionAttack.cpp",),
            re.compile(r"\bCheck\s*\("),
            "Src/Engine/Entities/Action/oCEntityCpntCollisionAttack.cpp",
            (
                re.compile(r"^bool\s+oCEntityCpntCollisionAttack::Check\s*\([^)]*\)\s*\n\{"
                           r"(?:(?!\n\}).)*?\bconst oCLifeGuard oAlive\(GetLife\(\)\);"
                           r"(?:(?!\n\}).)*?\breturn oAlive\.IsAlive\(\);", re.S | re.M),
            ),
        ),
        # A node's transform update answers its guard: false when a callback
        # or a receiver destroyed the node component.
        (
            ("Src/Engine/Entities/Visual/oCEntityCpnt3dNode.cpp",),
            re.compile(r"\bUpdateTransform\s*\("),
            "Src/Engine/Entities/Visual/oCEntityCpnt3dNode.cpp",
            (
                re.compile(r"^bool\s+oCEntityCpnt3dNode::UpdateTransform\s*\(\s*\)\s*\n\{"
                           r"(?:(?!\n\}).)*?\bconst oCLifeGuard oAlive\(GetLife\(\)\);"
                           r"(?:(?!\n\}).)*?!oAlive\.IsAlive\(\)\)\s*return false;"
                           r"(?:(?!\n\}).)*?\breturn m_oWorldPositionOutput\.PublishVec3\(", re.S | re.M),
            ),
        ),
        (
            ("Src/Engine/World/Levels/oSLevelManager.cpp",),
            re.compile(r"\bManagerAlive\s*\("),
            "Src/Engine/World/Levels/oSLevelManager.h",
            (
                re.compile(r"\boCLifeGuard\s+m_oManager\s*;"),
                re.compile(r"\bManagerAlive\s*\(\s*\)\s*const\s*\{\s*return\s+m_oManager\.IsAlive\s*\(\s*\)\s*;\s*\}"),
            ),
        ),
        # A loader's table object answers the guard its load put on it when
        # it was listed: false once the object was destroyed (by identity).
        (
            ("Src/Common/Files/oCObjectFileLoader.cpp", "Src/Common/Files/oISerializer.cpp"),
            re.compile(r"\bIsTableObjectAlive\s*\("),
            "Src/Kernel/Serialize/oISerializer.h",
            (
                re.compile(r"\bIsTableObjectAlive\s*\(\s*uint32_t\s+a_uIndex\s*\)\s*const\s*\{\s*"
                           r"return\s+m_oLives\.m_oObjects\.IsAlive\s*\(\s*a_uIndex\s*\)\s*;\s*\}"),
                re.compile(r"\boCGuardRun\s+m_oObjects\s*;"),
                re.compile(r"\bbool\s+IsAlive\s*\(\s*uint32_t\s+a_uIndex\s*\)\s*const\s*\{\s*return\s+a_uIndex\s*<\s*m_uCount\s*&&\s*"
                           r"reinterpret_cast<const\s+oCLifeGuard\s*\*>\s*\(\s*Slot\s*\(\s*a_uIndex\s*\)\s*\)\s*->\s*IsAlive\s*\(\s*\)\s*;"),
            ),
        ),
        # An entity signal's Emit answers its vector's guard: false when a
        # slot destroyed the signal, and with it the component that owns it.
        (
            ("Src/Engine/Entities/Ui/oCEntityCpntButtonUi.cpp",),
            re.compile(r"\bm_oClickedCallbacks\.Emit\s*\("),
            "Src/Engine/Entities/oCEntity.h",
            (
                re.compile(r"^template <class\.\.\. A> bool oCTEntitySignal<A\.\.\.>::Emit\s*\([^)]*\)\s*\n\{"
                           r"(?:(?!\n\}).)*?\bconst oCLifeGuard oAlive\(m_oSlots\.m_oLife\);"
                           r"(?:(?!\n\}).)*?\boCallAllReentrant\s*\(m_oSlots,"
                           r"(?:(?!\n\}).)*?\breturn oAlive\.IsAlive\(\);", re.S | re.M),
            ),
        ),
        # An entity's transform setters answer their listeners' signal: false
        # when a listener destroyed the entity (the signal went with it).
        (
            (
                "Src/Engine/Entities/oCEntity.cpp",
                "Src/Game/World/oCQ1Entity.cpp",
                "Src/Game/World/oCQ1EntityCpntDirectionalLight.cpp",
                "Src/Game/World/oCQ1EntityCpntKFxUpdate.cpp",
                "Src/Game/World/oCQ1EntityCpntSky.cpp",
            ),
            re.compile(r"\bSet(?:Position|Orientation|Scale)\s*\("),
            "Src/Engine/Entities/oCEntity.cpp",
            (
                re.compile(r"^bool oCEntity::SetPosition\s*\([^)]*\)\s*\n\{(?:(?!\n\}).)*?"
                           r"\breturn m_oPositionListeners\.Emit\(", re.S | re.M),
                re.compile(r"^bool oCEntity::SetOrientation\s*\([^)]*\)\s*\n\{(?:(?!\n\}).)*?"
                           r"\breturn m_oOrientationListeners\.Emit\(", re.S | re.M),
                re.compile(r"^bool oCEntity::SetScale\s*\([^)]*\)\s*\n\{(?:(?!\n\}).)*?"
                           r"\breturn m_oScaleListeners\.Emit\(", re.S | re.M),
            ),
        ),
        # The manager's unloads pass on the release's answer, which its
        # batch's guard gives: while the release still answers through
        # ManagerAlive and UnloadLevel still passes the release's answer on.
        (
            ("Src/Engine/World/Levels/oSLevelManager.cpp",),
            re.compile(r"\b(?:ReleaseLevel|UnloadLevel)\s*\("),
            "Src/Engine/World/Levels/oSLevelManager.cpp",
            (
                re.compile(r"^bool\s+oSLevelManager::ReleaseLevel\s*\([^)]*\)\s*\n\{(?:(?!\n\}).)*?\bManagerAlive\s*\(",
                           re.S | re.M),
                re.compile(r"^bool\s+oSLevelManager::UnloadLevel\s*\([^)]*\)\s*\n\{(?:(?!\n\}).)*?\breturn\s+ReleaseLevel\s*\(",
                           re.S | re.M),
            ),
        ),
    ],
}

ROW = re.compile(r"^\|\s*`([^`:]+):([^`]+)`\s*\|(.*)\|(.*)\|\s*$")


def strip_code(text):
    """Blanks comments, string and character literals, keeping line breaks."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("\n" * text.count("\n", i, j))
            i = j
        elif c in "\"'":
            # Raw strings are rare in this code and hold no braces that matter.
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def bodies(code, name):
    """The bodies of every definition of name (qualified as written) in code."""
    found = []
    pattern = re.compile(r"^(?![ \t])[^\n;{}]*?(?<![\w:])" + re.escape(name) + r"\s*\(", re.M)
    for m in pattern.finditer(code):
        # The definition's body: the first brace after the parameter list,
        # unless a semicolon comes first (a declaration).
        j = m.end()
        depth = 1
        while j < len(code) and depth:
            depth += {"(": 1, ")": -1}.get(code[j], 0)
            j += 1
        k = j
        while k < len(code) and code[k] not in "{;":
            k += 1
        if k >= len(code) or code[k] == ";":
            continue
        depth, e = 0, k
        while e < len(code):
            if code[e] == "{":
                depth += 1
            elif code[e] == "}":
                depth -= 1
                if depth == 0:
                    break
            e += 1
        found.append(code[k : e + 1])
    return found


def wrapper_use(root, path, way, found, cache, wrappers):
    """Whether a body of found uses way through a wrapper of it; the error
    when the wrapper called no longer stands on the way, else None."""
    for files, call, home, holds in wrappers.get(way, ()):
        if path not in files or not any(call.search(body) for body in found):
            continue
        file = root / home
        if home not in cache:
            cache[home] = strip_code(file.read_text(encoding="utf-8", errors="replace")) if file.is_file() else ""
        if all(h.search(cache[home]) for h in holds):
            return True, None
        return False, f"the wrapper {call.pattern} in {home} no longer stands on {way}"
    return False, None


def check(root, table_path, wrappers=None):
    """The errors of every row of the walks table, and the rows read."""
    wrappers = WRAPPERS if wrappers is None else wrappers
    table = root / table_path
    errors = []
    rows = 0
    cache = {}
    section = ""
    for number, line in enumerate(table.read_text(encoding="utf-8").splitlines(), 1):
        if line.startswith("## "):
            section = line[3:].strip()
        # Only the walks table holds; the sites still walked another way are
        # listed for the reader.
        m = ROW.match(line) if section == "Walks" else None
        if not m:
            continue
        rows += 1
        path, function, ways = m.group(1).strip(), m.group(2).strip(), m.group(4)
        where = f"{table_path}:{number}: {path}:{function}"
        names = re.findall(r"`([^`]+)`", ways)
        if not names:
            errors.append(f"{where}: names no way")
            continue
        unknown = [w for w in names if w not in WAYS]
        if unknown:
            errors.append(f"{where}: unknown way {', '.join(unknown)} (known: {', '.join(WAYS)})")
            continue
        file = root / path
        if not file.is_file():
            errors.append(f"{where}: no such file")
            continue
        if path not in cache:
            cache[path] = strip_code(file.read_text(encoding="utf-8", errors="replace"))
        found = bodies(cache[path], function)
        if not found:
            errors.append(f"{where}: no definition of {function} in the file")
            continue
        for way in names:
            if any(WAYS[way].search(body) for body in found):
                continue
            used, wrapper_error = wrapper_use(root, path, way, found, cache, wrappers)
            if wrapper_error:
                errors.append(f"{where}: {wrapper_error}")
            elif not used:
                errors.append(f"{where}: the body no longer uses {way}")
    if rows == 0:
        errors.append(f"{table_path}: no rows read")
    return errors, rows


SELF_SOURCE = """#include "Kernel/Memory/oCLifeGuard.h"

void oCPanel::Close()
{
    const oCLifeGuard oAlive(m_oLife);
    m_fnClosed();
    if (!oAlive.IsAlive())
        return;
}
"""


SELF_IN_CLASS = """class oCPanel
{
public:
    void Close()
    {
        const oCLifeGuard oAlive(m_oLife);
        m_fnClosed();
    }
};
"""

SELF_TEMPLATE = """template <class... A> class oCTPanel
{
public:
    void Close(A... a_Args);
};

template <class... A> void oCTPanel<A...>::Close(A... a_Args)
{
    const oCLifeGuard oAlive(m_oLife);
    m_fnClosed(a_Args...);
}
"""

SELF_TEMPLATE_IN_CLASS = """template <class... A> class oCTPanel
{
public:
    void Close(A... a_Args)
    {
        const oCLifeGuard oAlive(m_oLife);
        m_fnClosed(a_Args...);
    }
};
"""


SELF_WRAPPED = """void oCPanel::Close()
{
    oSHold oHold(m_oLife);
    m_fnClosed();
    if (!oHold.Alive())
        return;
}
"""

SELF_WRAPPER = """struct oSHold
{
    [[nodiscard]] bool Alive() const { return m_oGuard.IsAlive(); }
    oCLifeGuard m_oGuard;
};
"""

SELF_WORLD_SOURCE = """GfxWorld* GfxWorldForAllModels(GfxWorld* a_pWorld)
{
    static_cast<void>(GfxWorldLinkWalkOwned(a_pWorld->m_oLife, &a_pWorld->m_oModels, &ModelInWorld, &VisitModel));
    return a_pWorld;
}
"""

SELF_WORLD_LIBRARY = """template <typename TEntry, typename TVisit>
[[nodiscard]] GfxWorldWalkEnd GfxWorldLinkWalkTwoOwned(const oCLifeAnchor& a_rOwner, GfxLink* a_pHead, GfxLink* a_pThenHead,
                                                       TEntry a_fnEntry, TVisit a_fnVisit)
{
    bool bStopped = false;
    const bool bOwnerAlive = GfxGuardedWalk(a_rOwner, a_pHead->m_pNext, &NextOf, a_fnEntry, a_fnVisit);
    if (!bOwnerAlive)
        return GfxWorldWalkEnd::OwnerGone;
    return bStopped ? GfxWorldWalkEnd::Stopped : GfxWorldWalkEnd::Finished;
}

template <typename TEntry, typename TVisit>
[[nodiscard]] GfxWorldWalkEnd GfxWorldLinkWalkOwned(const oCLifeAnchor& a_rOwner, GfxLink* a_pHead, TEntry a_fnEntry, TVisit a_fnVisit)
{
    return GfxWorldLinkWalkTwoOwned(a_rOwner, a_pHead, nullptr, a_fnEntry, a_fnVisit);
}
"""

SELF_WORLD_PATHS = ("Src/Legacy/Graphics/World/GfxWorldUpkeep.cpp", "Src/Legacy/Graphics/World/GfxWorldLibrary.h")

# The world wrapper's own entry, so that the self-test breaks the condition
# the check holds the code to; the guard's wrapper is one of the self-test's.
SELF_WRAPPERS = {
    "GfxGuardedWalk": WRAPPERS["GfxGuardedWalk"],
    "oCLifeGuard": [
        (("Src/oCPanel.cpp",), re.compile(r"\.Alive\s*\("), "Src/oSHold.h",
         (re.compile(r"\boCLifeGuard\s+m_oGuard\s*;"),
          re.compile(r"\bAlive\s*\(\s*\)\s*const\s*\{\s*return\s+m_oGuard\.IsAlive\s*\(\s*\)\s*;\s*\}"))),
    ],
}


def self_test():
    """Breaks a row each way the check must catch; answers the failures."""
    row = "| `Src/oCPanel.cpp:oCPanel::Close` | the closed handler destroys the panel | `oCLifeGuard` |"
    cases = [
        # Through a wrapper: (what, source, row, expected, the wrapper's header)
        ("a wrapper on the guard holds", SELF_WRAPPED, row, None, SELF_WRAPPER),
        ("the wrapper no longer stands on a guard", SELF_WRAPPED, row, "no longer stands on oCLifeGuard",
         SELF_WRAPPER.replace("oCLifeGuard m_oGuard", "bool m_oGuard")),
        ("the wrapper's answer is no longer the guard's", SELF_WRAPPED, row, "no longer stands on oCLifeGuard",
         SELF_WRAPPER.replace("return m_oGuard.IsAlive();", "return true;")),
        ("the wrapper's header is gone", SELF_WRAPPED, row, "no longer stands on oCLifeGuard", None),
        ("the wrapper is not called", SELF_WRAPPED.replace("!oHold.Alive()", "false"), row,
         "no longer uses oCLifeGuard", SELF_WRAPPER),
        ("the wrapper counts only in its files", SELF_WRAPPED, row.replace("oCPanel.cpp", "oCDialog.cpp"),
         "no longer uses oCLifeGuard", SELF_WRAPPER, "Src/oCDialog.cpp"),
        # (what, source, row, the error expected or None when the row holds)
        ("the row holds", SELF_SOURCE, row, None),
        ("the guard is gone from the body",
         SELF_SOURCE.replace("    const oCLifeGuard oAlive(m_oLife);\n", ""), row, "no longer uses oCLifeGuard"),
        ("the guard is only named in a comment",
         SELF_SOURCE.replace("    const oCLifeGuard oAlive", "    // oCLifeGuard\n    const auto oAlive"), row,
         "no longer uses oCLifeGuard"),
        ("the guard stands in another function only",
         SELF_SOURCE.replace("void oCPanel::Close()", "void oCPanel::Open()")
         + "\nvoid oCPanel::Close()\n{\n    m_fnClosed();\n}\n", row, "no longer uses oCLifeGuard"),
        ("the array guard is not the guard",
         SELF_SOURCE.replace("oCLifeGuard oAlive", "oCLifeGuardArray oAlive"), row, "no longer uses oCLifeGuard"),
        ("the function is gone", SELF_SOURCE.replace("Close", "Shut"), row, "no definition"),
        ("only a declaration is left", "void oCPanel::Close();\n", row, "no definition"),
        ("the row names an unknown way", SELF_SOURCE, row.replace("oCLifeGuard", "oCCopyThenFind"), "unknown way"),
        ("the row names no way", SELF_SOURCE, row.replace("`oCLifeGuard`", "a guard"), "names no way"),
        ("the file is gone", SELF_SOURCE, row.replace("oCPanel.cpp", "oCDialog.cpp"), "no such file"),
        # A body written inside its class is never matched: the row fails
        # until the body is defined below the class.
        ("the body is written inside its class", SELF_IN_CLASS, row, "no definition"),
        ("a template's member defined below its class holds", SELF_TEMPLATE,
         row.replace("oCPanel::Close", "oCTPanel<A...>::Close"), None),
        ("a template's member still inside its class", SELF_TEMPLATE_IN_CLASS,
         row.replace("oCPanel::Close", "oCTPanel<A...>::Close"), "no definition"),
    ]
    # The world's list walks through GfxWorldLinkWalkOwned / TwoOwned:
    # (what, source, row, expected, the library header, source path, header path)
    world_row = "| `Src/Legacy/Graphics/World/GfxWorldUpkeep.cpp:GfxWorldForAllModels` | remove models | `GfxGuardedWalk` |"
    world_gone = "no longer stands on GfxGuardedWalk"
    cases += [
        ("the world's walk wrapper holds", SELF_WORLD_SOURCE, world_row, None, SELF_WORLD_LIBRARY) + SELF_WORLD_PATHS,
        ("the two-list walk no longer calls the guarded walk", SELF_WORLD_SOURCE, world_row, world_gone,
         SELF_WORLD_LIBRARY.replace("GfxGuardedWalk(", "GfxPlainWalk(")) + SELF_WORLD_PATHS,
        ("the guarded walk is only named in the two-list walk's comment", SELF_WORLD_SOURCE, world_row, world_gone,
         SELF_WORLD_LIBRARY.replace("GfxGuardedWalk(", "/* GfxGuardedWalk( */ GfxPlainWalk(")) + SELF_WORLD_PATHS,
        ("the guarded walk is called after the two-list walk's body only", SELF_WORLD_SOURCE, world_row, world_gone,
         SELF_WORLD_LIBRARY.replace("GfxGuardedWalk(", "GfxPlainWalk(")
         + "\nbool GfxOther(const oCLifeAnchor& a_rOwner)\n{\n    return GfxGuardedWalk(a_rOwner, nullptr, &NextOf, &Entry, &Visit);\n}\n")
        + SELF_WORLD_PATHS,
        ("the one-list walk no longer returns the two-list walk", SELF_WORLD_SOURCE, world_row, world_gone,
         SELF_WORLD_LIBRARY.replace("return GfxWorldLinkWalkTwoOwned(", "return GfxWorldLinkWalkPlain(")) + SELF_WORLD_PATHS,
        ("the one-list walk calls the two-list walk without returning its answer", SELF_WORLD_SOURCE, world_row, world_gone,
         SELF_WORLD_LIBRARY.replace(
             "return GfxWorldLinkWalkTwoOwned(a_rOwner, a_pHead, nullptr, a_fnEntry, a_fnVisit);",
             "static_cast<void>(GfxWorldLinkWalkTwoOwned(a_rOwner, a_pHead, nullptr, a_fnEntry, a_fnVisit));\n"
             "    return GfxWorldWalkEnd::Finished;")) + SELF_WORLD_PATHS,
        ("the world's library header is gone", SELF_WORLD_SOURCE, world_row, world_gone, None) + SELF_WORLD_PATHS,
        ("the world's walk wrapper counts only in its files",
         SELF_WORLD_SOURCE, world_row.replace("World/GfxWorldUpkeep.cpp", "Scene/GfxScene.cpp"), "no longer uses GfxGuardedWalk",
         SELF_WORLD_LIBRARY, "Src/Legacy/Graphics/Scene/GfxScene.cpp", SELF_WORLD_PATHS[1]),
    ]
    failures = []
    for what, source, line, expected, *wrapped in cases:
        header = wrapped[0] if wrapped else None
        source_path = wrapped[1] if len(wrapped) > 1 else "Src/oCPanel.cpp"
        header_path = wrapped[2] if len(wrapped) > 2 else "Src/oSHold.h"
        with tempfile.TemporaryDirectory() as scratch:
            root = Path(scratch)
            for path in (source_path, header_path):
                (root / path).parent.mkdir(parents=True, exist_ok=True)
            (root / source_path).write_text(source, encoding="utf-8")
            if header is not None:
                (root / header_path).write_text(header, encoding="utf-8")
            (root / "WalkAudit.md").write_text(
                "# Walks\n\n## Walks\n\n| site | what | way |\n|---|---|---|\n" + line + "\n", encoding="utf-8")
            errors, _ = check(root, "WalkAudit.md", SELF_WRAPPERS)
        if expected is None and errors:
            failures.append(f"{what}: the row should hold, the check said {errors}")
        elif expected is not None and not any(expected in e for e in errors):
            failures.append(f"{what}: expected an error with '{expected}', the check said {errors or 'nothing'}")
    return failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", default=".")
    parser.add_argument("--table", default=TABLE)
    parser.add_argument("--self-test", action="store_true")
    args = parser.parse_args()
    if args.self_test:
        failures = self_test()
        for f in failures:
            print(f"walk audit self-test: {f}", file=sys.stderr)
        if failures:
            return 1
        print("walk audit self-test: every broken row is caught")
        return 0
    errors, rows = check(Path(args.root), args.table)
    for e in errors:
        print(e, file=sys.stderr)
    if errors:
        print(f"walk audit: {len(errors)} row(s) do not hold (of {rows})", file=sys.stderr)
        return 1
    print(f"walk audit: {rows} rows hold")
    return 0


if __name__ == "__main__":
    sys.exit(main())

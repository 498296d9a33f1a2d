#pragma once

#include <string>

class oCEntitySettings;

// The sample tester template: a constant Bool "Switch" (true, activated on
// start), a tester (activated on start, following changes) whose condition
// is the Switch's value, and two constants it switches: "On" is activated
// and "Off" deactivated while the Switch is true, the other way round
// while it is false.
void oSampleBuildTesterTemplate(oCEntitySettings& a_rTemplate);
// The sample flow template: a state machine "Machine" (activated on start)
// over two states. "Waiting" keeps the timer "Wait" (2 s, once) running,
// whose end activates "Running"; "Running" keeps the sequence "Steps"
// running, whose steps are the timers "Step1" and "Step2" (1 s each, once)
// and whose end activates "Waiting" again.
void oSampleBuildFlowTemplate(oCEntitySettings& a_rTemplate);
// The sample spawning pair. The child template holds a counter "Count"
// (activated on start, counting "COUNTER_INC"). The parent template holds
// an entity spawner "Spawner" (activated on start, World mode, keeping what
// it spawns) of the template in the settings game object named by
// a_pChildObject, and a sender "Send" that the spawner's activation
// activates, which sends "COUNTER_INC" to the entities the spawner tracks:
// each spawned child starts counting at 1.
void oSampleBuildSpawnerTemplate(oCEntitySettings& a_rTemplate, const char* a_pChildObject);
void oSampleBuildSpawnedChildTemplate(oCEntitySettings& a_rTemplate);
// The sample dice template: a ranged random "Roll" (Int 1 to 6, persistent)
// feeds a value mixer "Mix" (Int, Add) of the roll and a constant 10, and
// a string format "Text" shows both as "Roll <r> + 10 = <r + 10>".
void oSampleBuildDiceTemplate(oCEntitySettings& a_rTemplate);
// Writes them below the resource root as "Entities\Tester.ot",
// "Entities\Flow.ot", "Entities\Spawner.ot" (its child named "Child"),
// "Entities\SpawnedChild.ot" and "Entities\Dice.ot" (text object files).
bool oSampleWriteEntityTemplates(const std::string& a_sRoot);

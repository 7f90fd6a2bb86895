/*
 * Lists the game's concrete component, mesh, channel and listener classes for the type registry in
 * one function. The includes supply the full class definitions that the template arguments name.
 * The generic BaseEvent and BaseEventListener templates are not listed, only the classes derived
 * from them. A new channel kind therefore needs two entries here, its asset class and its listener
 * class.
 */
#include "_Game/Scripts/GameTypes.h"

#include "_Game/Scripts/Checkpoints/CheckPoint.h"
#include "_Game/Scripts/Events/BoolEventListener.h"
#include "_Game/Scripts/Events/BoolEventSO.h"
#include "_Game/Scripts/Events/CheckPointListener.h"
#include "_Game/Scripts/Events/CheckpointEventSO.h"
#include "_Game/Scripts/Events/FloatEventListener.h"
#include "_Game/Scripts/Events/FloatEventSO.h"
#include "_Game/Scripts/Events/GizmoManager.h"
#include "_Game/Scripts/Events/IntEventListener.h"
#include "_Game/Scripts/Events/IntEventSO.h"
#include "_Game/Scripts/Events/LadderEventListener.h"
#include "_Game/Scripts/Events/LadderEventSO.h"
#include "_Game/Scripts/Events/OnGameStartListener.h"
#include "_Game/Scripts/Events/OnLevelCompleteListener.h"
#include "_Game/Scripts/Events/VoidEventListener.h"
#include "_Game/Scripts/Events/VoidEventSO.h"
#include "_Game/Scripts/Ladder/GateMesh.h"
#include "_Game/Scripts/Ladder/LadderStep.h"
#include "_Game/Scripts/Ladder/LadderStepMesh.h"
#include "engine/reflect/Reflect.h"

void registerGameTypes() {
    // Gameplay
    engine::reflect::registerTypes<CheckPoint, LadderStep, LadderStepMesh, GateMesh>();
    // Event channels
    engine::reflect::registerTypes<VoidEventSO, BoolEventSO, IntEventSO, FloatEventSO,
                                   CheckpointEventSO, LadderEventSO>();
    // The last three have no channel class of their own: two derive from VoidEventListener and so
    // subscribe to the same channel type, and GizmoManager is a plain component.
    engine::reflect::registerTypes<VoidEventListener, BoolEventListener, IntEventListener,
                                   FloatEventListener, CheckPointListener, LadderEventListener,
                                   OnGameStartListener, OnLevelCompleteListener, GizmoManager>();
}

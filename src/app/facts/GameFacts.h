#pragma once

namespace tako {

// Runner facts of the level flow: `expect queue-locked true|false`, `expect queue-length N`.
void RegisterLevelFacts();

// Runner facts of the characters: `expect node-under INSIDE|OUTSIDE PATH|none` (the node a character stands on;
// for the partner of the selected character, the node of its own world it mirrors), `expect own-world
// INSIDE|OUTSIDE|SELECTED true|false` (whether that node is one of the character's own world), `expect steps N`.
void RegisterTakoFacts();

// Runner facts of the input and the turning view: `expect view-angle DEGREES [TOLERANCE]`,
// `expect slider-position VALUE [TOLERANCE]`, `expect face-at X Y inside|outside|none`,
// `expect input-gate swipe|tap|pinch|lockswipe true|false`.
void RegisterPlayerFacts();

// Runner facts of the mechanic manager and the saved progress: `expect selected INSIDE_PLUM|OUTSIDE_PLUM|...`,
// `expect action IDLE|WALK|FALL|DEAD`, `expect level-completed true|false`, `expect saved-int RECORD KEY VALUE`.
void RegisterMechanicFacts();

// Runner facts of the main camera: `expect camera-size SIZE [TOLERANCE]`, `expect camera-size-within MIN MAX`,
// `expect camera-lean SHARE [TOLERANCE]` (the share of the way from its rest position toward centring the tracked
// object: 0 at rest, 1 centred).
void RegisterCameraFacts();

// Runner fact of a level at rest: `expect idle true|false`. Idle: the action state is IDLE with no tap waiting,
// no character's body moves, the shared action queue is empty and unlocked, the view is still and taps are open.
// `wait idle` runs frames until it holds.
void RegisterIdleFact();

// Runner facts of the texts: `expect text PATH TEXT` (a line break written "\n"), `expect font PATH NAME` (a UI
// Text's content and font), `expect language CODE` (the language the LocalisationManager loaded).
void RegisterTextFacts();

// Runner facts of the sound: `expect music-volume inside|outside VOLUME [TOLERANCE]` (the level music's track
// volumes, as the view's turn cross-fades them), `expect sounds-muted music|effects true|false`.
void RegisterAudioFacts();
// Runner facts of the stamina and the step limit: `expect stamina N` (the points), `expect stamina-due MINUTES
// [TOLERANCE] | none` (minutes until the next point; none: full, not counting down), `expect step-limit N|none`.
void RegisterStaminaFacts();

// Runner facts of the menus: `expect animator-state PATH STATE` (the state an animator is in, such as a level
// button's or the star's), `expect interactable PATH true|false` (whether a button takes clicks).
void RegisterMenuFacts();

}  // namespace tako

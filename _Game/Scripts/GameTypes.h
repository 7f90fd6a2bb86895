#pragma once

// Registers every reflected class of the game with the type registry, so that scene and asset
// files can name them. Call once at start-up, before the first scene loads.
void registerGameTypes();

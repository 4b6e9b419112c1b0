// The level scene that start-up asks for (Level0Load, and the analytics bridge when the SDK is ready).
#pragma once

#include <string>

/// GameData::CurrentScene when the game has a level scene ("Level N") of that name. An empty or unknown name
/// (an edited or older save), the first scene's or another scene that is no level, gives the highest
/// "Level N" of the game's scenes with N not above ShopLevel, else "Level 1", with one warning; CurrentScene
/// is set to it, so the record names the scene that is played. Money and levels are kept.
/// GameEnvironment::SceneToPlay, when set, is returned instead and nothing changes.
std::string SavedLevel();

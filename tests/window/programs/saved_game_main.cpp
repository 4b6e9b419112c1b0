// Writes a saved game into a data folder, as the game's own save manager writes it (slot 1, scrambled with
// the pass phrase of the content's save-store settings), so a window test can start past the first run.
//
//   window_saved_game DATA_DIR RECORD
//
// RECORD is the saved record as JSON; members it leaves out keep the defaults of a new game, e.g.
//   {"TotalMoney": 900, "CurrentScene": "Level 3", "ShopLevel": 3, "OnBoardingDone": true}
#include "engine/core/Engine.h"
#include "engine/io/Files.h"
#include "engine/serialization/Content.h"
#include "game/GameTypes.h"
#include "game/startup/GameData.h"
#include "game/startup/MJsonExtensions.h"
#include "game/startup/TessalSaveToJson.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: window_saved_game DATA_DIR RECORD\n";
        return 2;
    }
    try {
        engine::Engine engine; // the content system belongs to a running engine
        RegisterGameTypes();
        engine::Content::Current().SetRoot(IDLESHOP_CONTENT_DIR);
        engine::Files::SetPersistentDataPath(argv[1]);
        const std::optional<GameData> record = MJsonExtensions::FromJson<GameData>(argv[2]);
        if (!record) {
            std::cerr << "window_saved_game: the record is empty\n";
            return 2;
        }
        // Slot 1, scrambled: as the save manager of the Services template keeps it.
        Tessal::TessalSaveToJson::SaveData(*record, 1, true);
    } catch (const std::exception& e) {
        std::cerr << "window_saved_game: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

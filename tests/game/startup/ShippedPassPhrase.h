// The pass phrase the shipped content scrambles saves with (the save store's field).
#pragma once

#include "engine/io/Files.h"

#include <nlohmann/json.hpp>

#include <string>

inline std::string ShippedPassPhrase() {
    const auto asset =
        nlohmann::json::parse(engine::Files::ReadAllText(IDLESHOP_CONTENT_DIR "/assets/SaveStore.json"));
    return asset.at("Fields").at("PassPhrase").get<std::string>();
}

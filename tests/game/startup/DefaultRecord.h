// The save file's text of a fresh game record, indented, exactly as the store writes it.
#pragma once

#include <string>

// A test compares this character for character with the unscrambled save written on quit, so
// member order, the two-space indent, the 7.0 form and the absence of a final line break all
// count. A changed default in the record must be changed here too.
inline const std::string DefaultRecordText = "{\n"
                                             "  \"TotalMoney\": 0,\n"
                                             "  \"CurrentMoney\": 0,\n"
                                             "  \"SpawnDelay\": 7.0,\n"
                                             "  \"SpawnCarsAmount\": 1,\n"
                                             "  \"SpawnPeopleAmount\": 2,\n"
                                             "  \"ParkingLevel\": 1,\n"
                                             "  \"CarsLevel\": 1,\n"
                                             "  \"ShopLevel\": 1,\n"
                                             "  \"CurrentScene\": \"Level 1\",\n"
                                             "  \"OnBoardingDone\": false\n"
                                             "}";

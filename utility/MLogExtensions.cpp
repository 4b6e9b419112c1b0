/*
 * Pairs a level function with a coloured or empty prefix for each kind of message and routes it to
 * DoLog, whose empty body drops it.
 */
#include "utility/MLogExtensions.h"

#include "engine/core/Log.h"
#include "utility/MColorExtensions.h"

namespace Tessal {

namespace {
constexpr std::string_view Smiley = "\u263B";
// U+FE0F is a variation selector that asks for the emoji form of the sign before it.
constexpr std::string_view WarningSign = "\u26A0\uFE0F";
} // namespace

void MLogExtensions::Log(const engine::Object* myObj, std::initializer_list<std::string_view> msg) {
    DoLog(&engine::Log::Info, "", myObj, msg);
}

void MLogExtensions::LogError(const engine::Object* myObj, std::initializer_list<std::string_view> msg) {
    DoLog(&engine::Log::Error, MColorExtensions::ColorStr(Smiley, "red"), myObj, msg);
}

void MLogExtensions::LogWarning(const engine::Object* myObj, std::initializer_list<std::string_view> msg) {
    DoLog(&engine::Log::Warning, MColorExtensions::ColorStr(WarningSign, "yellow"), myObj, msg);
}

void MLogExtensions::LogSuccess(const engine::Object* myObj, std::initializer_list<std::string_view> msg) {
    DoLog(&engine::Log::Info, MColorExtensions::ColorStr(Smiley, "green"), myObj, msg);
}

// Error, warning and success calls still build their ColorStr prefix before reaching this empty
// body.
void MLogExtensions::DoLog(LogFunction /*logFunction*/, const std::string& /*prefix*/,
                           const engine::Object* /*myObj*/, std::initializer_list<std::string_view> /*msg*/) {
}

} // namespace Tessal

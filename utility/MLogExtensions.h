// Log helpers with coloured symbol prefixes. Their sink is empty: none of them writes to the log.
#pragma once

#include "engine/core/Object.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace Tessal {

struct MLogExtensions {
    MLogExtensions() = delete;

    /// Information level, no prefix. Writes nothing.
    static void Log(const engine::Object* myObj, std::initializer_list<std::string_view> msg = {});
    /// Error level, red "☻" prefix. Writes nothing.
    static void LogError(const engine::Object* myObj, std::initializer_list<std::string_view> msg = {});
    /// Warning level, yellow "⚠️" prefix. Writes nothing.
    static void LogWarning(const engine::Object* myObj, std::initializer_list<std::string_view> msg = {});
    /// Information level, green "☻" prefix. Writes nothing.
    static void LogSuccess(const engine::Object* myObj, std::initializer_list<std::string_view> msg = {});

private:
    using LogFunction = void (*)(std::string_view);
    /// The shared sink: takes everything and writes nothing.
    static void DoLog(LogFunction logFunction, const std::string& prefix, const engine::Object* myObj,
                      std::initializer_list<std::string_view> msg);
};

} // namespace Tessal

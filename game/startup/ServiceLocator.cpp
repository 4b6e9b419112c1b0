/*
 * Keeps the registry's map, built on first use, and makes type names readable for the error
 * messages of the header's templates.
 */
#include "game/startup/ServiceLocator.h"

#include <cstdlib>
#include <cxxabi.h>

std::unordered_map<std::type_index, ServiceLocator::Entry>& ServiceLocator::Services() {
    static std::unordered_map<std::type_index, Entry> services;
    return services;
}

std::string ServiceLocator::TypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    if (status != 0 || demangled == nullptr)
        return type.name();
    std::string name(demangled);
    // __cxa_demangle allocates its result with malloc, so it is freed here once copied.
    std::free(demangled);
    return name;
}

/*
 * Turns a type_info into a demangled name and cuts the two namespaces wherever they occur,
 * template arguments included; if demangling fails, the raw name is used instead.
 */
#include "ui/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace quobble {

std::string TypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    for (const std::string prefix : {"quobble::", "engine::"})
        for (auto at = name.find(prefix); at != std::string::npos; at = name.find(prefix)) name.erase(at, prefix.size());
    return name;
}

}  // namespace quobble

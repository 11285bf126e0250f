#pragma once
#include <string>
#include <typeinfo>

namespace quobble {

// The readable name of a type for log lines, without namespaces: "Message_Screen",
// "UiElementsManager<HudElement>".
std::string TypeName(const std::type_info& type);

template <class T>
std::string TypeName() {
    return TypeName(typeid(T));
}

}  // namespace quobble

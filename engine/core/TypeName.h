// The name of a C++ type as written in code, with its namespaces ("Karv::SoundManager"), for messages.
#pragma once

#include <string>
#include <typeinfo>

namespace Engine {

std::string TypeName(const std::type_info& type);
template <class T>
std::string TypeName() {
  return TypeName(typeid(T));
}

}  // namespace Engine

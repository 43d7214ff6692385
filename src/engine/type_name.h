// Readable names of C++ types for log lines and object names.
#pragma once
#include <string>
#include <typeinfo>

namespace vindrel {

// The type's name with namespaces ("vindrel::WBNSDKManager").
std::string FullTypeName(const std::type_info& type);
// The type's name without namespaces ("WBNSDKManager").
std::string ShortTypeName(const std::type_info& type);

template <class T>
std::string FullTypeName() {
    return FullTypeName(typeid(T));
}
template <class T>
std::string ShortTypeName() {
    return ShortTypeName(typeid(T));
}

}  // namespace vindrel

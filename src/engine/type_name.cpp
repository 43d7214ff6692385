#include "engine/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace vindrel {

std::string FullTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string ShortTypeName(const std::type_info& type) {
    std::string full = FullTypeName(type);
    // Strip namespaces, but not inside template arguments.
    size_t end = full.find('<');
    size_t cut = full.rfind("::", end);
    return cut == std::string::npos ? full : full.substr(cut + 2);
}

}  // namespace vindrel

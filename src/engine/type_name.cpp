#include "engine/type_name.h"

#include <cctype>
#include <cstdlib>
#include <string_view>

namespace vindrel {

namespace {

// The Itanium ABI name of a class outside any template: "7Classic" or
// "N7vindrel13WBNSDKManagerE" (nested), with each identifier length-prefixed (an anonymous
// namespace reads as the runtime's demangler writes it). Anything else
// (templates, local classes) gives false. Ours, so the web build need not carry the runtime's
// general demangler for the few names the game logs.
bool DemangleClassName(const char* mangled, std::string& out) {
    const char* p = mangled;
    const bool nested = *p == 'N';
    if (nested) ++p;
    out.clear();
    while (std::isdigit(static_cast<unsigned char>(*p))) {
        char* end = nullptr;
        const long length = std::strtol(p, &end, 10);
        p = end;
        for (long i = 0; i < length; ++i)
            if (!p[i]) return false;
        if (!out.empty()) out += "::";
        const std::string_view id(p, static_cast<size_t>(length));
        if (id.rfind("_GLOBAL__N", 0) == 0)
            out += "(anonymous namespace)";
        else
            out += id;
        p += length;
        if (!nested) break;
    }
    if (nested && *p++ != 'E') return false;
    return !out.empty() && *p == '\0';
}

}  // namespace

std::string FullTypeName(const std::type_info& type) {
    std::string name;
    return DemangleClassName(type.name(), name) ? name : std::string(type.name());
}

std::string ShortTypeName(const std::type_info& type) {
    std::string full = FullTypeName(type);
    // Strip namespaces, but not inside template arguments.
    size_t end = full.find('<');
    size_t cut = full.rfind("::", end);
    return cut == std::string::npos ? full : full.substr(cut + 2);
}

}  // namespace vindrel

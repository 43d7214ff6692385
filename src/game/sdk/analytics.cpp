/*
 * Copies a string map into a fresh Java HashMap through the bridge, checking for a runtime first
 * so that its absence surfaces as a Java-style missing-class error.
 */
#include "game/sdk/analytics.h"

#include "engine/services.h"
#include "platform/java_runtime.h"

namespace vindrel {

JavaObject Analytics::ToJavaHashMap(const StringMap& dic) {
    JavaRuntime* java = CurrentServices().java;
    if (!java)
        throw JavaException("java.lang.ClassNotFoundException",
                            "java.util.HashMap (no Java runtime installed)");
    JavaObject map = java->NewObject("java.util.HashMap");
    for (const auto& [key, value] : dic) map.Call("put", {key, value});
    return map;
}

}  // namespace vindrel

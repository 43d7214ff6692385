// The in-process Java runtime behind the bridge: "Java classes" are C++ classes registered
// under their full names, each with a method table keyed by name and JNI descriptor.
//
// It holds no JVM and needs nothing outside the standard library. Classes are registered at
// start (a name registers once) and found from any thread. The runtime knows one class by
// itself: "java.util.HashMap", a map of strings keeping insertion order, which the game uses to
// pass string maps.
#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/java_bridge.h"

namespace vindrel {

// Builds a class: its instance type (name, supertypes, methods) and its statics and
// constructors. A malformed descriptor throws std::invalid_argument at once.
class JavaClassBuilder {
  public:
    explicit JavaClassBuilder(std::string className);

    JavaClassBuilder& Implements(std::string typeName);
    // An instance method of T (the C++ class of the instances); `fn` takes (T&, const JavaArgs&)
    // and returns void or a JavaValue.
    template <class T, class F>
    JavaClassBuilder& Method(std::string name, std::string_view descriptor, F fn);
    JavaClassBuilder& Static(std::string name, std::string_view descriptor, JavaStaticHandler fn);
    // `fn` returns the new object; the descriptor's result must be V.
    JavaClassBuilder& Constructor(std::string_view descriptor, JavaStaticHandler fn);

    // The type to give instances; complete once every Method is added.
    std::shared_ptr<const JavaType> InstanceType() const { return type_; }
    std::shared_ptr<const JavaClassDef> Build() const;

  private:
    JavaClassBuilder& AddMethod(std::string name, std::string_view descriptor, JavaMethodHandler fn);

    std::shared_ptr<JavaType> type_;
    std::shared_ptr<JavaClassDef> def_;
};

class JavaRuntime final : public JavaBridge {
  public:
    JavaRuntime();

    // Adds a class. A name already registered keeps its first class; returns false then.
    bool RegisterClass(std::shared_ptr<const JavaClassDef> def);
    bool HasClass(std::string_view className) const;

    JavaClass FindClass(std::string_view className) override;
    JavaObject NewObject(std::string_view className, const JavaArgs& args = {}) override;

  private:
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<const JavaClassDef>, std::less<>> classes_;
};

// "java.util.HashMap" of strings. Null keys or values are kept as empty strings.
class JavaHashMap final : public JavaInstance {
  public:
    static constexpr const char* CLASS_NAME = "java.util.HashMap";
    explicit JavaHashMap(std::shared_ptr<const JavaType> type) : JavaInstance(std::move(type)) {}
    static std::shared_ptr<const JavaClassDef> Class();

    // Returns the previous value of the key, if any.
    std::optional<std::string> Put(std::string key, std::string value);
    std::optional<std::string> Get(std::string_view key) const;
    bool Remove(std::string_view key);
    int Size() const;
    void Clear();
    // Entries in insertion order.
    std::vector<std::pair<std::string, std::string>> Entries() const;

  private:
    mutable std::mutex mutex_;
    std::vector<std::pair<std::string, std::string>> entries_;
};

template <class T, class F>
JavaClassBuilder& JavaClassBuilder::Method(std::string name, std::string_view descriptor, F fn) {
    return AddMethod(std::move(name), descriptor,
                     [fn = std::move(fn)](JavaInstance& self, const JavaArgs& args) {
                         T* object = dynamic_cast<T*>(&self);
                         if (!object)
                             throw JavaException("java.lang.IncompatibleClassChangeError", self.Type().name);
                         if constexpr (std::is_void_v<std::invoke_result_t<F&, T&, const JavaArgs&>>) {
                             fn(*object, args);
                             return JavaValue();
                         } else {
                             return JavaValue(fn(*object, args));
                         }
                     });
}

}  // namespace vindrel

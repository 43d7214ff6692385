/*
 * Builds class definitions and keeps them by name for the bridge to find. A JavaClassBuilder fills
 * one instance type and one definition, Build hands out the definition, and RegisterClass stores
 * it; FindClass then wraps it in a handle that carries out the calls. The built-in string map is
 * made with the same builder and registered by the runtime's constructor. The runtime's mutex
 * covers only the class table, and each map guards its entries with a mutex of its own.
 */
#include "platform/java_runtime.h"

#include <algorithm>
#include <stdexcept>

namespace vindrel {

namespace {
JavaSignature ParseOrThrow(std::string_view descriptor) {
    std::optional<JavaSignature> signature = ParseJavaSignature(descriptor);
    if (!signature) throw std::invalid_argument("bad Java method descriptor: " + std::string(descriptor));
    return std::move(*signature);
}
}  // namespace

JavaClassBuilder::JavaClassBuilder(std::string className)
    : type_(std::make_shared<JavaType>()), def_(std::make_shared<JavaClassDef>()) {
    // Copied here and moved on the next line; in the reverse order the type would get a moved-from
    // name.
    type_->name = className;
    def_->name = std::move(className);
    // The definition shares the type instead of copying it, so methods and supertypes added later
    // show up in it as well.
    def_->instanceType = type_;
}

JavaClassBuilder& JavaClassBuilder::Implements(std::string typeName) {
    type_->supertypes.push_back(std::move(typeName));
    return *this;
}

JavaClassBuilder& JavaClassBuilder::AddMethod(std::string name, std::string_view descriptor,
                                              JavaMethodHandler fn) {
    // A bad descriptor throws before push_back runs, so the table is left without a partial entry.
    type_->methods.push_back({std::move(name), ParseOrThrow(descriptor), std::move(fn)});
    return *this;
}

JavaClassBuilder& JavaClassBuilder::Static(std::string name, std::string_view descriptor,
                                           JavaStaticHandler fn) {
    def_->statics.push_back({std::move(name), ParseOrThrow(descriptor), std::move(fn)});
    return *this;
}

JavaClassBuilder& JavaClassBuilder::Constructor(std::string_view descriptor, JavaStaticHandler fn) {
    JavaSignature signature = ParseOrThrow(descriptor);
    // NewObject reports constructors as "(...)V" and takes the object from the handler's return
    // value, so a descriptor naming another result is refused.
    if (signature.result.kind != JavaKind::Void)
        throw std::invalid_argument("a constructor returns V: " + std::string(descriptor));
    def_->constructors.push_back({"<init>", std::move(signature), std::move(fn)});
    return *this;
}

std::shared_ptr<const JavaClassDef> JavaClassBuilder::Build() const {
    // Copies the statics and constructors, so later Static or Constructor calls on the builder
    // don't reach this definition. The instance type is still shared: a method added afterwards
    // would change it under its users.
    return std::make_shared<const JavaClassDef>(*def_);
}

JavaRuntime::JavaRuntime() {
    // Takes the name first, so a later attempt to register "java.util.HashMap" returns false.
    RegisterClass(JavaHashMap::Class());
}

bool JavaRuntime::RegisterClass(std::shared_ptr<const JavaClassDef> def) {
    if (!def) return false;
    std::lock_guard lock(mutex_);
    // emplace leaves an existing entry alone, and `second` tells whether this one went in.
    return classes_.emplace(def->name, def).second;
}

bool JavaRuntime::HasClass(std::string_view className) const {
    std::lock_guard lock(mutex_);
    // The map's std::less<> compares a string_view directly, so no temporary string is made for
    // the lookup.
    return classes_.find(className) != classes_.end();
}

JavaClass JavaRuntime::FindClass(std::string_view className) {
    std::lock_guard lock(mutex_);
    auto it = classes_.find(className);
    if (it == classes_.end()) throw JavaException("java.lang.ClassNotFoundException", std::string(className));
    // The handle shares ownership of the definition, so it can be used after the lock is released.
    return JavaClass(it->second);
}

JavaObject JavaRuntime::NewObject(std::string_view className, const JavaArgs& args) {
    // The lookup holds the lock; the constructor runs without it, as it may use the runtime.
    return FindClass(className).NewObject(args);
}

std::shared_ptr<const JavaClassDef> JavaHashMap::Class() {
    // Built once, on the first call; C++ makes the initialization of a local static thread-safe.
    // Later calls share the same definition.
    static const std::shared_ptr<const JavaClassDef> def = [] {
        JavaClassBuilder b(CLASS_NAME);
        b.Implements("java.util.Map").Implements("java.util.AbstractMap").Implements("java.io.Serializable");
        b.Method<JavaHashMap>(
            "put", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;",
            [](JavaHashMap& m, const JavaArgs& a) { return JavaValue(m.Put(a.String(0), a.String(1))); });
        b.Method<JavaHashMap>(
            "get", "(Ljava/lang/String;)Ljava/lang/String;",
            [](JavaHashMap& m, const JavaArgs& a) { return JavaValue(m.Get(a.String(0))); });
        b.Method<JavaHashMap>("containsKey", "(Ljava/lang/String;)Z", [](JavaHashMap& m, const JavaArgs& a) {
            // Tests for presence, not content: a key stored with an empty string still counts as
            // contained.
            return m.Get(a.String(0)).has_value();
        });
        b.Method<JavaHashMap>("remove", "(Ljava/lang/String;)Ljava/lang/String;",
                              [](JavaHashMap& m, const JavaArgs& a) {
                                  // Read before the removal, because Remove reports only whether
                                  // the key was there, while the Java method returns the old
                                  // value.
                                  std::optional<std::string> old = m.Get(a.String(0));
                                  m.Remove(a.String(0));
                                  return JavaValue(old);
                              });
        b.Method<JavaHashMap>("size", "()I", [](JavaHashMap& m, const JavaArgs&) { return m.Size(); });
        b.Method<JavaHashMap>("isEmpty", "()Z",
                              [](JavaHashMap& m, const JavaArgs&) { return m.Size() == 0; });
        b.Method<JavaHashMap>("clear", "()V", [](JavaHashMap& m, const JavaArgs&) { m.Clear(); });
        // Captured by the constructor handler, so the maps it creates share one method table.
        std::shared_ptr<const JavaType> type = b.InstanceType();
        b.Constructor("()V", [type](const JavaArgs&) {
            return JavaValue(JavaObject(std::make_shared<JavaHashMap>(type)));
        });
        return b.Build();
    }();
    return def;
}

std::optional<std::string> JavaHashMap::Put(std::string key, std::string value) {
    std::lock_guard lock(mutex_);
    for (auto& [k, v] : entries_) {
        // The value is replaced in place and the key keeps its position: after a=1, b=2, a=3 the
        // entries are a=3, b=2, and the last Put returns "1".
        if (k == key) return std::exchange(v, std::move(value));
    }
    entries_.emplace_back(std::move(key), std::move(value));
    return std::nullopt;
}

// Returns a copy made under the lock, so a later change to the map can't affect it. A missing key
// gives nullopt, an empty value an empty string.
std::optional<std::string> JavaHashMap::Get(std::string_view key) const {
    std::lock_guard lock(mutex_);
    for (const auto& [k, v] : entries_)
        if (k == key) return v;
    return std::nullopt;
}

bool JavaHashMap::Remove(std::string_view key) {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.first == key; });
    if (it == entries_.end()) return false;
    // The later entries move up and keep their order. A key put back after removal goes to the
    // end.
    entries_.erase(it);
    return true;
}

int JavaHashMap::Size() const {
    std::lock_guard lock(mutex_);
    return int(entries_.size());
}

void JavaHashMap::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

std::vector<std::pair<std::string, std::string>> JavaHashMap::Entries() const {
    std::lock_guard lock(mutex_);
    // A snapshot: the caller can walk it without the lock while other threads change the map.
    return entries_;
}

}  // namespace vindrel

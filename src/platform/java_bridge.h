// The Java bridge as the game sees it: handles to Java classes (static calls) and to Java
// objects (calls by method name), creation of objects by class name, and proxies: C++ objects
// implementing a Java interface named by its full name, whose methods the Java side calls by
// name on threads of its own.
//
// Calls resolve like JNI calls: by method name and the JNI descriptors of the arguments and of
// the expected result (a call without a result accepts any return type and drops it). A missing
// class, a missing method, a wrong argument list, a call on a null handle or a throwable raised
// inside the method comes back as JavaException. Handles are cheap to copy and usable from any
// thread; a type's method table is fixed before the type is first used.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/java_value.h"

namespace vindrel {

// One parameter or result type of a method; `className` is the dotted name for Object.
struct JavaTypeRef {
    JavaKind kind = JavaKind::Void;
    std::string className;
};

struct JavaSignature {
    std::vector<JavaTypeRef> params;
    JavaTypeRef result;
    std::string descriptor;  // as written, e.g. "(Ljava/lang/String;I)V"
};

// Parses a JNI method descriptor. Only V, Z, I, [I and L<class>; are supported; anything else
// (or a malformed text) gives nullopt.
std::optional<JavaSignature> ParseJavaSignature(std::string_view descriptor);

class JavaInstance;
using JavaMethodHandler = std::function<JavaValue(JavaInstance& self, const JavaArgs& args)>;
using JavaStaticHandler = std::function<JavaValue(const JavaArgs& args)>;

struct JavaMethod {
    std::string name;
    JavaSignature signature;
    JavaMethodHandler handler;
};

struct JavaStaticMethod {
    std::string name;
    JavaSignature signature;
    JavaStaticHandler handler;
};

// The instance side of a class or a proxy: its full name, the classes and interfaces it is
// also an instance of, and its methods (overloads share a name).
struct JavaType {
    std::string name;
    std::vector<std::string> supertypes;
    std::vector<JavaMethod> methods;

    // Whether an instance of this type can be passed where `typeName` is expected.
    bool IsA(std::string_view typeName) const;
};

// An object living on the Java side of the bridge. Subclasses hold the object's own state and
// guard it themselves: their methods may be called from any thread.
class JavaInstance {
  public:
    explicit JavaInstance(std::shared_ptr<const JavaType> type);
    virtual ~JavaInstance() = default;
    JavaInstance(const JavaInstance&) = delete;
    JavaInstance& operator=(const JavaInstance&) = delete;

    const JavaType& Type() const { return *type_; }

  private:
    std::shared_ptr<const JavaType> type_;
};

// A handle to a Java object; empty stands for null.
class JavaObject {
  public:
    JavaObject() = default;
    explicit JavaObject(std::shared_ptr<JavaInstance> instance) : instance_(std::move(instance)) {}

    explicit operator bool() const { return instance_ != nullptr; }
    // The full class name ("java.util.HashMap"); empty for null.
    std::string ClassName() const;
    bool IsInstanceOf(std::string_view typeName) const;

    // Calls a method by name; each throws JavaException as described above.
    void Call(std::string_view method, const JavaArgs& args = {}) const;
    bool CallBool(std::string_view method, const JavaArgs& args = {}) const;
    int CallInt(std::string_view method, const JavaArgs& args = {}) const;
    // A null Java string gives nullopt.
    std::optional<std::string> CallString(std::string_view method, const JavaArgs& args = {}) const;
    JavaObject CallObject(std::string_view method, const JavaArgs& args = {}) const;
    // The general form: `result` is the expected return kind.
    JavaValue Invoke(std::string_view method, const JavaArgs& args, JavaKind result) const;

    const std::shared_ptr<JavaInstance>& Instance() const { return instance_; }
    // The C++ object behind the handle, when it is a T.
    template <class T>
    T* As() const {
        return dynamic_cast<T*>(instance_.get());
    }
    friend bool operator==(const JavaObject& a, const JavaObject& b) { return a.instance_ == b.instance_; }

  private:
    std::shared_ptr<JavaInstance> instance_;
};

// A registered class: its static methods, its constructors and the type of its instances
// (null for a class that only has static methods).
struct JavaClassDef {
    std::string name;
    std::shared_ptr<const JavaType> instanceType;
    std::vector<JavaStaticMethod> statics;
    std::vector<JavaStaticMethod> constructors;  // named "<init>", each returns the new object
};

// A handle to a Java class, for static calls and construction.
class JavaClass {
  public:
    JavaClass() = default;
    explicit JavaClass(std::shared_ptr<const JavaClassDef> def) : def_(std::move(def)) {}

    explicit operator bool() const { return def_ != nullptr; }
    std::string Name() const;

    void CallStatic(std::string_view method, const JavaArgs& args = {}) const;
    bool CallStaticBool(std::string_view method, const JavaArgs& args = {}) const;
    int CallStaticInt(std::string_view method, const JavaArgs& args = {}) const;
    std::optional<std::string> CallStaticString(std::string_view method, const JavaArgs& args = {}) const;
    JavaObject CallStaticObject(std::string_view method, const JavaArgs& args = {}) const;
    JavaValue InvokeStatic(std::string_view method, const JavaArgs& args, JavaKind result) const;
    // Runs the constructor whose parameters fit `args`.
    JavaObject NewObject(const JavaArgs& args = {}) const;

  private:
    std::shared_ptr<const JavaClassDef> def_;
};

// A C++ object implementing a Java interface, for the Java side to call back. A subclass
// defines the interface's methods in its constructor; the Java side calls them by name, with
// the argument kinds given in their descriptors, on any thread, so handlers must be
// thread-safe. Calling a method the proxy does not define raises NoSuchMethodError on the
// caller's side, as a Java proxy would.
class JavaProxy : public JavaInstance {
  public:
    const std::string& InterfaceName() const { return Type().name; }

  protected:
    explicit JavaProxy(std::string interfaceName) : JavaProxy(MakeType(std::move(interfaceName))) {}

    // Adds a method; `handler` takes (const JavaArgs&) and returns void or a JavaValue.
    // Only from the subclass's constructor. A malformed descriptor throws std::invalid_argument.
    template <class F>
    void Define(std::string name, std::string_view descriptor, F handler) {
        if constexpr (std::is_void_v<std::invoke_result_t<F&, const JavaArgs&>>) {
            AddMethod(std::move(name), descriptor,
                      [h = std::move(handler)](JavaInstance&, const JavaArgs& a) {
                          h(a);
                          return JavaValue();
                      });
        } else {
            AddMethod(std::move(name), descriptor,
                      [h = std::move(handler)](JavaInstance&, const JavaArgs& a) { return JavaValue(h(a)); });
        }
    }

  private:
    explicit JavaProxy(std::shared_ptr<JavaType> type) : JavaInstance(type), table_(std::move(type)) {}
    static std::shared_ptr<JavaType> MakeType(std::string interfaceName);
    void AddMethod(std::string name, std::string_view descriptor, JavaMethodHandler handler);

    std::shared_ptr<JavaType> table_;
};

// Where classes are found and objects created (the in-process runtime implements it).
class JavaBridge {
  public:
    virtual ~JavaBridge() = default;
    // Throws java.lang.ClassNotFoundException for an unknown name.
    virtual JavaClass FindClass(std::string_view className) = 0;
    // FindClass(className).NewObject(args).
    virtual JavaObject NewObject(std::string_view className, const JavaArgs& args = {}) = 0;
};

}  // namespace vindrel
